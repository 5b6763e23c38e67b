#pragma once
// What a label view and the window services around it (its canvas host, print host and save
// commands) ask of the window that holds the views. The main frame implements it; the application
// installs its main frame while both live. A view on its own (no application) finds none and asks
// nothing.
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace zelmark {

class CFontComboBox;
class CZelmarkView;
struct file_dialog_request;

// The state one update rule gives a command: enabled, and check 0 off, 1 on, 2 indeterminate.
struct command_state {
    std::uint32_t id = 0;
    bool enabled = true;
    int check = 0;
    bool has_check = false;
    void Enable(bool on = true) { enabled = on; }
    void SetCheck(int state = 1) {
        check = state;
        has_check = true;
    }
};

class CViewFrame {
public:
    virtual ~CViewFrame() = default;

    // The installed frame, or nullptr.
    static CViewFrame* current();

    // Installs a frame for the lifetime of the guard.
    class Scoped {
    public:
        explicit Scoped(CViewFrame* frame);
        ~Scoped();
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        CViewFrame* prev_;
    };

    // Commands: the update rules applied again, and a command run by its id (true when handled).
    virtual void update_command_ui() = 0;
    virtual bool on_command(std::uint32_t id) = 0;
    virtual void set_status_text(int pane, const std::string& text) = 0;
    // The quick-menu bar's font boxes as the canvas fills them.
    virtual CFontComboBox* font_face_box() = 0;
    virtual CFontComboBox* font_size_box() = 0;
    // The print preview in place of the labels, and whether one is open.
    virtual void begin_preview(QWidget* preview) = 0;
    virtual void end_preview(QWidget* preview) = 0;
    virtual bool preview_open() const = 0;
    virtual void set_preview_open(int open) = 0;
    // The open label views; a view goes away: its document closes when no other view shows it.
    virtual std::vector<CZelmarkView*> views() const = 0;
    virtual void view_closed(CZelmarkView* view) = 0;
    // Documents saved under a name, and the program's file dialog for the name.
    virtual void add_to_recent_files(const std::string& path) = 0;
    virtual bool run_file_dialog(file_dialog_request& request) = 0;
};

} // namespace zelmark
