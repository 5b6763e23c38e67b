/*
 * Runs the process-wide side of the program, from preparing language and services to opening,
 * tracking and closing labels. InitApplication has to come before InitInstance, because it builds
 * the document services that each new CZelmarkDoc is made with, and the main frame has to exist
 * before a document can be made. The application owns the documents in documents_, while frames
 * and views point at them without owning them; a document leaves the list when the last view
 * showing it closes. CShellServicesImpl leads the document model's requests back to the
 * application, the main frame and the dialogs. The recent files and the last folder live in
 * QSettings and are read again at each use, so no copy in memory can go stale.
 */
#include "zelmark/shell/CZelmarkApp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QPalette>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "platform/errors/ErrorCode.h"
#include "platform/paths/Paths.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/profile/Profile.h"
#include "platform/ui/KeyboardMenu.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/canvas/CCanvasDocumentServices.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/resources/ZelmarkResources.h"
#include "zelmark/services/CDataSourceService.h"
#include "zelmark/services/CShellDialogs.h"
#include "zelmark/services/CShellServices.h"
#include "zelmark/shell/CChildFrame.h"
#include "zelmark/shell/CMainFrame.h"
#include "zelmark/shell/CZelmarkView.h"
#include "zelmark/shell/ProgramFolder.h"
#include "zelmark/shell/ShellStyle.h"
#include "zelmark/shell/resource.h"
#include "zelmark/widgets/ShellHelpers.h"

namespace zelmark {

namespace {

constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
constexpr const char* kAppEdition = "Standard";

using shell_detail::translate;

// The error_code overload does not throw when the removal fails, and a file that is not there is
// no error, so this can run both at start and at exit.
void delete_stale_language_file() {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(CZelmarkApp::GetProgramFolder()) / "English.lng", ec);
}

// Each call makes a fresh QSettings on the same store. QSettings objects of one process share
// their unsaved changes, so a value written through one is seen at once through the next.
QSettings recent_settings() { return QSettings(QString::fromUtf8(kRegistryKey), QStringLiteral("Zelmark")); }

} // namespace

// The shell's side of the document model: the default paper format, the active document and
// the save question.
class CShellServicesImpl : public CShellServices {
public:
    CShellServicesImpl(CZelmarkApp& app, CDataSourceService& data_sources) : app_(app), data_sources_(data_sources) {}

    CPaperFormat& default_paper_format() override { return app_.m_paperFormat; }
    CZelmarkDoc* active_document() override {
        CZelmarkView* view = app_.active_view();
        return view ? view->GetDocument() : nullptr;
    }
    bool active_frame_is_child() override { return app_.active_view() != nullptr; }
    void update_frame_titles(CZelmarkDoc& doc) override {
        // The main frame is null until InitInstance has made it and again while it is being
        // destroyed, so the calls that go through it do nothing at those times.
        if (CMainFrame* frame = app_.main_frame()) frame->update_frame_titles(doc);
    }
    void disable_document_combos() override {
        if (CMainFrame* frame = app_.main_frame()) frame->disable_font_boxes();
    }
    bool has_side_bar() override { return app_.main_frame() != nullptr; }
    void show_side_bar(bool show) override {
        if (CMainFrame* frame = app_.main_frame()) frame->show_side_bar(show);
    }
    void add_data_tree_item(int branch, const std::string& name) override { data_sources_.add_tree_item(branch, name); }
    int ask_save_question(const std::string& text) override {
        // The data source service may answer first; any nonzero answer is taken as it is and no
        // box appears. Zero means it leaves the question to the user.
        if (int answer = data_sources_.ask_save_question(text)) return answer;
        // The answer codes are the document's, not the message box's: Yes is 1, Cancel is 3, No is
        // 4 and anything else, such as a box that could not ask, is 2.
        switch (platform::message_box(text, "Zelmark", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION)) {
        case platform::IDYES: return 1;
        case platform::IDNO: return 4;
        case platform::IDCANCEL: return 3;
        default: return 2;
        }
    }
    // Both results are written only when the dialog ends with a choice; on a cancel they keep what
    // they held. The title is the file name without its folder and last extension, so
    // "/labels/box.v2.sav" gives "box.v2".
    bool choose_save_path(const std::string& file_name, std::string* path, std::string* title) override {
        file_dialog_request r;
        r.open = false;
        r.default_extension = "sav";
        r.initial_name = file_name;
        r.filter = "sav file (*.sav)|*.sav|all file (*.*)|*.*||";
        r.title = translate("Save as");
        if (!app_.run_file_dialog(r)) return false;
        *path = r.path;
        *title = std::filesystem::path(r.path).stem().string();
        return true;
    }

private:
    // Both are borrowed: the application owns this object, and the data source service belongs to
    // the program's services, which outlive the application.
    CZelmarkApp& app_;
    CDataSourceService& data_sources_;
};

