/*
 * Runs the new-label wizard over one shared paper format, `app`, which its pages are filled from
 * and stored into. navigate() asks the current page which page follows or precedes it, swaps the
 * visible page and sets the buttons; OnNext() and OnBack() then call enter_page() to fill the new
 * page from `app`. OnOK() stores the page still open and carries orientation and paper size into
 * the printer's DEVMODE. Pages that show a list of papers get it through the printer page, so they
 * all depend on the printer held in `app`.
 */
#include "zelmark/label_setup/CWzdDlg_AppInit.h"
#include "zelfeed/translation/CLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>

#include "platform/resources/DialogBuilder.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/label_setup/CWizard_FileDialog.h"
#include "zelmark/label_setup/SpinBuddy.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;
using platform::text::format;

namespace {

// The desktop's page setup on a DEVMODE: paper and orientation come back into it on OK.
int desktop_document_properties(const std::string& printer_name, platform::DevMode& dm) {
    return platform::message_sink().modal_dialog("DocumentProperties", [&] {
        QPrinter printer(QPrinter::HighResolution);
        // The name "PDF file" is not passed on, so for it the dialog starts with the printer
        // QPrinter picks itself.
        if (printer_name != "PDF file") printer.setPrinterName(QString::fromStdString(printer_name));
        // A DEVMODE counts paper in tenths of a millimetre: 2100 by 2970 becomes 210 by 297 mm. A
        // side of zero or less leaves the printer's own page size in place.
        const QPageSize size(QSizeF(dm.paper_width() / 10.0, dm.paper_length() / 10.0), QPageSize::Millimeter);
        if (dm.paper_width() > 0 && dm.paper_length() > 0) printer.setPageSize(size);
        printer.setPageOrientation(dm.orientation() == platform::DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait);
        QPageSetupDialog dialog(&printer);
        // Cancel returns before the first write, so `dm` keeps the settings it came with.
        if (dialog.exec() != QDialog::Accepted) return int(platform::IDCANCEL);
        const QSizeF mm = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
        // The cast drops what is below a tenth of a millimetre: 215.96 mm gives 2159.
        dm.set_paper_width(short(mm.width() * 10));
        dm.set_paper_length(short(mm.height() * 10));
        // The paper comes back by its measures, even when a standard size was picked, so its code
        // is set to user-defined.
        dm.set_paper_size(platform::DMPAPER_USER);
        dm.set_orientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? platform::DMORIENT_LANDSCAPE
                                                                                        : platform::DMORIENT_PORTRAIT);
        // A DEVMODE member counts only when its bit is set. The bits are added to those already
        // there, and apply_device_mode() later writes a paper size only if both the width and the
        // length bit are on.
        dm.set_fields(dm.fields() | platform::DM_PAPERSIZE | platform::DM_PAPERWIDTH | platform::DM_PAPERLENGTH |
                      platform::DM_ORIENTATION);
        return int(platform::IDOK);
    });
}

// The printer's own properties: what the print system reports of it.
void desktop_printer_properties(const platform::PrinterInfo& info) {
    // Location and port are added only when they are known, so a missing one leaves no empty line.
    std::string text = format("%s\n%s", info.name.c_str(), info.driver.c_str());
    if (!info.location.empty()) text += "\n" + info.location;
    if (!info.port.empty()) text += "\n" + info.port;
    platform::message_box(text, info.name, platform::MB_OK | platform::MB_ICONINFORMATION);
}

} // namespace

CWzdDlg_AppInit::CWzdDlg_AppInit(int mode_, CPaperFormat& app_, QWidget* parent)
    : CWizardHost(mode_, app_, parent), welcome(this), select_label(this), select_printer(this), single_multi(this),
      select_volume(this), side_margin(this), paper_size(this), roll_label_size(this), label_shape(this),
      page_margin(this), rows_columns(this), label_size(this), sequence(this), finish(this) {
    // These three are plain callbacks, so they can be replaced once the wizard is constructed.
    choose_file = CWizard_FileDialog::run;
    document_properties = desktop_document_properties;
    printer_properties = desktop_printer_properties;
    // The casts give both buttons the one type a braced list needs. A button that is null simply
    // gets no filter.
    for (QPushButton* b : {static_cast<QPushButton*>(next_button), static_cast<QPushButton*>(finish_button)})
        if (b) b->installEventFilter(this);
}

