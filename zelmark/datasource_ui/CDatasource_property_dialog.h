#pragma once
// The "Database set" dialog: edits a working copy of the active document's database set through
// a tree of databases, tables and fields and a tab sheet of nine pages; OK writes the copy back
// as one undo step, Cancel drops it.
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/CDatasource_property_page_SQL.h"
#include "zelmark/datasource_ui/CDatasource_property_page_browse.h"
#include "zelmark/datasource_ui/CDatasource_property_page_join.h"
#include "zelmark/datasource_ui/CDatasource_property_page_mult_database_join.h"
#include "zelmark/datasource_ui/CDatasource_property_page_option.h"
#include "zelmark/datasource_ui/CDatasource_property_page_search.h"
#include "zelmark/datasource_ui/CDatasource_property_page_sort.h"
#include "zelmark/datasource_ui/CDatasource_property_page_state.h"
#include "zelmark/datasource_ui/CDatasource_property_page_table.h"

class QTreeWidgetItem;

namespace zelfeed {
class CEachDataBase_Base;
}

namespace zelmark {

class CCommand;
class CDatasource_TabSheet;
class CDatasource_tree_ctrl;
class CMyButton;
class CZelmarkDoc;
struct CDatabaseDialogServices;

class CDatasource_property_dialog : public QDialog, public CDatabaseSetHost {
public:
    enum { IDD = 257, IDC_TREE = 1263, IDC_ADD = 1264, IDC_DELETE = 1265, IDC_TAB = 1282 };
    // Thrown when OK finds no database to take the Sort or SQL page into.
    static constexpr std::uint32_t kNoSortDatabase = 0xE40001E4u;
    static constexpr std::uint32_t kNoSqlDatabase = 0xE40001E5u;
    static constexpr std::uint32_t kNotOdbc = 0xE40001E6u;
    static constexpr std::uint32_t kNoSnapshot = 0xE80003B1u;

    // `services` gives the active document and the file dialog.
    explicit CDatasource_property_dialog(const CDatabaseDialogServices& services, QWidget* parent = nullptr);
    ~CDatasource_property_dialog() override;

    // OnInitDialog, then the modal run: IDOK or IDCANCEL.
    int DoModal();
    bool OnInitDialog();
    void OnOK();
    void OnCancel();

    void on_add();
    void on_delete();
    // Deletes a node; the tree selects a neighbour, or the parent without running the selection
    // handling.
    void delete_node(QTreeWidgetItem* node);
    void on_tab_selchange();

    // Builds the tree from the working copy; *empty is 1 when the set holds no database.
    void fill_tree(int* empty);
    void add_database_node(zelfeed::CEachDataBase_Base* database) override;
    // The main window's active frame's document, or null.
    CZelmarkDoc* get_active_document() const;
    // A copy of the document's set as the before (flag 0) or after snapshot of the step.
    void record_database_snapshot(CCommand* step, int flag);
    // Runs the database wizard on the working copy (mode 1 with this dialog as owner when the
    // dialog opens on an empty set, mode 0 without owner from "&Add").
    void run_wizard(int mode, QWidget* owner);

    // The page hand-over on tab changes and on OK.
    int load_mult_database_join_page(zelfeed::CAllDataBase_SQLite* set);
    int take_mult_database_join_page(zelfeed::CAllDataBase_SQLite* set);
    int load_connection_page(zelfeed::CEachDataBase_Base* database);
    // 0, or 1 after "Errors in searching condition!" when a row names a table the set does not
    // hold (the rows above stay taken).
    int take_connection_page(zelfeed::CEachDataBase_Base* database);
    int load_search_page(zelfeed::CEachDataBase_Base* database);
    int take_search_page(zelfeed::CEachDataBase_Base* database);
    int load_table_page(zelfeed::CEachDataBase_Base* database);
    int load_sort_page(zelfeed::CEachDataBase_Base* database);
    int take_sort_page(zelfeed::CEachDataBase_Base* database);
    int load_sql_page(zelfeed::CEachDataBase_Base* database);
    int take_sql_page(zelfeed::CEachDataBase_Base* database);
    int show_browse_page(QTreeWidgetItem* item);

    // The database named by the tree's current alias, or null.
    zelfeed::CEachDataBase_Base* current_database() const override;
    // The database named by the selected node's text, or null.
    zelfeed::CEachDataBase_Base* selected_database() const override;

    // What the tree, the pages and the dialogs the dialog opens see of it.
    zelfeed::CAllDataBase_SQLite& database_set() override { return working_set; }
    QTreeWidget& database_tree() override;
    std::string& tree_alias() override;
    QTreeWidgetItem* tree_handled_node() const override;
    QTreeWidgetItem* root_node() const override { return root_item; }
    CDatasource_TabSheet& tabs() override { return *tab_sheet; }
    QWidget* delete_control() const override;
    CShellDialogs& file_dialogs() override;
    QWidget& dialog_window() override { return *this; }
    CDatasource_property_page_state& state() override { return state_page; }
    CDatasource_property_page_browse& browse() override { return browse_page; }
    CDatasource_property_page_search& search() override { return search_page; }
    CDatasource_property_page_option& option() override { return option_page; }
    CDatasource_property_page_mult_database_join& mult_database_join() override { return mult_database_join_page; }
    CDatasource_property_page_table& table() override { return table_page; }
    CDatasource_property_page_join& connection() override { return connection_page; }
    CDatasource_property_page_sort& sort() override { return sort_page; }
    CDatasource_property_page_SQL& sql() override { return sql_page; }

    CMyButton* delete_button = nullptr;
    CMyButton* add_button = nullptr;
    CMyButton* ok_button = nullptr;
    CMyButton* cancel_button = nullptr;
    CDatasource_tree_ctrl* tree = nullptr;
    CDatasource_TabSheet* tab_sheet = nullptr;
    CDatasource_property_page_state state_page;
    CDatasource_property_page_browse browse_page;
    CDatasource_property_page_search search_page;
    CDatasource_property_page_option option_page;
    CDatasource_property_page_mult_database_join mult_database_join_page;
    CDatasource_property_page_table table_page;
    CDatasource_property_page_join connection_page;
    CDatasource_property_page_sort sort_page;
    CDatasource_property_page_SQL sql_page;
    QTreeWidgetItem* root_item = nullptr;
    CZelmarkDoc* active_document = nullptr;
    std::array<std::string, 10> tab_titles;
    zelfeed::CAllDataBase_SQLite working_set;

protected:
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }
    bool event(QEvent* e) override;

private:
    const CDatabaseDialogServices* services_;
};

} // namespace zelmark