CZelmarkApp::CZelmarkApp(const CServices& services) : services_(services) {}

CZelmarkApp::~CZelmarkApp() {
    // The frame goes first because its views point at documents. reset() clears the pointer before
    // it deletes the frame, so a view_closed call arriving meanwhile returns early and the
    // documents stay whole until the clear below.
    main_frame_.reset();
    documents_.clear();
}

std::string CZelmarkApp::GetProgramFolder() { return program_folder(); }

bool CZelmarkApp::InitApplication() {
    ShellStyle::install();
    delete_stale_language_file();
    zelfeed::CCtrlDatasource_SQLite::remove_left_work_files();
    // The named lock only exists: a second instance is not refused.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    m_hMutex = std::make_unique<platform::ipc::NamedMutex>(
        QDir(runtime.isEmpty() ? QDir::tempPath() : runtime).filePath("TESMIRO.lock").toStdString());

    // The services every document is made with.
    shell_services_ = std::make_unique<CShellServicesImpl>(*this, *services_.data_sources);
    // The canvas, barcode and shell services have to exist before CDocumentServices is built from
    // them below. The members are declared in the same order, so the bundle is destroyed before
    // what it was built from.
    canvas_services_ = std::make_unique<CCanvasDocumentServices>();
    barcode_services_ = std::make_unique<CBarcodeControllerServices>();
    document_services_ = std::make_unique<CDocumentServices>(
        CDocumentServices{*shell_services_, *canvas_services_, *barcode_services_, *services_.data_trees});

    // The language is the "Language" value under "Main" in the program's ini file, or the user's
    // default language when there is none. m_nLanguage, which later picks the menus, is what
    // CLanguage::Initialize returns, not this stored value.
    const std::string ini = platform::paths::program_ini().string();
    zelfeed::CUsePreferences::m_wLanguageID = static_cast<std::uint16_t>(
        platform::profile::GetPrivateProfileInt("Main", "Language", zelfeed::GetUserDefaultLangID(), ini));
    m_preferences.SetLanguage(&m_usePreferences);
    m_nLanguage = zelfeed::CLanguage::Initialize(&zelmark_resources(), ID_LANGUAGE_FIRST);
    return true;
}

// The test is on the joined arguments, not on one path, and is case-sensitive. "box.sav" counts,
// since "sav" follows the last dot; "sav.txt" does not, nor does "box.sav list.txt", whose last
// dot belongs to "txt".
bool CZelmarkApp::names_label_file(const std::string& command_line) {
    const std::size_t dot = command_line.rfind('.');
    return dot != std::string::npos && command_line.find("sav", dot + 1) != std::string::npos;
}

