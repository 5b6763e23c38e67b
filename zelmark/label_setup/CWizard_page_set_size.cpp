/*
 * Sets the paper's size and orientation, from the printer's list or by typing, for both the
 * application's format and the printer's DEVMODE. The format keeps the paper upright whatever the
 * orientation, while the edits show width and height as the user sees them, so the two are
 * exchanged for landscape both when showing and when storing. Choosing a paper fills the edits,
 * and typing a size in turn moves the selection of the list.
 */
#include "zelmark/label_setup/CWizard_page_set_size.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

CWizard_page_set_size::CWizard_page_set_size(CWizardHost* wizard) : CWizardDlgBase(IDD_WZ_PAPER_SIZE, wizard) {
    m_has_preview = true;
}

bool CWizard_page_set_size::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    m_papers = res::control<QComboBox>(this, IDC_PAPERS);
    m_width = res::control<QLineEdit>(this, IDC_WIDTH);
    m_height = res::control<QLineEdit>(this, IDC_HEIGHT);
    if (m_papers) {
        // The list is emptied here and filled elsewhere. activated is emitted for a user's choice
        // only, so neither filling the list nor setting its index from code selects a paper.
        m_papers->clear();
        QObject::connect(m_papers, &QComboBox::activated, this,
                         [this](int i) { CGlobal::guard(0x670, [&] { select_wizard_paper(i); }); });
    }
    for (int id : {int(IDC_PORTRAIT), int(IDC_LANDSCAPE)})
        if (auto* b = res::control<QRadioButton>(this, id))
            QObject::connect(b, &QRadioButton::clicked, this,
                             [this] { CGlobal::guard(0x671, [&] { on_orientation(); }); });
    if (m_width)
        QObject::connect(m_width, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x672, [&] { on_size_typed(true); }); });
    if (m_height)
        QObject::connect(m_height, &QLineEdit::textEdited, this,
                         [this] { CGlobal::guard(0x673, [&] { on_size_typed(false); }); });
    take_preview_rect();
    return true;
}

void CWizard_page_set_size::show_orientation() {
    // A negative orientation means none is set, and the buttons keep their state.
    if (orientation < 0) return;
    if (auto* b = res::control<QRadioButton>(this, orientation == 0 ? IDC_PORTRAIT : IDC_LANDSCAPE))
        b->setChecked(true);
}

// Without a DEVMODE there is nothing to set the paper on, and the choice is ignored. The index n
// must mean the same paper in the list, in the size lookup and in the code lookup.
void CWizard_page_set_size::select_wizard_paper(int n) {
    CPaperFormat& app = app_format();
    if (app.printer.devmode.empty()) return;
    int page_orientation = 1;
    if (get_paper_size_by_index(n, &list_paper_width, &height, &page_orientation) != 0) return;
    int code = -1;
    CGlobal::get_paper_code(app.printer.printer_name, app.printer.port, n, code);
    app.printer.SetPrinterPaperCode(app.printer.printer_name, short(code));
    platform::DevMode& dm = app.printer.devmode;
    dm.set_paper_size(short(code));
    // The DEVMODE's own size follows the chosen paper, so no older size outlives it.
    dm.set_paper_width(short(list_paper_width * 10));
    // DEVMODE lengths are tenths of a millimetre: A4, 210 by 297, is written as 2100 by 2970.
    dm.set_paper_length(short(height * 10));
    dm.set_fields(dm.fields() | platform::DM_PAPERSIZE);
    width = list_paper_width;
    app.paper_width = width;
    app.paper_height = height;
    if (m_papers) app.paper_name = m_papers->itemText(n).toStdString();
    show_wizard_paper_size();
    update();
    for (int id : {int(IDC_WIDTH), int(IDC_HEIGHT), int(IDC_WIDTH_CAPTION), int(IDC_HEIGHT_CAPTION)})
        wizardpage::enable(this, id, true);
}

