/*
 * Moves tables between the available and the used list of an ODBC or OLE DB database and keeps the
 * working copy, the tree and the join grid in step. OnInitDialog must run first, since it finds
 * the controls, connects the buttons and sets database_set. The single and the "all" handlers
 * share add_item and delete_item, which do the work for one row, while the callers decide when
 * rows leave the lists. name_map links the name a table was chosen under to its source name, so
 * that a deleted table can return to the available list under the latter.
 */
#include "zelmark/datasource_ui/CDatasource_property_page_table.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "platform/ui/MessageSink.h"
#include "platform/ui/PageFocus.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatabaseSetHost.h"
#include "zelmark/datasource_ui/CDatasource_ODBC_table_type_dlg.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_page_join.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/datasource_ui/QtText.h"
#include "zelmark/datasource_ui/TableLists.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

namespace zelmark {

namespace res = platform::resources;

namespace {

using dsui::qs;

void add_row(QTreeWidget* list, const std::string& name, const std::string& type, int at = -1) {
    auto* item = new QTreeWidgetItem(QStringList{qs(name), qs(type)});
    if (at < 0 || at > list->topLevelItemCount()) list->addTopLevelItem(item);
    else list->insertTopLevelItem(at, item);
}

// takeTopLevelItem hands the item over to the caller, so it has to be deleted here. Going from the
// last row down keeps the remaining indexes valid.
void clear_list(QTreeWidget* list) {
    if (!list) return;
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) delete list->takeTopLevelItem(i);
}

} // namespace

CDatasource_property_page_table::CDatasource_property_page_table() {
    // The button is read when the lambda runs, because add_button is still null during
    // construction and gets its value in OnInitDialog.
    platform::focus_on_show(this, [this] { return add_button; });
}
CDatasource_property_page_table::~CDatasource_property_page_table() = default;

bool CDatasource_property_page_table::OnInitDialog() {
    // Stays null when the parent is not the dialog; add_item and delete_item dereference it, so
    // they depend on this having succeeded.
    if (CDatabaseSetHost* dlg = parent_dialog(parentWidget())) database_set = &dlg->database_set();
    table_type_button = CMyButton::SubclassDlgItem(IDC_TABLE_TYPE, this);
    delete_all_button = CMyButton::SubclassDlgItem(IDC_DELETE_ALL, this);
    delete_button = CMyButton::SubclassDlgItem(IDC_DELETE, this);
    add_all_button = CMyButton::SubclassDlgItem(IDC_ADD_ALL, this);
    add_button = CMyButton::SubclassDlgItem(IDC_ADD, this);
    available_list = res::control<QTreeWidget>(this, IDC_AVAILABLE);
    used_list = res::control<QTreeWidget>(this, IDC_USED);
    for (QTreeWidget* list : {used_list, available_list}) dsui::setup_table_list(list, 120, 118);
    dsui::on_clicked(add_button, this, 0x3C0, [this] { on_add(); });
    dsui::on_clicked(add_all_button, this, 0x3C1, [this] { on_add_all(); });
    dsui::on_clicked(delete_button, this, 0x3C2, [this] { on_delete(); });
    dsui::on_clicked(delete_all_button, this, 0x3C3, [this] { on_delete_all(); });
    dsui::on_clicked(table_type_button, this, 0x3C4, [this] { on_table_type(); });
    // A double click does the same as the button and reports under the same guard code.
    if (available_list)
        connect(available_list, &QTreeWidget::itemDoubleClicked, this,
                [this] { CGlobal::guard(0x3C0, [&] { on_add(); }); });
    if (used_list)
        connect(used_list, &QTreeWidget::itemDoubleClicked, this,
                [this] { CGlobal::guard(0x3C2, [&] { on_delete(); }); });
    zelfeed::CLanguage::TranslateDialog(this, std::uint32_t(IDD));
    return true;
}

int CDatasource_property_page_table::clear_available_list() {
    clear_list(available_list);
    return 0;
}