// Only watches: every event still goes on to the base. Without the refresh, Enter could stay tied
// to a Next button that has just been disabled or hidden.
bool CWzdDlg_AppInit::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type t = e->type();
    if ((watched == next_button || watched == finish_button) &&
        (t == QEvent::EnabledChange || t == QEvent::ShowToParent || t == QEvent::HideToParent))
        refresh_default_button();
    return CWizardHost::eventFilter(watched, e);
}

void CWzdDlg_AppInit::create_page_window(QWidget* page, unsigned template_id, const QRect& place) {
    // The base call comes first, since the page's buttons exist only after it. findChildren()
    // searches all depths, so nested buttons are covered too.
    CWizardHost::create_page_window(page, template_id, place);
    for (QPushButton* b : page->findChildren<QPushButton*>()) b->setAutoDefault(false);
}

void CWzdDlg_AppInit::keyPressEvent(QKeyEvent* e) {
    // Escape cancels (the dialog's own).
    if (!press_default_on_enter(e)) CWizardHost::keyPressEvent(e);
}

CWizardDlgBase* CWzdDlg_AppInit::page(Page which) {
    // There is no default case, so a compiler with switch warnings on points out a page that is
    // missing here.
    switch (which) {
    case Page::welcome: return &welcome;
    case Page::select_label: return &select_label;
    case Page::select_printer: return &select_printer;
    case Page::single_multi: return &single_multi;
    case Page::select_volume: return &select_volume;
    case Page::side_margin: return &side_margin;
    case Page::paper_size: return &paper_size;
    case Page::roll_label_size: return &roll_label_size;
    case Page::label_shape: return &label_shape;
    case Page::page_margin: return &page_margin;
    case Page::rows_columns: return &rows_columns;
    case Page::label_size: return &label_size;
    case Page::sequence: return &sequence;
    case Page::finish: return &finish;
    }
    return nullptr;
}

CWzdDlg_AppInit::~CWzdDlg_AppInit() {
    // The pages are members: take them out of the frame's widget tree before they go.
    for (QWidget* p : m_pages)
        if (p) p->setParent(nullptr);
}

bool CWzdDlg_AppInit::OnInitDialog() {
    // Set before the base initialisation, because navigate() asks m_current for the page that
    // follows; with none it would only take the page passed in `target`.
    m_current = &welcome;
    // The pages' start on the format, whether they are ever shown or not: the printer page's
    // default printer and layout, and the label size page's unchecked "Manually" boxes (the label
    // size and gaps start computed).
    select_printer.start_format();
    app.layout_mode = 0;
    app.layout_flag = 0;
    CWzdDlg::OnInitDialog();
    setWindowTitle("Zelmark Start");
    return true;
}

// The order fixes the indexes SetActivePage() tests: 1 is the select label page, 2 the printer
// page and the last one, 13, the finish page. It is not the order in which the user walks through
// the pages; that comes from each page's leave_page().
int CWzdDlg_AppInit::AddPages() {
    AddPage(&welcome, "欢迎", IDD_WZ_WELCOME);
    AddPage(&select_label, "选择打印机\t指定用于标签格式的打印机", IDD_WZ_SELECT_LABEL);
    AddPage(&select_printer, "选择打印机\t指定用于标签格式的打印机", IDD_WZ_SELECT_PRINTER);
    AddPage(&single_multi, "", IDD_WZ_SINGLE_MULTI);
    AddPage(&select_volume, "选择卷", IDD_WZ_SELECT_VOLUME);
    AddPage(&side_margin, "侧边", IDD_WZ_SIDE_MARGIN);
    AddPage(&page_margin, "", IDD_WZ_PAGE_MARGIN);
    AddPage(&rows_columns, "", IDD_WZ_ROWS_COLUMNS);
    AddPage(&label_shape, "设置标签形状", IDD_WZ_LABEL_SHAPE);
    AddPage(&roll_label_size, "", IDD_WZ_ROLL_LABEL_SIZE);
    AddPage(&sequence, "", IDD_WZ_SEQUENCE);
    AddPage(&label_size, "", IDD_WZ_LABEL_SIZE);
    AddPage(&paper_size, "标签大小", IDD_WZ_PAPER_SIZE);
    AddPage(&finish, "已完成", IDD_WZ_FINISH);
    select_label.printer_page = &select_printer;
    return 0;
}

