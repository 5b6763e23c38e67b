/*
 * Lists the installed printers and makes the chosen one the source of the new label's paper. A
 * user's selection puts the printer's name, port and DEVMODE into the application's format, and
 * apply_printer_paper then derives paper size, orientation, rows, columns and margins from them.
 * start_format uses the same derivation without needing the window. The A4 test on that printer is
 * repeated on leaving and kept in a4_printer. Without a default printer the list stays empty, and
 * painting the page warns once and disables Finish.
 */
#include "zelmark/label_setup/CWizard_page_select_printer.h"

#include <QListWidget>

#include "platform/printing/PrinterBackend.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/CWizard_page_select_label.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace {

platform::PrinterBackend& backend() { return platform::printer_backend(); }

// The default printer's name: the text of [windows] device= before its first comma.
std::string default_printer_name() {
    // Without a comma find gives npos and substr keeps the whole text; "Desk,driver,port" gives
    // "Desk".
    const std::string device = backend().default_device();
    return device.substr(0, device.find(','));
}

} // namespace

CWizard_page_select_printer::CWizard_page_select_printer(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_SELECT_PRINTER, wizard) {
    // Taken once, at construction. Nothing in this class refreshes it, so a default printer set up
    // while the wizard is open is not noticed.
    has_default_printer = backend().default_device().empty() ? 0 : 1;
    // The button does not exist yet, so the lambda reads the member when it is called instead of
    // fixing today's null.
    platform::focus_on_show(this, [this] { return m_document_setting; });
}

bool CWizard_page_select_printer::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    m_list = platform::resources::control<QListWidget>(this, IDC_PRINTERS);
    m_printer_setting = CMyButton::SubclassDlgItem(IDC_PRINTER_SETTING, this);
    m_document_setting = CMyButton::SubclassDlgItem(IDC_DOCUMENT_SETTING, this);
    if (m_list)
        QObject::connect(m_list, &QListWidget::currentRowChanged, this, [this] {
            // currentRowChanged is also sent when the program moves the row. m_selecting is raised
            // around such moves, otherwise they would overwrite the format's printer and layout.
            if (!m_selecting) CGlobal::guard(0x630, [&] { on_selection_changed(); });
        });
    if (m_document_setting)
        QObject::connect(m_document_setting, &QPushButton::clicked, this,
                         [this] { CGlobal::guard(0x631, [&] { on_document_setting(); }); });
    if (m_printer_setting)
        QObject::connect(m_printer_setting, &QPushButton::clicked, this,
                         [this] { CGlobal::guard(0x632, [&] { on_printer_setting(); }); });
    fill_printer_list();
    select_entry(0);
    return true;
}

void CWizard_page_select_printer::start_format() {
    CPaperFormat& app = app_format();
    // This first test still sees the printer the format brought along. With a default printer and
    // a DEVMODE, apply_printer_paper below repeats the test for the new name and replaces this
    // layout.
    int a4 = 0;
    is_a4_printer(&a4);
    app.rows = a4 ? 5 : 1;
    app.columns = a4 ? 2 : 1;
    if (has_default_printer) {
        // The list's first entry, selected at start, is the default printer when any is listed.
        if (!backend().printers().empty()) app.printer.printer_name = default_printer_name();
        apply_printer_paper();
    }
}

QListWidget* CWizard_page_select_printer::printer_list() const {
    m_wizard->ensure_page(this);
    return m_list;
}

// The move is hidden from the selection handler, so the format's printer stays as it was; a caller
// that wants it changed must write it separately.
void CWizard_page_select_printer::select_entry(int row) {
    m_wizard->ensure_page(this);
    if (!m_list) return;
    m_selecting = true;
    m_list->setCurrentRow(row);
    m_selecting = false;
}

// The first row is the default printer with a translated prefix, followed by the full list under
// plain names. With printers A and B and B as default, the rows are prefix+B, A, B. Rows are
// appended without clearing, so one call per window is the rule. An empty printer list adds no row
// and still returns 0.
int CWizard_page_select_printer::fill_printer_list() {
    if (!has_default_printer) return CPrinter_setting::kNoDefaultPrinter;
    if (!m_list) return 1;
    const std::vector<std::string> printers = backend().printers();
    if (printers.empty()) return 0;
    m_selecting = true;
    m_list->addItem(
        QString::fromStdString(zelfeed::CLanguage::TranslateTab_s(kDefaultPrefix) + default_printer_name()));
    for (const std::string& p : printers) m_list->addItem(QString::fromStdString(p));
    m_selecting = false;
    return 0;
}