void CWizard_page_set_size::show_wizard_paper_size() {
    auto* p = res::control<QRadioButton>(this, IDC_PORTRAIT);
    auto* l = res::control<QRadioButton>(this, IDC_LANDSCAPE);
    // A checked button decides over the field; if neither is checked, orientation keeps its value
    // and the sizes are shown the landscape way. For paper of 210 by 297, portrait shows 210.00
    // and 297.00, and landscape shows 297.00 and 210.00.
    if (p && p->isChecked()) orientation = 0;
    else if (l && l->isChecked()) orientation = 1;
    const CPaperFormat& app = app_format();
    const bool portrait = p && p->isChecked();
    wizardpage::set_text(m_width, format("%.2f", portrait ? app.paper_width : app.paper_height));
    wizardpage::set_text(m_height, format("%.2f", portrait ? app.paper_height : app.paper_width));
}

void CWizard_page_set_size::on_orientation() {
    auto* portrait = res::control<QRadioButton>(this, IDC_PORTRAIT);
    orientation = portrait && portrait->isChecked() ? 0 : 1;
    CPaperFormat& app = app_format();
    // The page counts portrait as 0 and landscape as 1, whereas the format and the DEVMODE use 1
    // and 2.
    const int value = orientation == 0 ? 1 : 2;
    app.label_setting.orientation = value;
    app.printer.devmode.set_orientation(short(value));
    show_wizard_paper_size();
    update();
}

// A typed size is the paper's: the width and height edits hold the oriented sizes, the format
// keeps them upright, and the printer gets a paper of that size.
void CWizard_page_set_size::on_size_typed(bool is_width) {
    QLineEdit* edit = is_width ? m_width : m_height;
    double value = 0;
    // Input that is no number in the range leaves format and printer as they were. The limit of
    // 1000 also keeps the tenths below within a short: at most 10000.
    if (!wizardpage::read_ranged(edit, 0, 1000, &value, false)) return;
    (is_width ? width : height) = value;
    CPaperFormat& app = app_format();
    auto* p = res::control<QRadioButton>(this, IDC_PORTRAIT);
    const bool portrait = p && p->isChecked();
    // The paper's width is meant by the width edit in portrait or by the height edit in landscape;
    // the other two cases mean its height. Typing a width of 297 in landscape therefore sets
    // paper_height to 297.
    if (is_width == portrait) app.paper_width = value;
    else app.paper_height = value;
    platform::DevMode& dm = app.printer.devmode;
    if (!dm.empty()) {
        dm.set_paper_size(platform::DMPAPER_USER);
        dm.set_paper_width(short(app.paper_width * 10));
        dm.set_paper_length(short(app.paper_height * 10));
        // The flags tell the driver which DEVMODE members count. A size of its own needs the width
        // and length flags besides the paper size, or the typed numbers could be ignored.
        dm.set_fields(dm.fields() | platform::DM_PAPERSIZE | platform::DM_PAPERWIDTH | platform::DM_PAPERLENGTH);
        // The paper list follows: the printer's paper of that size, or none for a size of its own.
        int index = -1;
        CGlobal::find_printer_paper(app.printer.printer_name, app.printer.port, platform::DMPAPER_USER, dm,
                                    app.paper_name, index);
        // An index of -1 clears the selection. setCurrentIndex does not emit activated, so
        // select_wizard_paper is not run and the typed size stays.
        if (m_papers) m_papers->setCurrentIndex(index);
    }
    update();
}

// Writes to the format passed in, turning the page's 0 into 1 and any other orientation into 2.
int CWizard_page_set_size::store_orientation(CPaperFormat& format) {
    format.label_setting.orientation = orientation == 0 ? 1 : 2;
    format.label_setting.shape = layout.shape;
    return 0;
}

int CWizard_page_set_size::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = m_wizard->page(CWizardHost::Page::label_shape);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

} // namespace zelmark