bool CWzdDlg_AppInit::build_up_front(int index) const {
    // The range test guards the access to m_pages. The page is compared by address, so its place
    // in AddPages() does not matter here.
    return index >= 0 && index < page_count() && m_pages[std::size_t(index)] == &select_label;
}

// `target` is both a suggestion and the answer: its page is offered to leave_page() or
// get_previous_page(), which may replace it, and the outcome is written back. When no page comes
// out, the wizard stays where it is and its buttons are left alone. Both `from` and `target` may
// be null.
int CWzdDlg_AppInit::navigate(QWidget* from, QWidget** target, bool back) {
    int result = 0;
    CWizardDlgBase* chosen = target ? dynamic_cast<CWizardDlgBase*>(*target) : nullptr;
    if (m_current) {
        if (!back) result = m_current->leave_page(m_current, &chosen);
        else result = m_current->get_previous_page(&chosen);
    }
    if (target) *target = chosen;
    if (!from) from = &welcome;
    if (!chosen) return result;
    m_current = chosen;
    if (from->parentWidget() == this) from->hide();
    // Both are enabled first, since the page before may have turned one off: after Back from the
    // finish page, Next has to work again. The tests further down then switch off what the new
    // page does not allow.
    enable_button(IDC_BACK, true);
    enable_button(IDC_NEXT, true);
    ensure_page(m_current);
    m_current->show();
    UpdateButtons();
    if (m_current->dialog_id == IDD_WZ_SELECT_LABEL) enable_button(IDC_BACK, false);
    if (m_current->dialog_id == IDD_WZ_SELECT_PRINTER && !select_printer.has_default_printer)
        enable_button(IDC_NEXT, false);
    if (m_current->dialog_id == IDD_WZ_FINISH) enable_button(IDC_NEXT, false);
    // Comes after the last enable_button() call, so the default button is chosen from the final
    // states.
    refresh_default_button();
    on_page_shown(current_index);
    return result;
}

int CWzdDlg_AppInit::SetActivePage(int index) {
    QWidget* page = nullptr;
    // A page whose window was never made has nothing to hide. get_page() reports success with 0.
    if (page_built(current_index) && get_page(current_index, &page) == 0) page->hide();
    enable_button(IDC_BACK, true);
    enable_button(IDC_NEXT, true);
    current_index = index;
    if (ensure_page(index) && get_page(index, &page) == 0) {
        page->show();
        UpdateButtons();
    }
    // The same limits as in navigate(), but told by index, so they depend on the order in
    // AddPages().
    if (index == 1) enable_button(IDC_BACK, false);
    if (index == 2 && !select_printer.has_default_printer) enable_button(IDC_NEXT, false);
    if (index == page_count() - 1) enable_button(IDC_NEXT, false);
    refresh_default_button();
    on_page_shown(index);
    return 0;
}

void CWzdDlg_AppInit::UpdateButtons() {
    // Acts for the select label page alone. On any other page, or with no current page, the
    // buttons stay shown or hidden as they were.
    if (!m_current || m_current->dialog_id != IDD_WZ_SELECT_LABEL) return;
    show_button(IDC_BACK, true);
    show_button(IDC_NEXT, true);
    show_button(IDC_FINISH, true);
    show_button(IDC_CANCEL, true);
    show_button(IDC_CLOSE, false);
}

void CWzdDlg_AppInit::OnNext() {
    if (m_current == &select_label) {
        select_label.get_choice(&existing_chosen);
        // The page being left is remembered, because navigate() changes m_current. It is stored
        // after the move, and the new page is then loaded from the format.
        if (!select_printer.has_default_printer) {
            CWizardDlgBase* left = m_current;
            QWidget* target = nullptr;
            navigate(m_current, &target, false);
            if (current_index >= 0) {
                store_page(left);
                enter_page(m_current);
            }
            return;
        }
        // enter_page() has no case for the printer page, so its entry is selected here, before the
        // move.
        QListWidget* list = select_printer.printer_list();
        if (existing_chosen) {
            const std::vector<std::string> printers = platform::printer_backend().printers();
            if (!printers.empty() && list) {
                const std::string device = platform::printer_backend().default_device();
                // The printer name stands before the first comma: "Office,driver,port" gives
                // "Office". Without a comma find() returns npos and the whole string is taken.
                const std::string default_name = device.substr(0, device.find(','));
                if (app.printer.printer_name == default_name) select_printer.select_entry(0);
                // Entry 0 stands for the default printer, so printers[i] is entry i + 1: with
                // printers A, B and C and a format set to B, i is 1 and entry 2 is selected.
                for (std::size_t i = 0; i < printers.size(); ++i)
                    if (printers[i] == app.printer.printer_name) {
                        select_printer.select_entry(int(i) + 1);
                        break;
                    }
            }
        } else {
            // A new label starts from the default printer's entry, whatever was selected before.
            select_printer.select_entry(0);
        }
    }
    QWidget* target = nullptr;
    navigate(m_current, &target, false);
    enter_page(m_current);
}

