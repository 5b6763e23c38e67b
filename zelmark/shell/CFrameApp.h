#pragma once
// What the main frame asks of the application: its commands, new labels and windows, the
// recent-file list, the documents' save questions and closing, the program's file dialog and the
// language of the menus. The application implements it and hands it to the frame it builds.
#include <cstdint>
#include <string>
#include <vector>

namespace zelmark {

class CZelmarkDoc;
class CZelmarkView;
struct file_dialog_request;

class CFrameApp {
public:
    virtual ~CFrameApp() = default;
    // An application command; true when handled.
    virtual bool OnCmdMsg(std::uint32_t id) = 0;
    // File New: the new-label wizard in `mode`, then a new label when it ends with OK.
    virtual void new_label(int mode) = 0;
    // A second window on the active document.
    virtual void new_window() = 0;
    // The recent-file list, newest first.
    virtual std::vector<std::string> recent_files() const = 0;
    virtual void add_to_recent_files(const std::string& path) = 0;
    // The save question of a document that is about to close; false keeps it open.
    virtual bool can_close_document(CZelmarkDoc* doc) = 0;
    // A view goes away: its document closes when no other view shows it.
    virtual void view_closed(CZelmarkView* view) = 0;
    virtual bool run_file_dialog(file_dialog_request& request) = 0;
    // The language of the menus (0x804 Chinese).
    virtual std::uint32_t language() const = 0;
};

} // namespace zelmark
