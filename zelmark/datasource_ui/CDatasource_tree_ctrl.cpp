/*
 * Reacts to a new selection in the data source tree by storing what the user edited on the page
 * being left and loading the pages for the new node. The constructor routes each change through
 * OnSelchanging, which empties the browse grid, and OnSelchanged, which branches on the node's
 * depth. The take_ methods move page contents into the working copy and the load_ methods go the
 * other way; both use the same grids, so a take must come before the load that overwrites it.
 * current_alias and current_item remember the database last worked on, which is how its edits find
 * their owner.
 */
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_page_SQL.h"
#include "zelmark/datasource_ui/CDatasource_property_page_browse.h"
#include "zelmark/datasource_ui/CDatasource_property_page_join.h"
#include "zelmark/datasource_ui/CDatasource_property_page_mult_database_join.h"
#include "zelmark/datasource_ui/CDatasource_property_page_option.h"
#include "zelmark/datasource_ui/CDatasource_property_page_search.h"
#include "zelmark/datasource_ui/CDatasource_property_page_sort.h"
#include "zelmark/datasource_ui/CDatasource_property_page_state.h"
#include "zelmark/datasource_ui/CDatasource_property_page_table.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/PageHandOver.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/datasource_ui/resource.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;
using zelfeed::CEachDataBase_Base;
using zelfeed::CEachDataBase_Sql;

namespace {

using dsui::qs;

// The translated page names the handler compares with the sheet's titles.
struct PageNames {
    std::string mult = dsui::tr("Multi-Database Joins"), connection = dsui::tr("Connection"),
                search = dsui::tr("Search"), table = dsui::tr("Table"), sort = dsui::tr("Sort"), sql = dsui::tr("SQL"),
                option = dsui::tr("Option"), state = dsui::tr("State"), browse = dsui::tr("Browse");
};

// A check box that does not exist yet counts as not ticked.
bool sql_checked(CDatabaseSetHost& dlg) { return dlg.sql().use_sql_check && dlg.sql().use_sql_check->isChecked(); }

} // namespace

CDatasource_tree_ctrl::CDatasource_tree_ctrl(QWidget* parent) : CDataTree(parent) {
    // The item is null when the tree loses its current node, for example when its last node goes;
    // then the browse grid is emptied but no pages are loaded.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        OnSelchanging();
        if (item) CGlobal::guard(0x3F0, [&] { OnSelchanged(item); });
    });
}

CDatasource_tree_ctrl::~CDatasource_tree_ctrl() = default;

// Raises kWrongDialog when the tree's direct parent is not the database dialog, so callers can use
// the result without a null test.
CDatabaseSetHost* CDatasource_tree_ctrl::dialog() const {
    auto* dlg = dynamic_cast<CDatabaseSetHost*>(parentWidget());
    if (!dlg) platform::throw_code(kWrongDialog);
    return dlg;
}

int CDatasource_tree_ctrl::count_children(const QTreeWidgetItem* item) { return item ? item->childCount() : 0; }

// Removes the children of the first top-level node and keeps that node itself. takeChild gives up
// ownership, so each child is deleted here together with its subtree.
void CDatasource_tree_ctrl::delete_database_nodes() {
    QTreeWidgetItem* root = topLevelItem(0);
    if (!root) return;
    while (root->childCount() > 0) delete root->takeChild(0);
}

void CDatasource_tree_ctrl::OnSelchanging() {
    // Tests the parent itself instead of calling dialog(), which would throw; the constructor
    // calls this outside the guard.
    if (auto* dlg = dynamic_cast<CDatabaseSetHost*>(parentWidget())) dlg->browse().clear_grid();
}

// Stores the page the user is leaving in `previous`, the database it was loaded from. At most one
// title matches, and pages without editable conditions store nothing. With `with_sql_check` the
// SQL text is taken only when the box is ticked, because otherwise the editor shows a generated
// statement that is not the user's own.
void CDatasource_tree_ctrl::take_current_page(CEachDataBase_Base* previous, bool with_sql_check) {
    CDatabaseSetHost* dlg = dialog();
    const PageNames n;
    const std::string& current = dlg->tabs().current_title;
    if (!previous) return;
    if (current == n.search) take_search_page(previous);
    if (current == n.connection) take_connection_page(previous);
    if (current == n.sort) take_sort_page(previous);
    if (current == n.sql && (!with_sql_check || sql_checked(*dlg))) take_sql_page(previous);
}

