#pragma once
// The data-source dialogs installed for the shell, and the node operations of the kind trees
// they made for the controllers and the document.
#include <QPointer>
#include <vector>

#include "zelmark/datasource_ui/DatabaseDialogServices.h"
#include "zelmark/services/CDataSourceService.h"
#include "zelmark/services/CDataTreeServices.h"

namespace zelmark {

class CDataTree;

class CDatasourceServices : public CDataSourceService, public CDataTreeServices {
public:
    // The dialogs it opens run `dialogs`' file dialog; the program sets the active document.
    explicit CDatasourceServices(CShellDialogs& dialogs) : dialog_services{dialogs, {}} {}

    // The tree of data-source kinds, translated, with "Database Setup" on its "Database" node.
    QWidget* create_data_tree() override;
    int run_database_setup(QWidget* parent) override;
    void retranslate_data_trees() override;
    void add_tree_item(int branch, const std::string& name) override { add_item(branch, name); }
    // CDialog_save_file.
    int ask_save_question(const std::string& text) override;

    // On every kind tree that is still there.
    void add_item(int branch, const std::string& name) override;
    void delete_item(int branch, const std::string& name) override;
    void select_item(int branch, const std::string& name) override;
    void set_items(int branch, const std::vector<std::string>& names) override;
    // The Database node as set_items fills it, then the given node with the same names.
    void set_all_items(int branch, const std::vector<std::string>& names) override;

    // What the database dialogs are handed.
    CDatabaseDialogServices dialog_services;

private:
    template <class F> void each_tree(F f);
    std::vector<QPointer<CDataTree>> trees_;
};

} // namespace zelmark