int CDatasource_property_page_table::clear_used_list() {
    clear_list(used_list);
    return 0;
}

void CDatasource_property_page_table::tab_refresh() {
    auto* dlg = page_dialog(this, 0xE4000205u);
    const QTreeWidgetItem* node = dlg->database_tree().currentItem();
    // The children of a database node are its tables, so the pages for several tables appear from
    // the second table on. Table is selected again afterwards because the set of tabs has just
    // been changed.
    if (node && node->childCount() >= 2) dlg->tabs().show_pages_several_tables();
    else dlg->tabs().show_pages_one_table();
    dlg->tabs().select_page_titled(dsui::tr("Table"));
}

// Creates the table in the current database, then adds its node and field nodes to the tree. With
// `single` the row leaves the available list at once and the join grid's choices are refreshed;
// on_add_all instead keeps the rows until its loop is done.
void CDatasource_property_page_table::add_item(int index, bool single) {
    QTreeWidgetItem* item = available_list ? available_list->topLevelItem(index) : nullptr;
    if (!item) return;
    // Both texts are copied first, since the item may be deleted two lines further down.
    const std::string name = item->text(0).toStdString();
    const std::string type = item->text(1).toStdString();
    if (single) delete available_list->takeTopLevelItem(index);
    // The name returned here, not the source name, is what the new table and its tree node carry,
    // and what delete_item later turns back.
    const std::string chosen = dsui::choose_table(*database_set, name_map, used_list, name, type);
    auto* dlg = page_dialog(this, single ? 0xE4000205u : 0xE4000206u);
    zelfeed::CEachDataBase_Base* db = dlg->current_database();
    if (!db) return;
    zelfeed::TableInfo info;
    // Name and type must both match, so a view and a table that share a name are told apart.
    for (const zelfeed::TableInfo& t : db->table_infos)
        if (t.table_name == name && t.table_type == type) info = t;
    zelfeed::CEachTable* table = nullptr;
    db->create_table(info, chosen, &table);
    QTreeWidgetItem* node = dlg->database_tree().currentItem();
    if (node && table) {
        // Passing the parent to the constructor appends the node and makes the parent its owner,
        // so nothing here has to free it.
        auto* t = new QTreeWidgetItem(node, QStringList(qs(chosen)));
        for (const auto& f : table->fields)
            if (f) new QTreeWidgetItem(t, QStringList(qs(f->name)));
    }
    if (single && dlg->connection().grid) {
        // Columns 1 and 4 of the join grid offer table names, so both need the list that includes
        // the new table.
        std::vector<std::string> names;
        db->GetTableNamesArr(names);
        dlg->connection().grid->SetColumnCombo(1, names);
        dlg->connection().grid->SetColumnCombo(4, names);
    }
    if (dlg->root_node()) dlg->root_node()->setExpanded(true);
    if (node) node->setExpanded(true);
    tab_refresh();
}

void CDatasource_property_page_table::on_add() {
    if (!available_list) return;
    QTreeWidgetItem* item = available_list->currentItem();
    // An item can be current without being selected, and such an item is not acted on.
    if (!item || !item->isSelected()) return;
    add_item(available_list->indexOfTopLevelItem(item), true);
}

void CDatasource_property_page_table::on_add_all() {
    if (!available_list) return;
    // Rows stay in place during the loop, so the indexes hold. Tables are created from the bottom
    // up: with A, B, C listed, C comes first and A last.
    for (int i = available_list->topLevelItemCount() - 1; i >= 0; --i) add_item(i, false);
    clear_available_list();
}