// The result needs both the guard's success and the last line of the lambda: when LoadFrame fails,
// the lambda returns early with ok still false.
bool CZelmarkApp::InitInstance(const QStringList& arguments) {
    bool ok = false;
    const bool completed = CGlobal::guard(0x2C1, [&] {
        // The wizard and the first label both work from m_paperFormat, so it gets its printer
        // before either of them starts.
        m_paperFormat.printer.SelectDefaultPrinter();
        // Dialogs: light blue background with black text.
        QPalette dialogs = QApplication::palette();
        dialogs.setColor(QPalette::Window, QColor(215, 232, 252));
        dialogs.setColor(QPalette::WindowText, Qt::black);
        // The class name limits the palette to QDialog and the classes derived from it; other
        // widgets keep the application's palette.
        QApplication::setPalette(dialogs, "QDialog");
        platform::open_context_menus_on_shift_f10();
        main_frame_ = std::make_unique<CMainFrame>(*this, services_);
        if (!main_frame_->LoadFrame()) return;
        // Menus by language: Chinese only with a language file of language 0x804.
        main_frame_->choose_menus(m_nLanguage == 0x804);

        const std::string command_line = arguments.join(' ').toStdString();
        // Starts at 1, so the toolbox command is sent only when the wizard itself sets it to zero.
        int wizard_completed = 1;
        bool make_new = true;
        if (!names_label_file(command_line)) {
            wizard_ran = true;
            if (services_.dialogs->run_new_label_wizard(1, m_paperFormat, &wizard_completed) != platform::IDOK)
                make_new = false;
            if (!wizard_completed) main_frame_->OnCmdMsg(ID_VIEW_TOOLBOX);
        }
        // An argument decides over the wizard: the result kept in make_new matters only when there
        // are no arguments, where a cancelled wizard leaves the program without a label.
        if (!arguments.isEmpty()) {
            // A label that cannot be opened has said why; the program goes on with a new label.
            command_line_file = arguments.front().toStdString();
            if (!OpenDocumentFile(command_line_file)) OnFileNewDocument();
        } else if (make_new) {
            OnFileNewDocument();
        }
        // The window is shown after the first label has its view, so that view can be fitted as it
        // first appears.
        main_frame_->showMaximized();
        main_frame_->setAcceptDrops(true);
        const bool chinese = m_nLanguage == 0x804;
        m_paperFormat.label_setting.set_product_strings(std::string(chinese ? "Chinese " : "English ") + kAppEdition,
                                                        "20", "150", "20");
        ok = true;
    });
    return completed && ok;
}

// Releases what the application holds itself: the lock, the image buffers and the printer settings
// of the default paper format. The documents and the main frame stay until the destructor.
int CZelmarkApp::ExitInstance() {
    if (m_hMutex) m_hMutex->unlock();
    m_paperFormat.label_image.free_buffers();
    m_paperFormat.printer.FreeDevMode();
    delete_stale_language_file();
    return 0;
}

bool CZelmarkApp::OnCmdMsg(std::uint32_t id) {
    switch (id) {
    case ID_APP_ABOUT: OnAppAbout(); return true;
    case ID_FILE_OPEN: OnFileOpen(); return true;
    case ID_APP_EXIT:
        if (main_frame_) main_frame_->close();
        return true;
    case ID_RESET_PASSWORD: OnResetPassword(); return true;
    case ID_FILE_NEW: OnFileNewDocument(); return true;
    default: break;
    }
    // The recent-file commands are kRecentFiles consecutive ids, and the offset is the index into
    // the list. With two files stored, the third id is still reported as handled but opens
    // nothing.
    if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFiles) {
        const auto files = recent_files();
        const std::size_t i = id - ID_FILE_MRU_FILE1;
        if (i < files.size()) OpenDocumentFile(files[i]);
        return true;
    }
    return false;
}

void CZelmarkApp::OnFileOpen() {
    file_dialog_request r;
    r.open = true;
    r.preview = true;
    r.filter = "sav file (*.sav)|*.sav|all file (*.*)|*.*||";
    if (!run_file_dialog(r)) return;
    const std::string ext = std::filesystem::path(r.path).extension().string();
    // The comparison is exact, so "box.SAV" gets the message as well. The dialog's "all file"
    // filter lets other names through, which is why the check is here. run_file_dialog has
    // remembered the folder by now, even if the file is refused.
    if (ext != ".sav") {
        platform::message_box(translate("Label format is not correct,must save as 'sav' file!"));
        return;
    }
    OpenDocumentFile(r.path);
}

void CZelmarkApp::OnAppAbout() {
    if (main_frame_) main_frame_->show_about_box();
}

void CZelmarkApp::OnResetPassword() { services_.dialogs->run_password_wizard(); }