void CWzdDlg_AppInit::OnBack() {
    QWidget* target = nullptr;
    // No store_page() call on this way: the earlier page is filled from the format again.
    navigate(m_current, &target, true);
    enter_page(m_current);
}

void CWzdDlg_AppInit::OnOK() {
    finished = 1;
    select_label.get_choice(&existing_chosen);
    // Finish can be pressed while values are still only in the open page's controls, so that page
    // is stored first; apply_device_mode() then reads orientation and paper size from the format.
    store_page(m_current);
    if (select_printer.has_default_printer) apply_device_mode();
    if (existing_chosen) {
        // An opened file ends the wizard with IDCANCEL; IDOK is kept for a new label format. With
        // no callback, or when it returns false, the wizard stays open for another choice.
        if (open_document && open_document(select_label.file_path)) end_dialog(platform::IDCANCEL);
        return;
    }
    end_dialog(platform::IDOK);
}

void CWzdDlg_AppInit::apply_device_mode() {
    platform::DevMode& dm = app.printer.devmode;
    if (dm.empty()) return;
    dm.set_orientation(app.label_setting.orientation == 1 ? platform::DMORIENT_PORTRAIT : platform::DMORIENT_LANDSCAPE);
    const std::uint32_t fields = dm.fields();
    // The measures are written only when the DEVMODE already counts both, so one that names its
    // paper by code alone gets no size. They go back to tenths of a millimetre: 297 gives 2970.
    if ((fields & platform::DM_PAPERLENGTH) && (fields & platform::DM_PAPERWIDTH)) {
        dm.set_paper_length(short(app.paper_height * 10));
        dm.set_paper_width(short(app.paper_width * 10));
    }
}

// Pages without a case, such as the single or multiple page and the roll label size page, write
// nothing here and still give 0.
int CWzdDlg_AppInit::store_page(CWizardDlgBase* page) {
    if (!page) return 1;
    switch (page->dialog_id) {
    case IDD_WZ_SELECT_LABEL: select_label.store(app); break;
    case IDD_WZ_SELECT_PRINTER:
        // Only a result of 0 lets the page's choices and paper size into the format; otherwise
        // both steps are skipped.
        if (select_printer.load_printer(app.printer) == 0) {
            select_printer.store(app);
            select_printer.set_paper_size(app);
        }
        break;
    case IDD_WZ_SELECT_VOLUME: select_volume.store(app); break;
    case IDD_WZ_SIDE_MARGIN: side_margin.store_side_margins(app); break;
    case IDD_WZ_PAPER_SIZE: paper_size.store_orientation(app); break;
    case IDD_WZ_LABEL_SIZE: label_size.store_label_size(app); break;
    case IDD_WZ_SEQUENCE: sequence.store(app); break;
    case IDD_WZ_PAGE_MARGIN: page_margin.store(app); break;
    case IDD_WZ_ROWS_COLUMNS: rows_columns.store(app); break;
    case IDD_WZ_LABEL_SHAPE: label_shape.store(app); break;
    default: break;
    }
    return 0;
}

