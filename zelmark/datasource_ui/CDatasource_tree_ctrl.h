#pragma once
// The tree of the Database set dialog: "All database" > databases > tables > fields. Selecting a
// node installs the tab set that fits it, takes the values of the page that was current into the
// database entered last, loads the pages for the new node and rebuilds the State and Option pages.
#include <cstdint>
#include <string>

#include "zelmark/datasource_ui/CDataTree.h"

namespace zelfeed {
class CAllDataBase_SQLite;
class CEachDataBase_Base;
} // namespace zelfeed

namespace zelmark {

class CDatabaseSetHost;

class CDatasource_tree_ctrl : public CDataTree {
public:
    static constexpr std::uint32_t kWrongDialog = 0xE400020Cu;

    explicit CDatasource_tree_ctrl(QWidget* parent = nullptr);
    ~CDatasource_tree_ctrl() override;

    // The selection change: `previous` was selected, `item` is.
    void OnSelchanging();
    void OnSelchanged(QTreeWidgetItem* item);
    static int count_children(const QTreeWidgetItem* item);
    void delete_database_nodes();
    void update_grid_choices(QTreeWidgetItem* item);

    // The page hand-over of the tree.
    int take_search_page(zelfeed::CEachDataBase_Base* database);
    int load_search_page(zelfeed::CEachDataBase_Base* database);
    int take_connection_page(zelfeed::CEachDataBase_Base* database);
    int load_connection_page(zelfeed::CEachDataBase_Base* database);
    int take_mult_database_join_page(zelfeed::CAllDataBase_SQLite* set);
    int load_mult_database_join_page(zelfeed::CAllDataBase_SQLite* set);
    int take_sort_page(zelfeed::CEachDataBase_Base* database);
    int load_sort_page(zelfeed::CEachDataBase_Base* database);
    // 0 done, 1 failed (error shown).
    int load_table_page(zelfeed::CEachDataBase_Base* database);
    int load_sql_page(zelfeed::CEachDataBase_Base* database);
    int take_sql_page(zelfeed::CEachDataBase_Base* database);

    std::string current_alias;
    QTreeWidgetItem* current_item = nullptr;

private:
    CDatabaseSetHost* dialog() const;
    // Step 6.1 of the selection change: the page that was current into `previous`.
    void take_current_page(zelfeed::CEachDataBase_Base* previous, bool with_sql_check);
    // Keeps the current page when the new tab set has it, else State; shows it.
    void keep_current_page();
    void rebuild_state_and_option(zelfeed::CEachDataBase_Base* database);
    bool in_selchanged_ = false;
};

} // namespace zelmark