CChildFrame* CZelmarkApp::create_frame(CZelmarkDoc* doc) {
    auto* view = new CZelmarkView(doc);
    auto* frame = new CChildFrame(view, *main_frame_);
    main_frame_->add_child_frame(frame);
    // Comes after the view has been put in its frame and the frame in the main window, because
    // this step shows the rulers through the parent frame and works with the view's size.
    view->OnInitialUpdate();
    return frame;
}

CZelmarkDoc* CZelmarkApp::OnFileNewDocument() {
    if (!main_frame_) return nullptr;
    auto doc = std::make_unique<CZelmarkDoc>(*document_services_);
    // A document that fails to start is freed here by its unique_ptr and was never listed. One
    // that succeeds is listed before its frame is made, because view_closed finds documents
    // through that list.
    if (!doc->OnNewDocument()) return nullptr;
    CZelmarkDoc* raw = doc.get();
    documents_.push_back(std::move(doc));
    create_frame(raw);
    main_frame_->on_document_count_changed();
    return raw;
}

CZelmarkDoc* CZelmarkApp::OpenDocumentFile(const std::string& path) {
    if (!main_frame_) return nullptr;
    std::error_code ec;
    // The path is made absolute and freed of "." and ".." so that one file has one spelling:
    // "./a/../box.sav" in /home/x becomes "/home/x/box.sav". This works on the text alone and does
    // not resolve symbolic links.
    const std::string full = std::filesystem::absolute(path, ec).lexically_normal().string();
    for (auto& d : documents_) {
        // A file that is already open is brought to the front instead of being loaded twice.
        // Documents with an empty path are skipped, as they stand for no file yet.
        if (!d->path.empty() && d->path == full) {
            main_frame_->activate_document(d.get());
            return d.get();
        }
    }
    auto doc = std::make_unique<CZelmarkDoc>(*document_services_);
    if (!doc->OnOpenDocument(full)) return nullptr;
    CZelmarkDoc* raw = doc.get();
    documents_.push_back(std::move(doc));
    create_frame(raw);
    // A damaged label that opened with what could be read is not that file: no recent entry.
    if (!raw->load_failed()) add_to_recent_files(full);
    main_frame_->on_document_count_changed();
    return raw;
}

void CZelmarkApp::new_label(int mode) {
    // The wizard chooses among the printers as they are now.
    platform::printer_backend().refresh_printers();
    m_paperFormat.printer.SelectDefaultPrinter();
    int completed = 0;
    // The wizard edits the default paper format itself, which a new label then starts from. Its
    // completed flag is not used here, unlike at start-up.
    if (services_.dialogs->run_new_label_wizard(mode, m_paperFormat, &completed) == platform::IDOK) OnFileNewDocument();
}

void CZelmarkApp::new_window() {
    CZelmarkView* view = active_view();
    if (!view || !view->GetDocument()) return;
    // The new frame shares the document, so the number of documents stays the same and the main
    // frame is not told of a change.
    create_frame(view->GetDocument());
}

// With two windows on one label, closing the first counts two views and goes ahead without a
// question; closing the second counts one and asks through SaveModified.
bool CZelmarkApp::can_close_document(CZelmarkDoc* doc) {
    int views = 0;
    for (CZelmarkView* v : main_frame_ ? main_frame_->views() : std::vector<CZelmarkView*>())
        if (v->GetDocument() == doc) ++views;
    // Only the last window of a document asks.
    if (views > 1) return true;
    return doc->SaveModified();
}

void CZelmarkApp::view_closed(CZelmarkView* view) {
    CZelmarkDoc* doc = view->GetDocument();
    if (!doc || !main_frame_) return;
    for (CZelmarkView* v : main_frame_->views())
        if (v != view && v->GetDocument() == doc) return;
    // The closing view is left out of the search above because the frame may still list it. The
    // document is moved out of documents_ before OnCloseDocument, so the list no longer holds it
    // while it closes. It is destroyed when this method returns, and the view must not use its
    // document pointer after that.
    auto it = std::find_if(documents_.begin(), documents_.end(), [&](auto& d) { return d.get() == doc; });
    if (it == documents_.end()) return;
    std::unique_ptr<CZelmarkDoc> closing = std::move(*it);
    documents_.erase(it);
    closing->OnCloseDocument();
    main_frame_->on_document_count_changed();
}

