#pragma once
// The data-source dialogs as the shell reaches them: the program gives the data-source module's in
// its services; without it the tool box's "Datasource" page is an empty tree.
#include <string>

class QWidget;

namespace zelmark {

class CDataSourceService {
public:
    virtual ~CDataSourceService() = default;
    // The tree of the tool box's "Datasource" page (owned by the caller); null for an empty tree.
    virtual QWidget* create_data_tree() { return nullptr; }
    // The Database set dialog on the active document's database set, which it replaces on OK;
    // IDOK (1) or IDCANCEL (2). Without the module nothing opens.
    virtual int run_database_setup(QWidget* parent) {
        (void)parent;
        return 2;
    }
    // Translates the kind trees again (the language changed).
    virtual void retranslate_data_trees() {}
    // A name under a branch of the kind trees (3 databases, 5 label objects), for the document.
    virtual void add_tree_item(int branch, const std::string& name) { (void)branch, (void)name; }
    // The save question of a modified label: 1 save, 4 do not save, 3 its Cancel button, 2 closed
    // otherwise; 0 when there is no such dialog (the shell then asks in a message box).
    virtual int ask_save_question(const std::string& text) {
        (void)text;
        return 0;
    }
};

} // namespace zelmark