int CWizard_page_select_printer::get_selected_printer(std::string* name) const {
    if (!m_list || m_list->currentRow() < 0 || !m_list->currentItem()) return CPrinter_setting::kNoDefaultPrinter;
    std::string text = m_list->currentItem()->text().toStdString();
    const std::string prefix = zelfeed::CLanguage::TranslateTab_s(kDefaultPrefix);
    // Only row 0 can carry the prefix, so a printer whose own name begins with that text keeps it
    // in the other rows. The prefix must be translated just as it was in fill_printer_list, or it
    // would stay in the name.
    if (m_list->currentRow() == 0 && text.rfind(prefix, 0) == 0) text = text.substr(prefix.size());
    *name = text;
    return 0;
}

int CWizard_page_select_printer::get_printer_port(const std::string& name, std::string* port) const {
    const auto info = backend().printer_info(name);
    if (!info) {
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("打开打印机失败"));
        return CPrinter_setting::kPrinterNotOpened;
    }
    *port = info->port;
    return 0;
}

// Both lookups finish before anything is stored, so a failure leaves the setting unchanged and
// passes on the error code.
int CWizard_page_select_printer::load_printer(CPrinter_setting& setting) const {
    std::string name;
    if (const int r = get_selected_printer(&name); r != 0) return r;
    std::string port;
    if (const int r = get_printer_port(name, &port); r != 0) return r;
    setting.printer_name = name;
    setting.port = port;
    return 0;
}

// The answer is in the flag alone; the return value is 0 whatever the test finds.
int CWizard_page_select_printer::is_a4_printer(int* flag) const {
    const CPaperFormat& app = app_format();
    CGlobal::has_a4_paper(app.printer.printer_name, app.printer.port, *flag);
    return 0;
}

int CWizard_page_select_printer::list_paper_names(std::vector<std::string>& names) const {
    names.clear();
    for (const platform::PaperInfo& p : backend().papers(app_format().printer.printer_name)) names.push_back(p.name);
    return 0;
}

// Outputs are written only as far as the DEVMODE's field flags allow, so the caller must fill them
// with usable values first; store does so by passing the format's own fields.
int CWizard_page_select_printer::get_paper(std::string* paper_name, double* width, double* height, int* orientation,
                                           std::int8_t* shape) const {
    const CPaperFormat& app = app_format();
    const platform::DevMode& dm = app.printer.devmode;
    const std::uint32_t fields = dm.fields();
    // DEVMODE lengths are in tenths of a millimetre: 2100 by 2970 becomes 210.0 by 297.0.
    if ((fields & platform::DM_PAPERLENGTH) && (fields & platform::DM_PAPERWIDTH)) {
        *width = dm.paper_width() / 10.0;
        *height = dm.paper_length() / 10.0;
        *orientation = dm.orientation() == platform::DMORIENT_PORTRAIT ? 1 : 2;
        // Unequal sides set the shape to 0; a square paper keeps the shape that was passed in.
        if (*width != *height) *shape = 0;
        int index = -1;
        CGlobal::find_printer_paper(app.printer.printer_name, app.printer.port, dm.paper_size(), dm, *paper_name,
                                    index);
    } else if (fields & platform::DM_PAPERSIZE) {
        const std::vector<platform::PaperInfo> papers = backend().papers(app.printer.printer_name);
        if (!papers.empty()) {
            *width = papers.front().width / 10.0;
            *height = papers.front().length / 10.0;
        }
        *orientation = dm.orientation() == platform::DMORIENT_PORTRAIT ? 1 : 2;
    }
    return 0;
}

int CWizard_page_select_printer::store(CPaperFormat& format) {
    // Starts from the format's current shape, so that writing it back below changes nothing when
    // get_paper leaves it alone.
    std::int8_t shape = format.label_setting.shape;
    get_paper(&format.paper_name, &format.paper_width, &format.paper_height, &format.label_setting.orientation, &shape);
    format.label_setting.shape = shape;
    return 0;
}

// Besides the paper this resets rows, columns and margins, so choosing another printer after going
// back discards a layout entered on later pages.
int CWizard_page_select_printer::apply_printer_paper() {
    CPaperFormat& app = app_format();
    CPrinter_setting& printer = app.printer;
    if (printer.devmode.empty()) return 1;
    int w = 0, h = 0;
    std::string name;
    // When the lookup fails the former width, height and name stay, while orientation and layout
    // are still renewed.
    if (CGlobal::get_printer_papers(printer.devmode, printer.devmode.paper_size(), printer.printer_name, printer.port,
                                    w, h, name) == 0) {
        app.paper_width = w;
        app.paper_height = h;
        app.paper_name = name;
    }
    app.label_setting.orientation = printer.devmode.orientation() == platform::DMORIENT_PORTRAIT ? 1 : 2;
    int a4 = 0;
    is_a4_printer(&a4);
    // A printer with A4 paper starts with 5 rows of 2, ten labels to the sheet; the others start
    // with a single label.
    if (a4) {
        app.rows = 5;
        app.columns = 2;
        app.margin_left = app.margin_right = 6.4;
        app.margin_top = app.margin_bottom = 12.7;
    } else {
        app.rows = app.columns = 1;
        app.margin_left = app.margin_right = 1.3;
        app.margin_top = app.margin_bottom = 0;
    }
    return 0;
}

