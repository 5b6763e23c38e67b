/*
 * Lets the user start from a blank label or from an existing label file. Choosing blank resets the
 * application's format and allows going on at once; choosing existing blocks Finish and Next until
 * browsing has read a file into that format. The choice and the file title then decide what is
 * painted, and storing carries the title, paper size and orientation of the file's printer
 * settings into the application's format. The next page is the printer page in either case.
 */
#include "zelmark/label_setup/CWizard_page_select_label.h"
#include "zelfeed/translation/CLanguage.h"

#include <QPainter>
#include <QRadioButton>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "platform/archive/Archive.h"
#include "platform/gdi/CDC.h"
#include "platform/paths/RegularFile.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/label_setup/CWizardHost.h"
#include "zelmark/label_setup/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace {

// Painted over the thumbnail and preview areas to erase them.
constexpr platform::COLORREF kDialogColour = platform::RGB(215, 232, 252);

} // namespace

CWizard_page_select_label::CWizard_page_select_label(CWizardHost* wizard)
    : CWizardDlgBase(IDD_WZ_SELECT_LABEL, wizard) {}

CWizard_page_select_label::~CWizard_page_select_label() { thumbnail.free_buffers(); }

bool CWizard_page_select_label::OnInitDialog() {
    CWizardDlgBase::OnInitDialog();
    browse = CMyButton::SubclassDlgItem(IDC_BROWSE, this);
    auto* blank = platform::resources::control<QRadioButton>(this, IDC_BLANK);
    auto* existing = platform::resources::control<QRadioButton>(this, IDC_EXISTING);
    if (blank)
        QObject::connect(blank, &QRadioButton::clicked, this, [this] { CGlobal::guard(0x620, [&] { on_blank(); }); });
    if (existing)
        QObject::connect(existing, &QRadioButton::clicked, this,
                         [this] { CGlobal::guard(0x621, [&] { on_existing(); }); });
    if (browse)
        QObject::connect(browse, &QPushButton::clicked, this, [this] { CGlobal::guard(0x622, [&] { on_browse(); }); });
    // Setting a radio button in code emits no clicked signal, so showing the initial choice does
    // not run on_blank and reset the application's format.
    update_controls();
    if (choice == 0 && browse) browse->setEnabled(false);
    take_preview_rect();
    return true;
}

void CWizard_page_select_label::read_controls() {
    if (auto* existing = platform::resources::control<QRadioButton>(this, IDC_EXISTING))
        choice = existing->isChecked() ? 1 : 0;
}

// Checking one button is enough, since Qt unchecks the other radio button of the same parent. Any
// choice other than 1 shows as blank.
void CWizard_page_select_label::update_controls() {
    if (auto* b = platform::resources::control<QRadioButton>(this, choice == 1 ? IDC_EXISTING : IDC_BLANK))
        b->setChecked(true);
}

int CWizard_page_select_label::get_choice(int* out) const {
    *out = choice == 1 ? 1 : 0;
    return 0;
}

// Undoes what a loaded file left behind: its image, its label setting and its printer, which goes
// back to the default one. Clearing the title also makes the next paint erase the thumbnail. A
// blank label needs no file, so both buttons are enabled straight away.
void CWizard_page_select_label::on_blank() {
    read_controls();
    CPaperFormat& app = app_format();
    app.label_image.reset();
    app.label_setting.reset();
    app.printer.SelectDefaultPrinter();
    if (choice == 0 && browse) browse->setEnabled(false);
    m_wizard->enable_button(CWzdDlg::IDC_FINISH, true);
    m_wizard->enable_button(CWzdDlg::IDC_NEXT, true);
    file_title.clear();
    file_printer.clear();
    loaded = 0;
    update();
    update_controls();
}

void CWizard_page_select_label::on_existing() {
    read_controls();
    if (choice == 1 && browse) browse->setEnabled(true);
    m_wizard->enable_button(CWzdDlg::IDC_FINISH, false);
    m_wizard->enable_button(CWzdDlg::IDC_NEXT, false);
    update_controls();
}

// Returns false when the file cannot be read; damaged contents may instead throw out of the
// archive, so callers must handle both.
bool CWizard_page_select_label::read_label_file(const std::string& path) {
    // Only a regular file: a device or pipe is never read (nor a pipe waited for).
    std::string bytes, why;
    if (platform::files::read_regular(path, UINT64_MAX, bytes, why) != platform::files::ReadResult::ok) return false;
    // Read into a format of its own: a damaged file leaves the application's format whole.
    CPaperFormat read;
    // It starts on the application's printer, as the application's format would.
    read.printer = app_format().printer;
    platform::CArchive ar(std::move(bytes), "sav");
    std::uint32_t version = 0;
    // The version stands ahead of the format's data and must be consumed before Serialize, which
    // would otherwise start at the wrong position.
    ar >> version;
    read.Serialize(ar);
    CPaperFormat& app = app_format();
    // Reached only when Serialize returned without throwing. The copies that follow must stay
    // after this assignment: they make the label setting and these printer fields match the file,
    // whatever the assignment itself carries over.
    app = read;
    app.label_setting = read.label_setting;
    app.printer.devmode = read.printer.devmode;
    app.printer.devmode_size = read.printer.devmode_size;
    app.printer.identical_copies = read.printer.identical_copies;
    app.printer.serialized_count = read.printer.serialized_count;
    return true;
}