void CDatasource_tree_ctrl::keep_current_page() {
    CDatasource_TabSheet* sheet = &dialog()->tabs();
    const PageNames n;
    // A copy, not a reference, because selecting a page may change current_title while the name is
    // still needed.
    const std::string title = sheet->current_title;
    // A page whose tab is hidden (custom SQL) gives way to State, so the title names the page shown.
    if (!sheet->has_page_titled(title) || sheet->select_page_titled(title) < 0) sheet->select_page_titled(n.state);
    sheet->set_cur_page(sheet->currentIndex());
}

// Rebuilds both pages from the templates that fit the database's class and fills them. Each
// set_text has to follow its rebuild, since rebuild removes the earlier controls. A null pointer
// or a class other than these three leaves both pages as they are.
void CDatasource_tree_ctrl::rebuild_state_and_option(CEachDataBase_Base* db) {
    CDatabaseSetHost* dlg = dialog();
    CDatasource_property_page_state& state = dlg->state();
    CDatasource_property_page_option& option = dlg->option();
    if (auto* odbc = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(db)) {
        state.rebuild(IDD_DS_STATE_ODBC);
        state.set_text(1321, odbc->get_database_name());
        state.set_text(1310, odbc->get_database_alias());
        state.set_text(1319, odbc->source);
        state.set_text(1323, odbc->data_source_name);
        option.rebuild(IDD_DS_OPTION_ODBC);
    } else if (auto* oledb = dynamic_cast<zelfeed::CEachDataBase_OLEDB*>(db)) {
        state.rebuild(IDD_DS_STATE_OLEDB);
        state.set_text(1321, oledb->get_database_name());
        state.set_text(1310, oledb->get_database_alias());
        state.set_text(1319, oledb->source);
        state.set_text(1323, oledb->provider);
        // Kinds 2 and 3 blank the source text written above; for them the source appears on the
        // Option page, labelled as database or server.
        if (oledb->kind == 2 || oledb->kind == 3) state.set_text(1319, std::string());
        option.rebuild(IDD_DS_OPTION_OLEDB);
        QWidget* label = res::find_control(&option, CDatasource_property_page_option::IDC_PATH_LABEL);
        if (label) {
            // For kinds outside 0 to 3 the label keeps the text of its template.
            if (oledb->kind == 0 || oledb->kind == 1) res::set_window_text(label, dsui::tr("&File name:"));
            else if (oledb->kind == 2) res::set_window_text(label, dsui::tr("Database"));
            else if (oledb->kind == 3) res::set_window_text(label, dsui::tr("Server"));
        }
        static const char* const kTypes[] = {"Microsoft Access", "Microsoft Excel", "Microsoft SQL Server", "Oracle"};
        // The range test protects the array access: kind 3 gives "Oracle", while 4 or -1 falls
        // back to the general provider text.
        const std::string type =
            oledb->kind >= 0 && oledb->kind < 4 ? kTypes[oledb->kind] : dsui::tr("OLE DB provider");
        if (QWidget* w = res::find_control(&option, CDatasource_property_page_option::IDC_TYPE))
            res::set_window_text(w, type);
        if (QWidget* w = res::find_control(&option, CDatasource_property_page_option::IDC_PATH))
            res::set_window_text(w, oledb->source);
    } else if (auto* file = dynamic_cast<zelfeed::CEachDataBase_File*>(db)) {
        state.rebuild(IDD_DS_STATE_FILE);
        state.set_text(1321, file->get_database_name());
        state.set_text(1310, file->get_database_alias());
        option.rebuild(IDD_DS_OPTION_FILE);
        if (QWidget* w = res::find_control(&option, CDatasource_property_page_option::IDC_PATH))
            res::set_window_text(w, file->source);
        if (auto* combo = res::control<QComboBox>(&option, CDatasource_property_page_option::IDC_DELIMITER)) {
            for (const char* entry : {"Comma", "TabCharacter", "Blank"}) combo->addItem(qs(dsui::tr(entry)));
            // The indexes follow the order in which the entries were just added: a tab gives 1,
            // and a delimiter not in the list, such as a semicolon, gives -1, which selects
            // nothing.
            const std::string& d = file->delimiter;
            combo->setCurrentIndex(d == "," ? 0 : d == "\t" ? 1 : d == " " ? 2 : -1);
        }
    }
}