// Looks up the application's printer but writes size and orientation into the format passed in,
// leaving its paper name alone. The cast drops a fraction, so 9.0 and 9.6 both ask for code 9.
int CWizard_page_select_printer::set_paper_from_code(double paper_code, CPaperFormat& format) const {
    const CPaperFormat& app = app_format();
    int w = 0, h = 0;
    std::string name;
    if (CGlobal::get_printer_papers(app.printer.devmode, short(paper_code), app.printer.printer_name, app.printer.port,
                                    w, h, name) == 0) {
        format.paper_width = w;
        format.paper_height = h;
    }
    format.label_setting.orientation = app.printer.devmode.orientation() == platform::DMORIENT_PORTRAIT ? 1 : 2;
    return 0;
}

void CWizard_page_select_printer::on_selection_changed() {
    std::string name;
    if (get_selected_printer(&name) != 0) return;
    CPaperFormat& app = app_format();
    // Stored before LoadDriverDevMode, which takes no argument and can learn the printer only from
    // this object.
    app.printer.printer_name = name;
    m_wizard->enable_button(CWzdDlg::IDC_NEXT, true);
    // Asking here first also keeps get_printer_port from showing its message each time the user
    // merely moves onto a printer that does not open.
    if (backend().printer_info(name)) {
        app.printer.LoadDriverDevMode();
        get_printer_port(name, &app.printer.port);
    }
    apply_printer_paper();
}

void CWizard_page_select_printer::on_document_setting() {
    if (!has_default_printer) return;
    std::string name;
    if (get_selected_printer(&name) != 0) return;
    CPaperFormat& app = app_format();
    app.printer.printer_name = name;
    if (!backend().printer_info(name)) {
        platform::message_box(zelfeed::CLanguage::TranslateTab_s(" 打开打印机失败 "));
        return;
    }
    platform::DevMode dm = backend().devmode(name);
    // Gives the settings dialog a default record to start from when the backend has none for this
    // printer.
    if (dm.empty()) dm = platform::DevMode::make_default(name);
    // The dialog works on the local copy. Only OK moves it into the format, together with its
    // size; after any other answer the format's DEVMODE stays as it was.
    if (m_wizard->document_properties(name, dm) == platform::IDOK) {
        app.printer.devmode = dm;
        app.printer.devmode_size = int(dm.size());
    }
    // Runs after a cancelled dialog too, so with a DEVMODE present the default layout is restored
    // either way.
    apply_printer_paper();
}

// Changes nothing in the format but the printer name; paper and layout are not derived again after
// the properties have been shown.
void CWizard_page_select_printer::on_printer_setting() {
    if (!has_default_printer) return;
    std::string name;
    if (get_selected_printer(&name) != 0) return;
    app_format().printer.printer_name = name;
    const auto info = backend().printer_info(name);
    if (!info) {
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("打开打印机失败"));
        return;
    }
    m_wizard->printer_properties(*info);
}

int CWizard_page_select_printer::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    // Refreshed on the way out because the label shape page chooses its successor from this field
    // and does not repeat the test.
    is_a4_printer(&a4_printer);
    int existing = 0;
    m_wizard->select_label_page().get_choice(&existing);
    // A format based on an existing label file goes straight to the finish page; a blank one
    // continues with the label stock.
    CWizardDlgBase* next =
        existing ? m_wizard->page(CWizardHost::Page::finish) : m_wizard->page(CWizardHost::Page::select_volume);
    next->set_previous_page(from);
    *out = next;
    return 0;
}

std::uint32_t CWizard_page_select_printer::paint_page(platform::CDC*) {
    if (!has_default_printer) {
        if (!warned) {
            // Raised before the box opens: the page can be painted again while the message is
            // showing, and a second message would follow.
            warned = 1;
            platform::message_box(zelfeed::CLanguage::TranslateTab_s(
                "Printer driver not detected,Exit this program,and install printer driver first please!"));
        }
        m_wizard->enable_button(CWzdDlg::IDC_FINISH, false);
    }
    return 0;
}

} // namespace zelmark
