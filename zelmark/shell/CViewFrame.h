#pragma once
// What a label view, its child frame and the window services around it (its canvas host, print
// host and save commands) ask of the window that holds the views. The main frame implements it;
// each child frame hands it to its view. A view on its own has none and asks nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "zelmark/services/CServices.h"

class QWidget;

namespace zelmark {

class CFontComboBox;
class CZelmarkDoc;
class CZelmarkView;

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
    // File New (the new-label wizard in `mode`), and the save question of a document whose last
    // window closes: false keeps it open.
    virtual void new_label(int mode) = 0;
    virtual bool can_close_document(CZelmarkDoc* doc) = 0;
    // A new component file in the tool box's component tree ("Create module"); empty when none was
    // made.
    virtual std::string create_component_file() = 0;
    // The program's services: the property sheet, the label setup, the file dialog.
    virtual const CServices& services() const = 0;
};

} // namespace zelmark