// Works by depth: 0 is the root, 1 a database, 2 a table and 3 or more a field. Each branch first
// stores the page being left, then loads or shows what belongs to the new node, and finally picks
// the tabs and the page. Branches that meet a missing object return early and skip the steps after
// it.
void CDatasource_tree_ctrl::OnSelchanged(QTreeWidgetItem* item) {
    setFocus();
    CDatabaseSetHost* dlg = dialog();
    CDatasource_TabSheet* sheet = &dlg->tabs();
    zelfeed::CAllDataBase_SQLite& set = dlg->database_set();
    // All tabs come back first, so that the show_pages_ call further down starts from the full set
    // and not from what the last node left.
    sheet->show_all_tabs();
    const PageNames n;
    // current_alias still names the database being left; this lookup has to come before a branch
    // overwrites it. It finds nothing when no database was selected before.
    CEachDataBase_Base* previous = set.GetEachDataBase_Base(current_alias);

    // The Table page may not be left while its database has no table. current_item has not been
    // changed yet, so it still points to that database's node and the selection can go back there.
    if (sheet->current_title == n.table && previous && previous->GetEachTableCount() < 1) {
        dsui::message("Must be with one datasheet!");
        setCurrentItem(current_item);
        return;
    }

    const std::string text = dsui::node_text(item);
    const int depth = dsui::node_depth(item);
    if (depth == 1) {
        current_alias = text;
        current_item = item;
        if (previous) previous->row_texts.clear();
        // Copied, because the tab changes below may alter current_title while the tests still need
        // the page that was being left.
        const std::string current = sheet->current_title;
        // The order matters: the grid still holds the rows of `previous`, and load_search_page
        // replaces them with those of the new database.
        if (current == n.search && previous) take_search_page(previous);
        CEachDataBase_Base* db = set.GetEachDataBase_Base(text);
        load_search_page(db);
        // These pages too are stored in `previous` before the loads below refill them for `db`.
        if (current == n.connection && previous) take_connection_page(previous);
        if (current == n.sort && previous) take_sort_page(previous);
        if (current == n.sql && sql_checked(*dlg) && previous) take_sql_page(previous);
        if (!db) return;
        // Joins, sorting, table choice and SQL are loaded only for databases of this class; a text
        // file of kind 6 gets its own set of tabs instead.
        if (auto* sql = dynamic_cast<CEachDataBase_Sql*>(db)) {
            load_connection_page(db);
            load_sort_page(db);
            // Nonzero means that filling the Table page was broken off, so the remaining pages are
            // not loaded from this database.
            if (load_table_page(db) != 0) return;
            load_sql_page(db);
            const bool several = item->childCount() > 1;
            if (several) sheet->show_pages_several_tables();
            else sheet->show_pages_one_table();
            // A custom statement hides tabs, with a bound that fits the set just shown: 3 with two
            // or more tables, 2 otherwise.
            if (!sql->custom_sql.empty()) sheet->hide_tabs(0, several ? 3 : 2);
        } else if (db->kind == 6) {
            sheet->show_pages_text_file();
        }
        if (current == n.browse) {
            // Rows read for an earlier selection are dropped before the browse page shows the
            // database.
            db->row_texts.clear();
            dlg->browse().show_database(db);
        }
        // Has to follow the tab changes, since only then is it known whether the page that was
        // open is still there.
        keep_current_page();
        if (dlg->delete_control()) dlg->delete_control()->setEnabled(true);
        rebuild_state_and_option(db);
    } else if (depth == 0 && item->childCount() > 0) {
        // current_alias is left alone in this branch, so the next selection still finds the same
        // database as `previous`.
        take_current_page(previous, true);
        if (previous) previous->connection.cut_recordset();
        // Joins between databases need at least two of them; with a single one the root shows just
        // State and Browse.
        if (item->childCount() >= 2) {
            sheet->show_pages_all_databases();
            if (dlg->delete_control()) dlg->delete_control()->setEnabled(false);
            sheet->select_page_titled(n.mult);
            sheet->set_cur_page(sheet->currentIndex());
            // Rows edited on this page go into the set before the load below refills the grid, and
            // only when the page shown before was this one too.
            if (sheet->previous_title == n.mult) take_mult_database_join_page(&set);
            load_mult_database_join_page(&set);
        } else {
            sheet->show_pages_state_browse();
            sheet->select_page_titled(n.state);
            sheet->set_cur_page(sheet->currentIndex());
        }
        if (dlg->delete_control()) dlg->delete_control()->setEnabled(false);
        dlg->state().rebuild(IDD_DS_STATE_ROOT);
        dlg->state().set_text(CDatasource_property_page_state::IDC_DATABASE_COUNT,
                              std::to_string(count_children(item)));
    } else if (depth >= 3) {
        take_current_page(previous, true);
        QTreeWidgetItem* table_node = item->parent();
        // A field node sits below a table node, which sits below its database node. current_item
        // and current_alias get the database, not the field, because the next call looks
        // `previous` up by that alias.
        current_item = table_node->parent();
        current_alias = dsui::node_text(current_item);
        zelfeed::CEachTable* table = nullptr;
        // Looks the table up by name through the whole set, which returns the database holding it
        // and fills in `table`; the field is then searched in that table.
        CEachDataBase_Base* db = set.GetEachDataBase_Base(dsui::node_text(table_node), &table);
        zelfeed::CEachField* field = table ? table->GetEachField(text) : nullptr;
        if (db && field) {
            db->row_texts.clear();
            dlg->browse().show_field(db, table, field);
        }
        CDatasource_property_page_state& state = dlg->state();
        // The template is built even when the field was not found; its texts are then left as the
        // template has them.
        state.rebuild(IDD_DS_STATE_FIELD);
        if (field) {
            state.set_text(1321, field->second_name);
            state.set_text(1310, field->name);
            state.set_text(1316, field->size);
            state.set_text(1322, field->type);
        }
        sheet->show_pages_state_browse();
        // Fields cannot be deleted on their own, so the control is off here, while the database
        // and table branches turn it on.
        if (dlg->delete_control()) dlg->delete_control()->setEnabled(false);
        keep_current_page();
    } else if (depth == 2) {
        take_current_page(previous, true);
        // As with a field, the database above the node is what gets remembered.
        current_item = item->parent();
        current_alias = dsui::node_text(current_item);
        CEachDataBase_Base* db = set.GetEachDataBase_Base(current_alias);
        if (!db) return;
        db->row_texts.clear();
        zelfeed::CEachTable* table = db->GetEachTable(text);
        if (!table) return;
        dlg->browse().show_table(db, table);
        CDatasource_property_page_state& state = dlg->state();
        state.rebuild(IDD_DS_STATE_TABLE);
        // 1321 shows the name in the outside database and 1310 the name used here; 1310 is also
        // the control on_alias rewrites after a renaming.
        state.set_text(1321, table->info.table_name);
        state.set_text(1310, table->name);
        sheet->show_pages_state_browse();
        if (dlg->delete_control()) dlg->delete_control()->setEnabled(true);
        keep_current_page();
    } else {
        sheet->show_pages_state_browse();
        // Reached for a root without databases: template 0 removes the old controls and builds
        // none, so State is empty.
        dlg->state().rebuild(0);
        sheet->select_page_titled(n.state);
        sheet->set_cur_page(sheet->currentIndex());
    }
    // Comes last so that the grids offer the names that belong to the new node.
    update_grid_choices(item);
}