// Both buttons go off first and come back on only in the last lines, so a cancelled dialog, a
// refused file or an exception leaves them off until a later browse succeeds or blank is chosen.
void CWizard_page_select_label::on_browse() {
    m_wizard->enable_button(CWzdDlg::IDC_FINISH, false);
    m_wizard->enable_button(CWzdDlg::IDC_NEXT, false);
    file_dialog_request request;
    request.open = true;
    request.preview = true;
    request.filter = "sav file (*.sav)|*.sav|all file (*.*)|*.*||";
    // Calling an empty std::function throws, so a wizard without a file dialog is treated like a
    // cancel.
    if (!m_wizard->choose_file || !m_wizard->choose_file(request)) return;
    const std::filesystem::path chosen(request.path);
    // The dialog's "all file" filter lets other files through, so the extension is tested again
    // here. The comparison is case-sensitive: "box.SAV" is refused.
    if (chosen.extension().string() != ".sav") {
        platform::message_box(zelfeed::CLanguage::TranslateTab_s(" 必须为sav文件! "));
        return;
    }
    file_path = request.path;
    const std::string name = chosen.filename().string();
    // The title ends at the first dot, not the last: "box.v2.sav" gives "box".
    file_title = name.substr(0, name.find('.'));
    std::string why;
    // Opened only to get a reason that can be shown to the user, since read_label_file reports no
    // more than success or failure.
    const int fd = platform::files::open_regular(file_path, why);
    if (fd < 0) {
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("不能打开文件") + "\n" +
                              zelfeed::CLanguage::TranslateTab_s(why));
        return;
    }
    ::close(fd);
    bool ok = false;
    // Catching everything brings a thrown error and a plain false to the same cleanup below.
    try {
        ok = read_label_file(file_path);
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        thumbnail.free_buffers();
        loaded = 0;
        file_title.clear();
        wizardpage::show(this, IDC_PREVIEW, false);
        update();
        // Thrown after the page is back in its empty state; it leaves through the guard around the
        // click handler.
        throw platform::CArchiveException(platform::CArchiveException::badIndex, "sav");
    }
    CPaperFormat& app = app_format();
    app.label_image.reset();
    loaded = 1;
    file_printer = app.printer.printer_name;
    thumbnail.free_buffers();
    thumbnail.load_file(file_path);
    update();
    m_wizard->enable_button(CWzdDlg::IDC_FINISH, true);
    m_wizard->enable_button(CWzdDlg::IDC_NEXT, true);
}

// Works on the application's format, not on the argument. Without a printer name only the title is
// stored. The paper size changes only when the lookup returns 0, while the orientation is taken
// from any non-empty DEVMODE: portrait gives 1, anything else 2.
int CWizard_page_select_label::store(CPaperFormat&) {
    CPaperFormat& app = app_format();
    app.label_setting.text = file_title;
    if (app.printer.printer_name.empty()) return 0;
    if (!app.printer.devmode.empty()) {
        int w = 0, h = 0;
        std::string name;
        if (CGlobal::get_printer_papers(app.printer.devmode, app.printer.devmode.paper_size(), app.printer.printer_name,
                                        app.printer.port, w, h, name) == 0) {
            app.paper_width = w;
            app.paper_height = h;
        }
        app.label_setting.orientation = app.printer.devmode.orientation() == platform::DMORIENT_PORTRAIT ? 1 : 2;
    }
    return 0;
}

int CWizard_page_select_label::leave_page(CWizardDlgBase* from, CWizardDlgBase** out) {
    CWizardDlgBase* next = m_wizard->page(CWizardHost::Page::select_printer);
    // Links the printer page back to the page being left, so that Back returns there.
    next->set_previous_page(from);
    *out = next;
    return 0;
}

// Replaces the base's paint, so no layout preview is drawn here. The thumbnail square hangs 5
// units below the preview rectangle: with its bottom at 100, the square starts at 105. The preview
// caption is visible only together with a thumbnail.
std::uint32_t CWizard_page_select_label::paint_page(platform::CDC* dc) {
    const platform::CRect square(preview_rect.left, preview_rect.bottom + 5, preview_rect.left + kThumbnail,
                                 preview_rect.bottom + 5 + kThumbnail);
    if (choice == 1 && !file_title.empty()) {
        thumbnail.draw(dc, square);
        wizardpage::show(this, IDC_PREVIEW, true);
    } else {
        wizardpage::show(this, IDC_PREVIEW, false);
        dc->FillSolidRect(square, kDialogColour);
        dc->FillSolidRect(preview_rect, kDialogColour);
    }
    return 0;
}

} // namespace zelmark