int CWzdDlg_AppInit::get_layout(CWizardDlgBase::LayoutValues& v) const {
    v.margin_left = app.margin_left;
    v.margin_right = app.margin_right;
    v.paper_width = app.paper_width;
    v.paper_height = app.paper_height;
    v.orientation = app.label_setting.orientation;
    v.shape = app.label_setting.shape;
    v.label_text = app.label_setting.text;
    v.printer_name = app.printer.printer_name;
    // The page is given the paper as the format holds it, while the layout is computed on copies
    // that orient_size() may turn, so `app` itself does not change.
    double pw = app.paper_width, ph = app.paper_height;
    CGlobal::orient_size(app.label_setting.orientation, pw, ph);
    CGlobal::LayoutIn in;
    in.zoom = 1.0;
    in.mode = app.layout_mode;
    in.flag = app.layout_flag;
    in.paper_width = pw;
    in.paper_height = ph;
    in.margin_left = app.margin_left;
    in.margin_right = app.margin_right;
    in.margin_top = app.margin_top;
    in.margin_bottom = app.margin_bottom;
    in.gap_h = app.gap_h;
    in.gap_v = app.gap_v;
    in.columns = app.columns;
    in.rows = app.rows;
    CGlobal::LayoutOut out;
    // `out` starts with the stored label size, so a side that compute_label_layout() does not
    // write keeps its stored value.
    out.label_width = app.label_setting.label_width;
    out.label_height = app.label_setting.label_height;
    const std::uint32_t status = CGlobal::compute_label_layout(in, out);
    // The sizes are taken over whatever the status says; the caller gets the status as the return
    // value.
    v.label_width = out.label_width;
    v.label_height = out.label_height;
    return int(status);
}

// Does more than fill a list: it also hands the DEVMODE's paper code and the format to the printer
// page, so entering a page can change the format's paper. `list` may be null, `index` may not.
// Without a DEVMODE both are left as they were.
int CWzdDlg_AppInit::fill_paper_list(const std::string& paper_name, QComboBox* list, int* index) {
    if (app.printer.devmode.empty()) return 1;
    std::vector<std::string> names;
    select_printer.list_paper_names(names);
    *index = 0;
    if (list) {
        list->clear();
        for (const std::string& n : names) list->addItem(QString::fromStdString(n));
    }
    if (!paper_name.empty()) {
        // Rows are added in the order of `names`, so i is also the row in the list. There is no
        // break: for A4, A5, A4 and the name A4 the result is 2.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == paper_name) *index = int(i);
    } else {
        // No name: the printer's paper the device mode holds, by its code or its size; a size of
        // the user's own that no paper has is no item of the list.
        std::string name;
        CGlobal::find_printer_paper(app.printer.printer_name, app.printer.port, app.printer.devmode.paper_size(),
                                    app.printer.devmode, name, *index);
    }
    select_printer.set_paper_from_code(app.printer.devmode.paper_size(), app);
    select_printer.set_paper_size(app);
    return 0;
}

int CWzdDlg_AppInit::get_manual_flags(int flags[2]) const {
    // The label size comes first, the gaps second; non-zero means they are set by hand.
    flags[0] = label_size.size_check();
    flags[1] = label_size.gaps_check();
    return 0;
}