// Returns one chosen table to the available list and removes it from the working copy and the
// tree. Its row in used_list stays; the caller has to remove it.
void CDatasource_property_page_table::delete_item(int index) {
    QTreeWidgetItem* item = used_list ? used_list->topLevelItem(index) : nullptr;
    if (!item) return;
    const std::string chosen = item->text(0).toStdString();
    const std::string type = item->text(1).toStdString();
    add_row(available_list, dsui::unchoose_table(name_map, chosen), type);
    database_set->delete_table(chosen);
    auto* dlg = page_dialog(this, 0xE4000207u);
    for (int i = 0; dlg->root_node() && i < dlg->root_node()->childCount(); ++i) {
        QTreeWidgetItem* db_node = dlg->root_node()->child(i);
        // The node is looked for under the database whose text equals tree_alias, because another
        // database may hold a table node with the same text.
        if (db_node->text(0).toStdString() != dlg->tree_alias()) continue;
        for (int j = 0; j < db_node->childCount(); ++j) {
            if (db_node->child(j)->text(0).toStdString() == chosen) {
                delete db_node->takeChild(j);
                break;
            }
        }
        break;
    }
}

void CDatasource_property_page_table::on_delete() {
    if (!used_list) return;
    QTreeWidgetItem* item = used_list->currentItem();
    if (!item || !item->isSelected()) return;
    const std::string chosen = item->text(0).toStdString();
    zelfeed::CEachTable* table = nullptr;
    // Looked up while the table still exists: the chosen name is the key, and delete_item removes
    // the table it leads to.
    zelfeed::CEachDataBase_Base* holder = database_set->GetEachDataBase_Base(chosen, &table);
    const int index = used_list->indexOfTopLevelItem(item);
    delete_item(index);
    // delete_item left the row in place, so the index still points to it.
    delete used_list->takeTopLevelItem(index);
    auto* dlg = page_dialog(this, 0xE4000207u);
    tab_refresh();
    if (dlg->connection().grid) dsui::grid_delete_data_rows(*dlg->connection().grid);
    if (holder) {
        // Joins and a custom statement may name the deleted table, so they are dropped as a whole;
        // the grid's data rows went just before.
        holder->joins.clear();
        if (auto* sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(holder)) sql->custom_sql.clear();
    }
}

void CDatasource_property_page_table::on_delete_all() {
    if (!used_list) return;
    // The rows stay until clear_used_list below, so each index is valid when delete_item reads it.
    // The tables reach the available list in reverse order.
    for (int i = used_list->topLevelItemCount() - 1; i >= 0; --i) {
        delete_item(i);
        auto* dlg = page_dialog(this, 0xE4000208u);
        dlg->tabs().show_pages_one_table();
        dlg->tabs().select_page_titled(dsui::tr("Table"));
    }
    clear_used_list();
}

// Stores the table types picked in the dialog, lists the outside database's tables again and
// refills the available list with those not yet chosen.
void CDatasource_property_page_table::on_table_type() {
    auto* dlg = page_dialog(this, 0xE4000209u);
    zelfeed::CEachDataBase_Base* db = dlg->current_database();
    if (!db) return;
    CDatasource_ODBC_table_type_dlg types(db->table_types);
    if (types.DoModal() != platform::IDOK) return;
    db->table_types = types.table_types;
    clear_available_list();
    // Kind 5 is handled as ODBC and every other kind as OLE DB; a database whose class does not
    // fit its kind ends in an error code.
    if (db->kind == 5) {
        auto* odbc = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(db);
        if (!odbc) platform::throw_code(0xE400020Au);
        odbc->enum_tables_in_database(odbc->connection_text, &odbc->table_infos);
    } else {
        auto* oledb = dynamic_cast<zelfeed::CEachDataBase_OLEDB*>(db);
        if (!oledb) platform::throw_code(0xE400020Bu);
        oledb->enum_tables_in_database(oledb->connection_text, &oledb->table_infos);
    }
    for (const zelfeed::TableInfo& t : db->table_infos) {
        bool chosen = false;
        // Compares source names, because a chosen table may carry another name in table->name. A
        // table used under such a name is therefore still left out of the available list.
        for (const auto& table : db->tables)
            if (table && table->info.table_name == t.table_name) chosen = true;
        if (!chosen) add_row(available_list, t.table_name, t.table_type);
    }
}

} // namespace zelmark
