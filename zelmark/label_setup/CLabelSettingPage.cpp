/*
 * Keeps a paper list, two size edits and two orientation buttons in step with the bound paper
 * format and the printer's device mode. The list index ties them together: paper_sizes follows the
 * order of the list, and get_paper_code turns the same index into the printer's paper code. Width
 * and height are stored as for portrait; the edits show them in the chosen orientation, so typed
 * values are mapped back before they are stored. fill_paper_list has to run first, because
 * select_paper looks sizes up in the vector it fills.
 */
#include "zelmark/label_setup/CLabelSettingPage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/printing/PrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

CLabelSettingPage::CLabelSettingPage() : CLabelSettingBase(IDD_LS_PAGE) {}

bool CLabelSettingPage::OnInitDialog() {
    CLabelSettingBase::OnInitDialog();
    paper_list = res::control<QComboBox>(this, IDC_PAPERS);
    m_width = res::control<QLineEdit>(this, IDC_WIDTH);
    m_height = res::control<QLineEdit>(this, IDC_HEIGHT);
    fill_paper_list();
    if (paper_list)
        QObject::connect(paper_list, &QComboBox::activated, this,
                         [this] { CGlobal::guard(0x750, [&] { select_paper(); }); });
    // textEdited is raised by typing and not by setText, so sizes put into the edits by code do
    // not come back as input.
    if (m_width)
        QObject::connect(m_width, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x751, [&] { enter_paper_size(true); }); });
    if (m_height)
        QObject::connect(m_height, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x752, [&] { enter_paper_size(false); }); });
    // The values 1 and 2 go unchanged into both the format and the device mode.
    for (int value : {1, 2})
        if (auto* b = res::control<QRadioButton>(this, value == 1 ? IDC_PORTRAIT : IDC_LANDSCAPE))
            QObject::connect(b, &QRadioButton::clicked, this,
                             [this, value] { CGlobal::guard(0x753, [&] { on_orientation(value); }); });
    // The edits are open just for the user-defined paper; other papers have a fixed size.
    enable_size_edits(printer_setting->devmode.paper_size() == platform::DMPAPER_USER);
    orientation = paper_format->label_setting.orientation == 1 ? 0 : 1;
    if (auto* b = res::control<QRadioButton>(this, orientation == 0 ? IDC_PORTRAIT : IDC_LANDSCAPE))
        b->setChecked(true);
    show_paper_size();
    return true;
}

int CLabelSettingPage::fill_paper_list() {
    const std::vector<platform::PaperInfo> papers = platform::printer_backend().papers(printer_setting->printer_name);
    // The sizes are rebuilt before the early return, so a printer without papers leaves the vector
    // empty and select_paper then finds nothing to apply.
    paper_sizes.clear();
    for (const platform::PaperInfo& p : papers) paper_sizes.emplace_back(p.width, p.length);
    if (!paper_list || papers.empty()) return 0;
    const QSignalBlocker block(paper_list);
    paper_list->clear();
    int widest = 0;
    for (const platform::PaperInfo& p : papers) {
        paper_list->addItem(QString::fromStdString(p.name));
        widest = std::max(widest, QFontMetrics(paper_list->font()).horizontalAdvance(QString::fromStdString(p.name)));
    }
    // The popup may be wider than the closed box, so that long paper names stay readable.
    paper_list->view()->setMinimumWidth(widest + 24);
    int selected = -1;
    for (std::size_t i = 0; i < papers.size(); ++i)
        if (papers[i].name == paper_format->paper_name) {
            selected = int(i);
            break;
        }
    // No paper of that name: the printer's paper the device mode holds, by its code or its size; a
    // size of the user's own that no paper has shows no paper.
    if (selected < 0) {
        std::string name;
        const platform::DevMode& dm = printer_setting->devmode;
        CGlobal::find_printer_paper(printer_setting->printer_name, printer_setting->port, dm.paper_size(), dm, name,
                                    selected);
    }
    // An index of -1 leaves the list without a selection.
    paper_list->setCurrentIndex(selected);
    return 0;
}

void CLabelSettingPage::select_paper() {
    const int n = paper_list ? paper_list->currentIndex() : -1;
    // Guards both the empty selection and an index beyond the stored sizes.
    if (n < 0 || std::size_t(n) >= paper_sizes.size()) return;
    CPaperFormat& pf = *paper_format;
    pf.paper_name = paper_list->currentText().toStdString();
    pf.paper_width = paper_sizes[std::size_t(n)].first / 10;
    pf.paper_height = paper_sizes[std::size_t(n)].second / 10;
    double w = 0, h = 0;
    get_paper_size(pf.label_setting.orientation, &w, &h);
    res::numedit::show(m_width, QString::fromStdString(format("%.1f", w)));
    res::numedit::show(m_height, QString::fromStdString(format("%.1f", h)));
    int code = 0;
    CGlobal::get_paper_code(printer_setting->printer_name, printer_setting->port, n, code);
    platform::DevMode& dm = printer_setting->devmode;
    dm.set_paper_size(short(code));
    // The field bit tells the printer driver that the paper code in the device mode is to be used.
    dm.set_fields(dm.fields() | platform::DM_PAPERSIZE);
    // For a user-defined paper the code says nothing about the size, so the device mode carries it
    // too, in tenths of a millimetre: 100 mm becomes 1000.
    if (code == platform::DMPAPER_USER) {
        dm.set_paper_width(short(pf.paper_width * 10));
        dm.set_paper_length(short(pf.paper_height * 10));
        dm.set_fields(dm.fields() | platform::DM_PAPERWIDTH | platform::DM_PAPERLENGTH);
    }
    update();
    enable_size_edits(code == platform::DMPAPER_USER);
}

void CLabelSettingPage::enter_paper_size(bool width_text) {
    QLineEdit* edit = width_text ? m_width : m_height;
    if (!edit) return;
    const std::string text = edit->text().toStdString();
    // Text with a sign, a comma or a letter, or longer than 10 characters, is ignored and the
    // format keeps its previous size.
    if (text.size() > 10 || text.find_first_not_of("0123456789.") != std::string::npos) return;
    const double value = platform::text::to_double(text);
    CPaperFormat& pf = *paper_format;
    const bool portrait = pf.label_setting.orientation == 1;
    // The comparison covers four cases. In portrait the width edit sets paper_width; in landscape
    // it sets paper_height and the height edit sets paper_width.
    if (width_text == portrait) pf.paper_width = value;
    else pf.paper_height = value;
    update();
}

void CLabelSettingPage::show_paper_size() {
    double w = 0, h = 0;
    get_paper_size(paper_format->label_setting.orientation, &w, &h);
    res::numedit::show(m_width, QString::fromStdString(format("%.2f", w)));
    res::numedit::show(m_height, QString::fromStdString(format("%.2f", h)));
}

void CLabelSettingPage::enable_size_edits(bool on) {
    for (int id : {int(IDC_WIDTH), int(IDC_HEIGHT)})
        if (QWidget* w = res::find_control(this, id)) w->setEnabled(on);
}

// The stored width and height are not exchanged here; show_paper_size reads them again in the new
// orientation. The member uses 0 and 1 where the format uses 1 and 2.
void CLabelSettingPage::on_orientation(int value) {
    paper_format->label_setting.orientation = value;
    printer_setting->devmode.set_orientation(short(value));
    orientation = value == 1 ? 0 : 1;
    show_paper_size();
    update();
}

} // namespace zelmark