int CWzdDlg_AppInit::enter_page(CWizardDlgBase* page) {
    if (!page) return 1;
    const int id = page->dialog_id;
    // Refreshed before the page's own case runs, so the case works with current values. The single
    // or multiple page takes its rows and columns straight from `app`.
    if (id != IDD_WZ_SINGLE_MULTI) get_layout(page->layout);
    switch (id) {
    case IDD_WZ_SINGLE_MULTI: {
        // Single only when neither count is above 1: 1 row and 3 columns is already the multiple
        // case. Counts of 0 are shown as 1.
        if (app.rows <= 1 && app.columns <= 1) {
            set_spin_position(single_multi.rows_spin, single_multi.rows_edit, 1);
            set_spin_position(single_multi.columns_spin, single_multi.columns_edit, 1);
            for (QLineEdit* e : {single_multi.rows_edit, single_multi.columns_edit})
                if (e) e->setEnabled(false);
            single_multi.choice = 0;
        } else {
            if (single_multi.rows_edit) single_multi.rows_edit->setText(QString::fromStdString(format("%d", app.rows)));
            if (single_multi.columns_edit)
                single_multi.columns_edit->setText(QString::fromStdString(format("%d", app.columns)));
            for (QLineEdit* e : {single_multi.rows_edit, single_multi.columns_edit})
                if (e) e->setEnabled(true);
            single_multi.choice = 1;
        }
        single_multi.update_controls();
        break;
    }
    case IDD_WZ_SIDE_MARGIN: {
        paper_size.saved_paper_name = app.paper_name;
        int index = 0;
        // This fills the list of the paper size page, not of the page being entered. That list may
        // still be null, and `index` is not used afterwards.
        fill_paper_list(app.paper_name, paper_size.paper_list(), &index);
        const platform::DevMode& dm = app.printer.devmode;
        if (!platform::printer_backend().printer_info(app.printer.printer_name)) {
            platform::message_box(zelfeed::CLanguage::TranslateTab_s("打开打印机失败"));
            return 0x30009;
        }
        // A full size in the DEVMODE goes first: 1000 gives a total width of 100 mm. Otherwise the
        // paper code is looked up among the printer's papers. With neither, total_width keeps its
        // last value.
        if ((dm.fields() & platform::DM_PAPERWIDTH) && (dm.fields() & platform::DM_PAPERLENGTH)) {
            side_margin.total_width = dm.paper_width() / 10.0;
        } else if (dm.fields() & platform::DM_PAPERSIZE) {
            for (const platform::PaperInfo& p : platform::printer_backend().papers(app.printer.printer_name))
                if (p.code == dm.paper_size()) side_margin.total_width = p.width / 10.0;
        }
        side_margin.show_page();
        break;
    }
    case IDD_WZ_PAPER_SIZE: {
        paper_size.saved_paper_name = app.paper_name;
        const std::string name = app.paper_name;
        int index = 0;
        fill_paper_list(name, paper_size.paper_list(), &index);
        // The two count differently: 1 in the format is portrait, which is 0 on the page; any
        // other value, such as 2, becomes 1, landscape.
        paper_size.orientation = app.label_setting.orientation == 1 ? 0 : 1;
        if (QComboBox* list = paper_size.paper_list()) {
            list->setCurrentIndex(index);
            paper_size.show_orientation();
            // Read back from the list, because a stored name the printer does not have ends at
            // entry 0: with A4 and A5 listed and B5 stored, A4 is shown and becomes the format's
            // paper name. An empty list leaves the name alone.
            if (list->count() > 0) app.paper_name = list->currentText().toStdString();
        }
        paper_size.show_wizard_paper_size();
        paper_size.update();
        break;
    }
    case IDD_WZ_FINISH: finish.fill_summary(); break;
    case IDD_WZ_LABEL_SIZE: {
        // With the box unchecked the size is worked out anew on each entry and its edits are
        // locked. With it checked the typed values stay and only the edits are unlocked.
        if (!label_size.size_check()) {
            double w = 0, h = 0;
            label_size.compute_label_size(&w, &h);
            label_size.label_width = float(w);
            label_size.label_height = float(h);
            label_size.show_page();
            wizardpage::enable(&label_size, CWizard_page_set_labelsize::IDC_WIDTH, false);
            wizardpage::enable(&label_size, CWizard_page_set_labelsize::IDC_HEIGHT, false);
        } else {
            wizardpage::enable(&label_size, CWizard_page_set_labelsize::IDC_WIDTH, true);
            wizardpage::enable(&label_size, CWizard_page_set_labelsize::IDC_HEIGHT, true);
        }
        // The gaps have a box of their own, so they can be typed while the label size is computed,
        // and the other way round.
        const bool gaps = label_size.gaps_check() != 0;
        wizardpage::enable(&label_size, CWizard_page_set_labelsize::IDC_GAP_H, gaps);
        wizardpage::enable(&label_size, CWizard_page_set_labelsize::IDC_GAP_V, gaps);
        break;
    }
    case IDD_WZ_SEQUENCE: sequence.select(app.start_corner, app.direction); break;
    case IDD_WZ_PAGE_MARGIN: page_margin.load_margins(); break;
    case IDD_WZ_ROWS_COLUMNS: rows_columns.load(app.rows, app.columns); break;
    case IDD_WZ_ROLL_LABEL_SIZE: {
        roll_label_size.saved_paper_name = app.paper_name;
        int index = 0;
        fill_paper_list(app.paper_name, roll_label_size.size_list(), &index);
        roll_label_size.orientation = app.label_setting.orientation == 1 ? 0 : 1;
        if (QComboBox* list = roll_label_size.size_list()) {
            list->setCurrentIndex(index);
            // Unlike on the paper size page, the name read back goes to the page and not to the
            // format.
            if (list->count() > 0) roll_label_size.paper_name = list->currentText().toStdString();
        }
        roll_label_size.show_orientation();
        roll_label_size.show_page();
        break;
    }
    default: break;
    }
    return 0;
}

} // namespace zelmark
