#pragma once
// The program's one application object: prepares the process (stale language file, the named
// lock, language), builds the main frame with the menus of its language, opens the label named on
// the command line or starts a new one, keeps the documents, the recent-file list and the default
// paper format, and undoes its preparations at exit.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ipc/NamedMutex.h"
#include "zelfeed/translation/CPreferences.h"
#include "zelfeed/translation/CUsePreferences.h"
#include "zelmark/model/CPaperFormat.h"
#include "zelmark/services/CDocumentServices.h"
#include "zelmark/services/CServices.h"
#include "zelmark/shell/CFrameApp.h"

#include <QStringList>

namespace zelmark {

class CChildFrame;
class CMainFrame;
class CShellServicesImpl;
class CZelmarkDoc;
class CZelmarkView;
struct file_dialog_request;

class CZelmarkApp : public CFrameApp {
public:
    static constexpr int kRecentFiles = 4;

    // `services`: the program's services, which outlive the application.
    explicit CZelmarkApp(const CServices& services);
    ~CZelmarkApp() override;
    CZelmarkApp(const CZelmarkApp&) = delete;
    CZelmarkApp& operator=(const CZelmarkApp&) = delete;

    bool InitApplication();
    // `arguments`: the program's arguments after its name.
    bool InitInstance(const QStringList& arguments);
    int ExitInstance();

    // Application commands; true when handled.
    bool OnCmdMsg(std::uint32_t id) override;
    void OnFileOpen();
    void OnAppAbout();
    void OnResetPassword();
    static std::string GetProgramFolder();
    // Installs the file type of `extension` for the desktop: a MIME type and a desktop entry in
    // the user's data folder (applications/, mime/packages/). The system never runs it at start.
    bool register_file_type(const std::string& extension, int icon_index, const std::string& description);

    // Documents and their frames.
    CZelmarkDoc* OpenDocumentFile(const std::string& path);
    // A new label from the default paper format.
    CZelmarkDoc* OnFileNewDocument();
    // File New: the new-label wizard in `mode`, then a new label when it ends with OK.
    void new_label(int mode) override;
    // A second window on the active document.
    void new_window() override;
    // The save question of a document that is about to close; false keeps it open.
    bool can_close_document(CZelmarkDoc* doc) override;
    // Called by a view when it goes away: closes its document when no other view shows it.
    void view_closed(CZelmarkView* view) override;
    const std::vector<std::unique_ptr<CZelmarkDoc>>& documents() const { return documents_; }

    // The program's file dialog, started in the folder last used (else the user's home); a chosen
    // file's folder becomes the folder last used.
    bool run_file_dialog(file_dialog_request& request) override;
    std::string last_folder() const;

    // The recent-file list, newest first.
    std::vector<std::string> recent_files() const override;
    void add_to_recent_files(const std::string& path) override;
    std::uint32_t language() const override { return m_nLanguage; }

    // Whether the command line names a label file (its last "." followed by text holding "sav").
    static bool names_label_file(const std::string& command_line);

    CMainFrame* main_frame() const { return main_frame_.get(); }
    const CServices& services() const { return services_; }
    CZelmarkView* active_view() const;

    CPaperFormat m_paperFormat;
    zelfeed::CUsePreferences m_usePreferences;
    zelfeed::CPreferences m_preferences;
    std::unique_ptr<platform::ipc::NamedMutex> m_hMutex;
    std::uint32_t m_nLanguage = 0;
    // The label on the command line (empty when none) and whether the start-up wizard ran.
    std::string command_line_file;
    bool wizard_ran = false;

private:
    CChildFrame* create_frame(CZelmarkDoc* doc);

    CServices services_;
    std::unique_ptr<CShellServicesImpl> shell_services_;
    std::unique_ptr<CCanvasServices> canvas_services_;
    std::unique_ptr<CBarcodeServices> barcode_services_;
    // What every document is made with.
    std::unique_ptr<CDocumentServices> document_services_;
    std::vector<std::unique_ptr<CZelmarkDoc>> documents_;
    std::unique_ptr<CMainFrame> main_frame_;
};

} // namespace zelmark
