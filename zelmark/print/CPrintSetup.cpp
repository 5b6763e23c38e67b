#include "zelmark/print/CPrintSetup.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <algorithm>
#include <climits>

#include "platform/resources/DialogBuilder.h"
#include "platform/resources/NumberEdit.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/print/CPrintHost.h"
#include "zelmark/print/PrintHelpers.h"
#include "zelmark/print/PrinterProperties.h"
#include "zelmark/print/resource.h"
#include "zelmark/resources/ZelmarkResources.h"

namespace zelmark {

namespace res = platform::resources;
using platform::DevMode;

namespace {

using print_detail::translated;

platform::PrinterBackend& backend() { return platform::printer_backend(); }

// The number of a count text, clamped to the spins' range, for showing it.
int spin_number(const std::string& text) { return std::clamp(platform::text::to_int(text), 1, 99); }

std::string to_lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The name of the default printer: the profile value up to its first comma.
std::string default_printer_name() {
    const std::string device = backend().default_device();
    return device.substr(0, device.find(','));
}

constexpr int kPrinterRole = Qt::UserRole;

} // namespace

// ---- The page ---------------------------------------------------------------------------------------

CPrintSetup_PrintSetup::CPrintSetup_PrintSetup(QWidget* parent) : QWidget(parent) {
    res::DialogBuilder::build(this, zelmark_resources(), IDD_PRINT_SETUP_PAGE);
    printers_ = res::control<QComboBox>(this, IDC_PRINTER_LIST);
    copies_spin_ = res::control<QSpinBox>(this, IDC_COPIES_SPIN);
    serial_spin_ = res::control<QSpinBox>(this, IDC_SERIALIZED_SPIN);
    // The page lists the printers as they are now.
    backend().refresh_printers();
    has_default_printer = backend().default_printer().empty() ? 0 : 1;
    // Each spin steps the number of the edit beside it.
    for (auto [spin, edit_id] : {std::pair{copies_spin_, IDC_COPIES_EDIT}, {serial_spin_, IDC_SERIALIZED_EDIT}}) {
        auto* edit = res::control<QLineEdit>(this, edit_id);
        if (!spin || !edit) continue;
        res::numedit::attach(edit);
        QObject::connect(spin, &QSpinBox::valueChanged, edit,
                         [edit](int v) { res::numedit::show(edit, QString::number(v)); });
        QObject::connect(edit, &QLineEdit::editingFinished, spin,
                         [box = spin, edit] { box->setValue(platform::text::to_int(edit->text().toStdString())); });
    }
    res::numedit::attach(res::control<QLineEdit>(this, IDC_WAIT_SECONDS));
    if (printers_) QObject::connect(printers_, &QComboBox::activated, this, [this](int) { OnSelchangePrinter(); });
    if (auto* b = res::control<QPushButton>(this, IDC_DOCUMENT_PROPERTIES))
        QObject::connect(b, &QPushButton::clicked, this, [this] { OnDocumentProperties(); });
}

CPrintSetup_PrintSetup::~CPrintSetup_PrintSetup() = default;

void CPrintSetup_PrintSetup::OnInitDialog() {
    for (QSpinBox* s : {copies_spin_, serial_spin_})
        if (s) s->setRange(1, 99);
    zelfeed::CLanguage::TranslateDialog(this, IDD_PRINT_SETUP_PAGE);
    fill_printer_list();
    if (!has_default_printer)
        if (auto* b = res::control<QPushButton>(this, IDC_DOCUMENT_PROPERTIES)) b->setEnabled(false);
}

void CPrintSetup_PrintSetup::UpdateData(bool save) {
    auto edit = [&](int id) { return res::control<QLineEdit>(this, id); };
    auto radio = [&](int id) { return res::control<QRadioButton>(this, id); };
    const int modes[] = {IDC_MODE_AUTO, IDC_MODE_WAIT_TIME, IDC_MODE_WAIT_KEY};
    struct Text {
        int id;
        std::string* value;
    };
    const Text texts[] = {{IDC_COPIES_EDIT, &m_strCopies},
                          {IDC_SERIALIZED_EDIT, &m_strSerialized},
                          {IDC_PRINTER_PORT, &m_strPort},
                          {IDC_PRINTER_STATUS, &m_strStatus},
                          {IDC_PRINTER_TYPE, &m_strType}};
    if (save) {
        for (const Text& t : texts)
            if (QLineEdit* e = edit(t.id)) *t.value = e->text().toStdString();
        m_nMode = -1;
        for (int i = 0; i < 3; ++i)
            if (QRadioButton* r = radio(modes[i]); r && r->isChecked()) m_nMode = i;
        if (QLineEdit* e = edit(IDC_WAIT_SECONDS)) {
            long long v = 0;
            if (platform::text::parse_int(e->text().toStdString(), 0, INT_MAX, &v)) m_nWaitSeconds = int(v);
        }
        if (printers_) m_strPrinter = printers_->currentText().toStdString();
        return;
    }
    for (const Text& t : texts)
        if (QLineEdit* e = edit(t.id)) res::set_window_text(e, *t.value);
    for (int i = 0; i < 3; ++i)
        if (QRadioButton* r = radio(modes[i])) {
            r->setAutoExclusive(false);
            r->setChecked(m_nMode == i);
            r->setAutoExclusive(true);
        }
    if (QLineEdit* e = edit(IDC_WAIT_SECONDS)) res::set_window_text(e, std::to_string(m_nWaitSeconds));
    // The spins follow the texts without writing them.
    for (auto [spin, text] : {std::pair{copies_spin_, &m_strCopies}, {serial_spin_, &m_strSerialized}})
        if (spin) {
            const QSignalBlocker block(spin);
            spin->setValue(spin_number(*text));
        }
    if (printers_) {
        const int at = printers_->findText(QString::fromStdString(m_strPrinter));
        if (at >= 0) printers_->setCurrentIndex(at);
    }
}

int CPrintSetup_PrintSetup::fill_printer_list() {
    if (!printers_) return 1;
    printers_->clear();
    const std::string def = default_printer_name();
    if (def.empty()) return CPrinter_setting::kNoDefaultPrinter;
    struct Item {
        std::string text, printer;
    };
    std::vector<Item> items{{translated("(Default)") + def, def}};
    for (const std::string& name : backend().printers()) items.push_back({name, name});
    // The list sorts itself, without regard to case.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return to_lower(a.text) < to_lower(b.text); });
    for (const Item& i : items) printers_->addItem(QString::fromStdString(i.text), QString::fromStdString(i.printer));
    int chosen = -1;
    const std::string wanted = document ? to_lower(document->paper_format.printer.printer_name) : std::string();
    for (int i = 0; i < printers_->count() && chosen < 0; ++i)
        if (to_lower(printers_->itemText(i).toStdString()).rfind(wanted, 0) == 0) chosen = i;
    if (chosen < 0 && printers_->count() > 0) chosen = 0;
    printers_->setCurrentIndex(chosen);
    return 0;
}

int CPrintSetup_PrintSetup::get_printer_name(std::string* out) const {
    out->clear();
    if (!printers_ || printers_->currentIndex() < 0) return CPrinter_setting::kNoDefaultPrinter;
    // Each entry keeps its printer, so the "(Default)" entry gives the name without its mark.
    *out = printers_->currentData(kPrinterRole).toString().toStdString();
    return 0;
}

void CPrintSetup_PrintSetup::match_paper_by_code(const DevMode& source, DevMode& target, const std::string& printer,
                                                 const std::string&, int* found) {
    const short code = source.paper_size();
    bool has = false;
    if (code == platform::DMPAPER_USER) {
        // A printer takes user sizes when it reports the range of them.
        has = backend().paper_extent(printer, true).has_value();
    } else {
        const std::vector<platform::PaperInfo> papers =
            platform::on_bad_alloc(0xE8000450u, [&] { return backend().papers(printer); });
        has = std::any_of(papers.begin(), papers.end(), [&](const platform::PaperInfo& p) { return p.code == code; });
    }
    if (!has) return;
    target.set_paper_size(code);
    if (code == platform::DMPAPER_USER) {
        target.set_paper_width(source.paper_width());
        target.set_paper_length(source.paper_length());
    }
    target.set_orientation(source.orientation());
    *found = 1;
}

void CPrintSetup_PrintSetup::match_paper_by_size(int width, int height, const DevMode&, DevMode& target,
                                                 const std::string& printer, const std::string&, int* found) {
    const std::vector<platform::PaperInfo> papers =
        platform::on_bad_alloc(0xE8000450u, [&] { return backend().papers(printer); });
    for (const platform::PaperInfo& p : papers)
        if (p.width == width && p.length == height) {
            target.set_paper_size(p.code);
            target.set_paper_width(static_cast<short>(p.width));
            target.set_paper_length(static_cast<short>(p.length));
            *found = 1;
            return;
        }
}

void CPrintSetup_PrintSetup::prepare_devmode(bool prompt) {
    CGlobal::guard(0x441, [&] {
        if (!document) return;
        prepared = DevMode();
        std::string chosen;
        if (get_printer_name(&chosen) != 0 || !backend().printer_info(chosen)) return;
        DevMode dm = backend().devmode(chosen);
        if (dm.empty()) dm = DevMode::make_default(chosen);
        document->paper_format.printer.GetPrinterPort(chosen, m_strPort);
        const CPrinter_setting& current = document->paper_format.printer;
        if (!chosen.empty() && current.printer_name.find(chosen) != std::string::npos) {
            // The label's own settings for this printer, never past the end of either block.
            std::copy_n(current.devmode.data(), std::min(current.devmode.size(), dm.size()), dm.data());
        } else {
            int found = 0;
            match_paper_by_code(current.devmode, dm, chosen, m_strPort, &found);
            if (!found)
                match_paper_by_size(static_cast<int>(document->paper_format.paper_width * 10),
                                    static_cast<int>(document->paper_format.paper_height * 10), current.devmode, dm,
                                    chosen, m_strPort, &found);
        }
        const int answer = prompt ? run_printer_properties(chosen, dm, this)
                                  : (backend().merge_devmode(chosen, dm) ? platform::IDOK : platform::IDCANCEL);
        if (answer == platform::IDOK) {
            dm.set_fields(dm.fields() | platform::DM_ORIENTATION | platform::DM_PAPERSIZE | platform::DM_PAPERLENGTH |
                          platform::DM_PAPERWIDTH);
            backend().merge_devmode(chosen, dm);
        }
        prepared = std::move(dm);
        prepared_flag = 1;
    });
}

std::string CPrintSetup_PrintSetup::status_text(std::uint32_t status) {
    static const std::pair<std::uint32_t, const char*> words[] = {
        {0x200, "Busy"},
        {0x400000, "Door Open"},
        {0x2, "Error"},
        {0x8000, "Initiallize"},
        {0x100, "IO Active"},
        {0x20, "Manual Feed"},
        {0x40000, "No Toner"},
        {0x1000, "Not Available"},
        {0x80, "Offline"},
        {0x200000, "Out of Memory"},
        {0x800, "Output bin full"},
        {0x80000, "Page Punt"},
        {0x8, "Paper Jam"},
        {0x10, "Paper Out"},
        {0x40, "Paper Problem"},
        {0x1, "Paused"},
        {0x4, "Pending deletion"},
        {0x1000000, "Power Save"},
        {0x400, "printing"},
        {0x4000, "Processing"},
        {0x800000, "server unknow"},
        {0x20000, "Toner low"},
        {0x100000, "User Intervention"},
        {0x2000, "Waiting"},
        {0x10000, "Warming up"},
    };
    std::string text;
    for (const auto& [bit, word] : words)
        if (status & bit) text += word;
    return text.empty() ? "Ready" : text;
}

void CPrintSetup_PrintSetup::show_printer_status(const std::optional<platform::PrinterInfo>& info) {
    if (!info) {
        platform::message_box(translated("Fail to open printer."), {}, platform::MB_OK);
        return;
    }
    m_strPort = info->port;
    m_strType = info->name;
    m_strStatus = status_text(info->status);
    UpdateData(false);
}

void CPrintSetup_PrintSetup::load_from_document(CZelmarkDoc* doc) {
    if (!doc) return;
    const CPrinter_setting& p = doc->paper_format.printer;
    m_strCopies = std::to_string(p.identical_copies);
    m_strSerialized = std::to_string(p.serialized_count);
    m_nMode = p.print_mode;
    m_nWaitSeconds = p.wait_seconds;
    m_strPrinter = p.printer_name;
    UpdateData(false);
    std::optional<platform::PrinterInfo> info;
    doc->paper_format.printer.QueryPrinterInfo(p.printer_name, &info);
    show_printer_status(info);
}

bool CPrintSetup_PrintSetup::read_numbers(int* copies, int* serialized, int* wait_seconds) {
    UpdateData(true);
    const auto refuse = [this](int id, const char* message) {
        platform::message_box(translated(message), {}, platform::MB_OK | platform::MB_ICONERROR);
        if (QWidget* e = res::find_control(this, id)) e->setFocus();
        return false;
    };
    // The counts are the leading numbers of their texts, within the spins' range.
    const struct {
        int id;
        const std::string& text;
        int* out;
    } counts[] = {{IDC_COPIES_EDIT, m_strCopies, copies}, {IDC_SERIALIZED_EDIT, m_strSerialized, serialized}};
    for (const auto& c : counts) {
        const long long v = platform::text::to_int64(c.text);
        if (v < 1 || v > 99) return refuse(c.id, "Please enter a number between 1 and 99.");
        *c.out = int(v);
    }
    const QLineEdit* wait = res::control<QLineEdit>(this, IDC_WAIT_SECONDS);
    const std::string wait_text = wait ? platform::text::trim(wait->text().toStdString()) : std::string();
    long long v = 0;
    if (!wait_text.empty() && !platform::text::parse_int(wait_text, 0, INT_MAX, &v))
        return refuse(IDC_WAIT_SECONDS, "Please enter a whole number of seconds.");
    *wait_seconds = int(v);
    return true;
}

void CPrintSetup_PrintSetup::OnSelchangePrinter() {
    CGlobal::guard(0x442, [&] {
        UpdateData(true);
        prepare_devmode(false);
        std::string chosen;
        get_printer_name(&chosen);
        std::optional<platform::PrinterInfo> info;
        CPrinter_setting temporary;
        temporary.QueryPrinterInfo(chosen, &info);
        show_printer_status(info);
        if (printers_) m_strPrinter = printers_->currentText().toStdString();
        UpdateData(false);
    });
}

void CPrintSetup_PrintSetup::OnDocumentProperties() {
    CGlobal::guard(0x443, [&] {
        UpdateData(true);
        prepare_devmode(true);
        UpdateData(false);
    });
}

// ---- The dialog -------------------------------------------------------------------------------------

CPrintSetup::CPrintSetup(QWidget* parent) : QDialog(parent) {
    res::DialogBuilder::build(this, zelmark_resources(), IDD_PRINT_SETUP);
    tabs_ = res::control<QTabBar>(this, IDC_PRINT_SETUP_TAB);
    if (tabs_) tab_area_ = tabs_->geometry();
    page_ = new CPrintSetup_PrintSetup(this);
    page_->hide();
    if (auto* b = res::control<QPushButton>(this, IDC_PRINT_SETUP_CLOSE))
        QObject::connect(b, &QPushButton::clicked, this, [this] { OnClose(); });
    if (auto* b = res::control<QPushButton>(this, platform::IDOK)) {
        QObject::disconnect(b, &QPushButton::clicked, this, &QDialog::accept);
        QObject::connect(b, &QPushButton::clicked, this, [this] { OnOK(); });
    }
}

CPrintSetup::~CPrintSetup() = default;

void CPrintSetup::set_job(CZelmarkDoc* document, CPrintHost* host) {
    host_ = host;
    page_->document = document;
}

void CPrintSetup::OnInitDialog() {
    const std::string title = translated("Print Setting");
    zelfeed::CLanguage::TranslateDialog(this, IDD_PRINT_SETUP);
    if (tabs_) {
        while (tabs_->count() > 0) tabs_->removeTab(0);
        tabs_->addTab(QString::fromStdString(title));
        // The page fills the tab control's area under its tab and no more: the page's template
        // is larger than that area and would lie over the dialog's buttons.
        const QRect area = tab_area_;
        const int tab_height = tabs_->sizeHint().height();
        tabs_->setGeometry(area.x(), area.y(), area.width(), tab_height);
        page_->setFixedSize(area.width() - 4, area.height() - tab_height - 4);
        page_->move(area.x() + 2, area.y() + tab_height + 2);
    }
    page_->OnInitDialog();
    page_->show();
    page_->load_from_document(page_->document);
    if (tabs_) tabs_->setCurrentIndex(0);
}

int CPrintSetup::DoModal() {
    OnInitDialog();
    const int answer = platform::message_sink().modal_dialog("CPrintSetup", [this] {
        exec();
        return result_;
    });
    return answer;
}

bool CPrintSetup::apply_settings() {
    CZelmarkDoc* doc = page_->document;
    if (!host_ || !doc) return true;
    int copies = 1, serialized = 1, wait_seconds = 0;
    if (!page_->read_numbers(&copies, &serialized, &wait_seconds)) return false;
    CGlobal::guard(0x444, [&] {
        CPaperFormat& format = doc->paper_format;
        CPrinter_setting& printer = format.printer;
        printer.identical_copies = copies;
        printer.serialized_count = serialized;
        printer.print_mode = page_->m_nMode;
        printer.wait_seconds = wait_seconds;
        printer.resolution = 0;
        if (!page_->prepared.empty() && page_->prepared_flag == 1) {
            const DevMode& dm = page_->prepared;
            std::string chosen;
            page_->get_printer_name(&chosen);
            printer.devmode = dm;
            printer.devmode_size = static_cast<int>(dm.size());
            page_->prepared_flag = 0;
            printer.printer_name = chosen;
            printer.port = page_->m_strPort;
            // A quality code (negative) is no resolution: the printer is asked again.
            printer.resolution = std::max<int>(dm.print_quality(), 0);
            int index = -1;
            CGlobal::find_printer_paper(chosen, page_->m_strPort, dm.paper_size(), dm, format.paper_name, index);
            const std::uint32_t both = platform::DM_PAPERLENGTH | platform::DM_PAPERWIDTH;
            if (dm.paper_size() == platform::DMPAPER_USER && (dm.fields() & both) == both) {
                format.paper_height = dm.paper_length() / 10.0;
                format.paper_width = dm.paper_width() / 10.0;
            } else {
                const std::vector<platform::PaperInfo> papers =
                    platform::on_bad_alloc(0xE8000451u, [&] { return backend().papers(chosen); });
                auto at = std::find_if(papers.begin(), papers.end(),
                                       [&](const platform::PaperInfo& p) { return p.code == dm.paper_size(); });
                if (at == papers.end() && !papers.empty()) at = papers.begin();
                if (at != papers.end()) {
                    format.paper_width = at->width / 10.0;
                    format.paper_height = at->length / 10.0;
                }
            }
            format.label_setting.orientation = dm.orientation() == platform::DMORIENT_PORTRAIT ? 1 : 2;

            double w = format.paper_width, h = format.paper_height;
            CGlobal::orient_size(format.label_setting.orientation, w, h);
            CGlobal::LayoutIn in;
            in.zoom = 1.0;
            in.mode = format.layout_mode;
            in.flag = format.layout_flag;
            in.paper_width = w;
            in.paper_height = h;
            in.margin_left = format.margin_left;
            in.margin_right = format.margin_right;
            in.margin_top = format.margin_top;
            in.margin_bottom = format.margin_bottom;
            in.gap_h = format.gap_h;
            in.gap_v = format.gap_v;
            in.columns = format.columns;
            in.rows = format.rows;
            CGlobal::LayoutOut out;
            out.label_width = format.label_setting.label_width;
            out.label_height = format.label_setting.label_height;
            out.gap_h = format.gap_h;
            out.gap_v = format.gap_v;
            if (CGlobal::compute_label_layout(in, out) != CGlobal::kLayoutOk)
                CGlobal::show_error(0xE1000000u, "Wrong PaperSize Setting!\r\nPlease judge this in the page setting");
            format.label_setting.label_width = out.label_width;
            format.label_setting.label_height = out.label_height;
            format.gap_h = out.gap_h;
            format.gap_v = out.gap_v;

            host_->fit_label();
            doc->font_list.clear();
            doc->load_printer_fonts();
        }
        page_->prepared = DevMode();
    });
    return true;
}

void CPrintSetup::OnOK() {
    if (!apply_settings()) return;
    applied_ = true;
    result_ = platform::IDOK;
    done(platform::IDOK);
}

void CPrintSetup::OnClose() {
    if (!apply_settings()) return;
    applied_ = true;
    result_ = platform::IDCANCEL;
    done(platform::IDCANCEL);
}

void CPrintSetup::OnCancel() {
    page_->prepared = DevMode();
    result_ = platform::IDCANCEL;
    done(platform::IDCANCEL);
}

} // namespace zelmark