CZelmarkView* CZelmarkApp::active_view() const { return main_frame_ ? main_frame_->active_view() : nullptr; }

bool CZelmarkApp::run_file_dialog(file_dialog_request& request) {
    // Replaces any folder the caller put in the request. The chosen folder is stored only after a
    // completed dialog, so a cancel changes nothing.
    request.initial_folder = last_folder();
    if (!services_.dialogs->run_file_dialog(request)) return false;
    const std::filesystem::path folder = std::filesystem::path(request.path).parent_path();
    if (!folder.empty()) recent_settings().setValue("Settings/LastFolder", QString::fromStdString(folder.string()));
    return true;
}

std::string CZelmarkApp::last_folder() const {
    const std::string folder = recent_settings().value("Settings/LastFolder").toString().toStdString();
    std::error_code ec;
    // A stored folder that has since been removed or unmounted is passed over, and the home folder
    // is used instead.
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) return folder;
    return QDir::homePath().toStdString();
}

std::vector<std::string> CZelmarkApp::recent_files() const {
    QSettings s = recent_settings();
    std::vector<std::string> out;
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString f = s.value(QString("Recent File List/File%1").arg(i)).toString();
        // Empty slots are skipped, so the result has no gaps: entries under File1 and File3 come
        // back as indices 0 and 1.
        if (!f.isEmpty()) out.push_back(f.toStdString());
    }
    return out;
}

void CZelmarkApp::add_to_recent_files(const std::string& path) {
    std::vector<std::string> files = recent_files();
    // Removing the path first makes a reopened file move up rather than appear twice. With a, b,
    // c, d stored, adding c gives c, a, b, d; adding e gives e, a, b, c and drops d.
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    if (files.size() > kRecentFiles) files.resize(kRecentFiles);
    QSettings s = recent_settings();
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString key = QString("Recent File List/File%1").arg(i);
        if (static_cast<std::size_t>(i) <= files.size()) s.setValue(key, QString::fromStdString(files[i - 1]));
        else s.remove(key);
    }
    if (main_frame_) main_frame_->update_recent_files();
}

bool CZelmarkApp::register_file_type(const std::string& extension, int icon_index, const std::string& description) {
    (void)icon_index;
    const std::string bare = extension.empty() || extension[0] != '.' ? extension : extension.substr(1);
    // The bare extension goes unescaped into a file name, a MIME type and a glob pattern, so only
    // lower-case letters and digits are let through. ".sav" becomes "sav" and the type
    // "application/x-tesmiro-sav"; an empty or other extension returns false before anything is
    // written.
    if (bare.empty() || bare.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos)
        return false;
    const std::string mime = "application/x-tesmiro-" + bare;
    const std::filesystem::path data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    std::error_code ec;
    // The error code is not looked at: if a folder cannot be made, the stream below fails to open
    // and the result is false.
    std::filesystem::create_directories(data / "mime" / "packages", ec);
    std::filesystem::create_directories(data / "applications", ec);
    // Goes through the text once, character by character, so the "&" of an entity it has just
    // written is not escaped again.
    auto escape = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
        return out;
    };
    std::ofstream xml(data / "mime" / "packages" / ("zelmark-" + bare + ".xml"), std::ios::trunc);
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        << "  <mime-type type=\"" << mime << "\">\n"
        << "    <comment>" << escape(description) << "</comment>\n"
        << "    <glob pattern=\"*." << bare << "\"/>\n"
        << "  </mime-type>\n</mime-info>\n";
    std::ofstream desktop(data / "applications" / "zelmark.desktop", std::ios::trunc);
    std::string program = QCoreApplication::applicationFilePath().toStdString();
    // Desktop entry Exec fields quote with double quotes and escape ", `, $ and \ inside them.
    std::string quoted = "\"";
    for (char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += "\\\\";
        quoted += c;
    }
    quoted += "\"";
    desktop << "[Desktop Entry]\nType=Application\nName=Zelmark\nComment=" << description << "\nExec=" << quoted
            << " %f\nMimeType=" << mime << ";\nTerminal=false\nCategories=Office;\n";
    return xml.good() && desktop.good();
}

} // namespace zelmark