// The hand-over of the tree.

int CDatasource_tree_ctrl::take_search_page(CEachDataBase_Base* database) {
    CDatabaseSetHost* dlg = dialog();
    return dsui::take_search_grid(*dlg->search().condition_grid, dlg->database_set(), *database);
}

int CDatasource_tree_ctrl::load_search_page(CEachDataBase_Base* database) {
    dsui::load_search_grid(*dialog()->search().condition_grid, database);
    return 0;
}

int CDatasource_tree_ctrl::take_connection_page(CEachDataBase_Base* database) {
    // The tree looks a row's tables up in the database itself.
    return dsui::take_join_grid(*dialog()->connection().grid, database->joins,
                                [database](const std::string& name) { return database->GetEachTable(name); });
}

int CDatasource_tree_ctrl::load_connection_page(CEachDataBase_Base* database) {
    dsui::load_join_grid(*dialog()->connection().grid, database->joins);
    return 0;
}

int CDatasource_tree_ctrl::take_mult_database_join_page(zelfeed::CAllDataBase_SQLite* set) {
    // Rows here join tables of different databases, so no lookup tied to one database is passed
    // along.
    return dsui::take_join_grid(*dialog()->mult_database_join().grid, set->join_list);
}

int CDatasource_tree_ctrl::load_mult_database_join_page(zelfeed::CAllDataBase_SQLite* set) {
    // Without a cross-database join the grid keeps its rows.
    if (set->join_list.GetArraySize() == 0) return 0;
    dsui::load_join_grid(*dialog()->mult_database_join().grid, set->join_list);
    return 0;
}

