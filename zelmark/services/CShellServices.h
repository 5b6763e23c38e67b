#pragma once
// What the document asks of the application, its main frame, its dialogs and its side-bar data
// tree. The shell implements it; without a shell the defaults below run the document headless:
// a default paper format built on the current printer, no side bar, no dialogs (a question is
// answered "do not save", a save-file dialog is cancelled).
#include <memory>
#include <string>

namespace zelmark {

class CPaperFormat;
class CZelmarkDoc;

class CShellServices {
public:
    CShellServices();
    virtual ~CShellServices();

    // The application's default paper format, which every new document copies.
    virtual CPaperFormat& default_paper_format();
    // The document of the active frame; null when there is none.
    virtual CZelmarkDoc* active_document() { return nullptr; }
    // Whether the active frame is a child frame of a document.
    virtual bool active_frame_is_child() { return true; }

    // The main frame's side bar, and its two document combo boxes (cleared and disabled).
    virtual bool has_side_bar() { return false; }
    virtual void show_side_bar(bool show) { (void)show; }
    virtual void disable_document_combos() {}
    // The frame titles of a document after its title changed.
    virtual void update_frame_titles(CZelmarkDoc& doc) { (void)doc; }
    // Adds a name under a branch of the side-bar data tree (3 databases, 5 label objects).
    virtual void add_data_tree_item(int branch, const std::string& name) { (void)branch, (void)name; }

    // The save question: 1 save, 4 do not save, 3 the Cancel button, 2 closed otherwise.
    virtual int ask_save_question(const std::string& text) {
        (void)text;
        return 4;
    }
    // The save-file dialog for a new label ("sav", overwrite prompt) with `file_name` proposed:
    // false when cancelled; else the chosen path and its file title.
    virtual bool choose_save_path(const std::string& file_name, std::string* path, std::string* title) {
        (void)file_name, (void)path, (void)title;
        return false;
    }

private:
    std::unique_ptr<CPaperFormat> default_format_;
};

} // namespace zelmark