int CDatasource_tree_ctrl::take_sort_page(CEachDataBase_Base* database) {
    return dsui::take_sort_page(dialog()->sort(), database);
}

int CDatasource_tree_ctrl::load_sort_page(CEachDataBase_Base* database) {
    dsui::load_sort_page(dialog()->sort(), database, dsui::UnmatchedSorts::kept);
    return 0;
}

// Returns 0 when both lists were refilled and 1 when the work was broken off. `result` is set as
// the last step inside the guard, so an exception on the way leaves it at 1 and OnSelchanged stops
// loading.
int CDatasource_tree_ctrl::load_table_page(CEachDataBase_Base* database) {
    int result = 1;
    CGlobal::guard(0x3F1, [&] {
        CDatasource_property_page_table& page = dialog()->table();
        page.clear_available_list();
        page.clear_used_list();
        dsui::fill_table_page(page, *database);
        result = 0;
    });
    return result;
}

// Shows the custom statement for editing when there is one, otherwise the statement generated from
// the tables, joins and conditions in a disabled editor. A database of another class leaves the
// page untouched.
int CDatasource_tree_ctrl::load_sql_page(CEachDataBase_Base* database) {
    CDatasource_property_page_SQL& page = dialog()->sql();
    auto* sql = dynamic_cast<CEachDataBase_Sql*>(database);
    if (!sql) return 0;
    if (!sql->custom_sql.empty()) {
        page.use_sql_check->setChecked(true);
        page.sql_edit->setEnabled(true);
        page.sql_edit->setPlainText(qs(sql->custom_sql));
    } else {
        page.use_sql_check->setChecked(false);
        page.sql_edit->setEnabled(false);
        std::string select, count;
        // setup_sql fills both texts, but the page shows just the select statement.
        sql->setup_sql(&select, &count);
        page.sql_edit->setPlainText(qs(select));
    }
    return 0;
}

int CDatasource_tree_ctrl::take_sql_page(CEachDataBase_Base* database) {
    return dsui::take_sql_page(dialog()->sql(), database);
}

// Refills the drop-down choices of the grids from the node. The root serves the join grid between
// databases, a database node its own join and search grids; deeper nodes leave the choices as they
// were.
void CDatasource_tree_ctrl::update_grid_choices(QTreeWidgetItem* item) {
    if (!item) return;
    CDatabaseSetHost* dlg = dialog();
    const int depth = dsui::node_depth(item);
    if (depth == 0) {
        std::vector<std::string> tables;
        for (int d = 0; d < item->childCount(); ++d) {
            const QTreeWidgetItem* db_node = item->child(d);
            // The database name goes in front, since two databases may hold tables of the same
            // name: Orders below Shop is offered as Shop.Orders.
            for (int t = 0; t < db_node->childCount(); ++t)
                tables.push_back(dsui::node_text(db_node) + "." + dsui::node_text(db_node->child(t)));
        }
        if (CComboGridCtrl* grid = dlg->mult_database_join().grid) {
            grid->SetColumnCombo(1, tables);
            grid->SetColumnCombo(4, tables);
        }
    } else if (depth == 1) {
        CEachDataBase_Base* db = dlg->database_set().GetEachDataBase_Base(dsui::node_text(item));
        if (!db) return;
        std::vector<std::string> domains;
        // Builds the search grid's choices as table and field, such as Orders.Id, from the names
        // used here and not the source names. Empty slots in either list are skipped.
        for (const auto& t : db->tables)
            if (t)
                for (const auto& f : t->fields)
                    if (f) domains.push_back(t->name + "." + f->name);
        std::vector<std::string> names;
        db->GetTableNamesArr(names);
        if (CComboGridCtrl* grid = dlg->connection().grid) {
            grid->SetColumnCombo(1, names);
            grid->SetColumnCombo(4, names);
        }
        if (CComboGridCtrl* grid = dlg->search().condition_grid) grid->SetColumnCombo(2, domains);
    }
}

} // namespace zelmark
