// The pages' own handlers on a real dialog: grid choices of the join and search pages, the sort
// order, choosing tables, custom SQL, renaming through "Alia&s", and the alias and table-type
// dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/datasource_ui/CDatasource_ODBC_table_type_dlg.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_edit_alias_dlg.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/widgets/CComboGridCtrl.h"

using namespace zelmark;
using namespace dstest;
namespace res = platform::resources;

namespace {

// The sheet still counts its hidden tabs, so they have to be skipped here. The order is that of
// the sheet, which lets tests look at the first visible tab.
std::vector<std::string> visible_tabs(const CDatasource_TabSheet& sheet) {
    std::vector<std::string> out;
    for (int i = 0; i < sheet.count(); ++i)
        if (sheet.is_tab_visible(i)) out.push_back(sheet.get_page_title(i));
    return out;
}

std::vector<std::string> page_items(const QListWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text().toStdString());
    return out;
}

// The same for tables shown in a tree widget: only the top-level rows and only their first column.
std::vector<std::string> page_items(const QTreeWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.topLevelItemCount(); ++i) out.push_back(list.topLevelItem(i)->text(0).toStdString());
    return out;
}

// Selects by exact text. When nothing matches the selection stays as it was, so a misspelt name
// shows up only in the checks that follow.
void select_row(QTreeWidget& list, const std::string& text) {
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->text(0).toStdString() == text) list.setCurrentItem(list.topLevelItem(i));
}

void select_row(QListWidget& list, const std::string& text) {
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text().toStdString() == text) list.setCurrentRow(i);
}

// Fixture with two databases: "shop" is node 0 and "cities" node 1 below the root. The dialog
// works on its own set, working_set, so tests change the document through shop before open() and
// look at working_shop() afterwards.
class PagesTest : public ::testing::Test {
protected:
    // The data is picked for the tests: price holds 30 twice, id and price occur in two tables,
    // one table name has a dot, its twin has "_" in the same place, and one entry is a view.
    PagesTest() : label(env) {
        make_sqlite_dsn("zm_dsui_pages",
                        {"CREATE TABLE orders (id INTEGER, price INTEGER)",
                         "CREATE TABLE items (id INTEGER, price INTEGER, name TEXT)",
                         "CREATE TABLE \"sales.2024\" (x INTEGER)", "CREATE TABLE sales_2024 (y INTEGER)",
                         "CREATE VIEW cheap AS SELECT * FROM items WHERE price < 5",
                         "INSERT INTO orders VALUES (1, 30), (2, 40), (3, 30)"});
        // Only orders and items are chosen, so the other two tables and the view are left for the
        // page's available list.
        shop = add_odbc(label.doc.database_set, "shop", "zm_dsui_pages", "SQLite3", {"orders", "items"});
        // One join, items.id = orders.id, fills the first row of the connection grid. It also lets
        // tests see what removing or renaming a table does to joins.
        auto* j = shop->joins.NewJoin_condition();
        j->left_table = "items";
        j->left_field = "id";
        j->operate = "=";
        j->right_table = "orders";
        j->right_field = "id";
        testsupport::write_file(env.home / "cities.csv", "id,city\n1,Oslo\n");
        add_file(label.doc.database_set, "cities", (env.home / "cities.csv").string(), ",", 1);
    }
    // Runs for each test, also after one that has already called OnOK.
    ~PagesTest() override { dlg.OnCancel(); }
    // A negative node selects the root, which the joins between databases need. Changes to the
    // document must be made before this call to be seen by the dialog.
    void open(int node) {
        dlg.OnInitDialog();
        dlg.tree->setCurrentItem(node < 0 ? dlg.root_item : dlg.root_item->child(node));
    }
    // Choosing a tab can be refused by the page being left, so a test that depends on this has to
    // check the title of the current page itself. An unknown title does nothing.
    void show_tab(const std::string& title) {
        for (int i = 0; i < dlg.tab_sheet->count(); ++i)
            if (dlg.tab_sheet->get_page_title(i) == title) dlg.tab_sheet->set_active_tab(i);
    }
    // Looks the database up by alias on each call, so it works only while the alias is still
    // "shop".
    zelfeed::CEachDataBase_Sql* working_shop() {
        return dynamic_cast<zelfeed::CEachDataBase_Sql*>(dlg.working_set.GetEachDataBase_Base("shop"));
    }
    Environment env;
    Label label;
    // Points into the document, not into the dialog's working set.
    zelfeed::CEachDataBase_ODBC* shop = nullptr;
    CDatasource_property_dialog dlg{env.database};
};

} // namespace

TEST_F(PagesTest, ConnectionGridChoices) {
    open(0);
    show_tab("Connection");
    CComboGridCtrl& grid = *dlg.connection_page.grid;
    ASSERT_NE(grid.column_choices(1), nullptr);
    EXPECT_EQ(*grid.column_choices(1), (std::vector<std::string>{"orders", "items"}));
    EXPECT_EQ(*grid.column_choices(3), (std::vector<std::string>{"=", ">", "<", "<>", ">=", "<="}));
    // Row 0 is the header, row 1 the fixture's join and row 2 the empty row for a new one. Column
    // 1 is the left table; picking it fills column 2 with the fields of that table.
    grid.on_list_choice(2, 1, "items");
    pump();
    EXPECT_EQ(*grid.column_choices(2), (std::vector<std::string>{"id", "price", "name"}));
    // A right field on a row without operator appends nothing; with one, "Inner Join" and a row.
    grid.SetItemText(2, 2, "id");
    grid.SetItemText(2, 4, "orders");
    const int rows = grid.GetRowCount();
    // Picking the right field in column 5 is what completes a row, but column 3, the operator, is
    // still empty here.
    grid.on_list_choice(2, 5, "id");
    pump();
    EXPECT_EQ(grid.GetRowCount(), rows);
    grid.SetItemText(2, 3, "=");
    grid.on_list_choice(2, 5, "id");
    pump();
    EXPECT_EQ(grid.GetItemText(2, 6), "Inner Join");
    EXPECT_EQ(grid.GetRowCount(), rows + 1);
    grid.on_list_choice(2, 5, "id"); // again: one more row
    pump();
    EXPECT_EQ(grid.GetRowCount(), rows + 2);
    dlg.connection_page.OnDeleteAll();
    // The header and one empty row remain, so a new join can still be entered.
    EXPECT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetItemText(1, 0), " ");
}

TEST_F(PagesTest, MultiDatabaseGridChoicesWhileTheRootIsSelected) {
    open(-1);
    CComboGridCtrl& grid = *dlg.mult_database_join_page.grid;
    // Tables are offered as alias.table here, because the same table name may occur in more than
    // one database.
    EXPECT_EQ(*grid.column_choices(4), (std::vector<std::string>{"shop.orders", "shop.items", "cities.cities"}));
    // Column 4 is the right table, and its pick fills column 5 just as column 1 fills column 2.
    grid.on_list_choice(1, 4, "cities.cities");
    pump();
    EXPECT_EQ(*grid.column_choices(5), (std::vector<std::string>{"id", "city"}));
    // The operator is not required here.
    grid.SetItemText(1, 1, "shop.orders");
    grid.SetItemText(1, 2, "id");
    grid.on_list_choice(1, 5, "id");
    pump();
    EXPECT_EQ(grid.GetItemText(1, 6), "Inner Join");
    // The header, the row just completed and a new empty one.
    EXPECT_EQ(grid.GetRowCount(), 3);
    // With a database node selected a pick changes no choices.
    dlg.tree->setCurrentItem(dlg.root_item->child(0));
    grid.on_list_choice(1, 1, "shop.items");
    pump();
    // Column 2 has had no choices in this test: the left table was written with SetItemText, which
    // is not a pick, and the pick above came while a database node was selected.
    EXPECT_EQ(grid.column_choices(2), nullptr);
}

TEST_F(PagesTest, SearchGridChoices) {
    open(0);
    show_tab("Search");
    CComboGridCtrl& grid = *dlg.search_page.condition_grid;
    EXPECT_EQ(grid.GetItemText(0, 2), "   Domain  ");
    EXPECT_EQ(grid.column_choices(2)->front(), "orders.id");
    // Picking a field makes the page offer the values stored in it. The three rows of orders give
    // 30, 40 and 30.
    grid.on_list_choice(1, 2, "orders.price");
    pump();
    std::vector<std::string> values = *grid.column_choices(4);
    // Sorted first, so the check does not depend on the order in which the rows are read. The 30
    // that appears twice shows that duplicates are kept.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"30", "30", "40"}));
    grid.SetItemText(1, 3, "=");
    // "end" closes the list of conditions, so no row is added, even though the field and the
    // operator are set.
    grid.on_list_choice(1, 6, "end");
    pump();
    EXPECT_EQ(grid.GetRowCount(), 2);
    grid.on_list_choice(1, 6, "Or"); // no condition yet
    pump();
    EXPECT_EQ(grid.GetRowCount(), 2);
    grid.SetItemText(1, 4, "30");
    // With a field, an operator and a value the condition is complete, so "And" opens the next
    // row: from 2 rows to 3.
    grid.on_list_choice(1, 6, "And");
    pump();
    EXPECT_EQ(grid.GetRowCount(), 3);
    dlg.search_page.on_delete_all();
    EXPECT_EQ(grid.GetRowCount(), 2);
}

TEST_F(PagesTest, SortOrderKeepsTheOrderOfAdding) {
    open(0);
    show_tab("Sort");
    CDatasource_property_page_sort& page = dlg.sort_page;
    select_row(*page.available_list, "orders.price");
    page.on_add();
    select_row(*page.available_list, "orders.id");
    page.on_add();
    // The list shows the entries in reverse order of adding, while sort_records keeps the order of
    // adding. With two entries, row 0 belongs to record 1 and row 1 to record 0, so a row number
    // must not be used directly as a record index.
    EXPECT_EQ(page_items(*page.sort_list), (std::vector<std::string>{"orders.id", "orders.price"}));
    EXPECT_EQ(page.sort_list->currentItem()->text().toStdString(), "orders.price"); // the last entry
    ASSERT_EQ(page.sort_records.size(), 2u);
    EXPECT_EQ(page.sort_records[0].field, "price");
    EXPECT_EQ(page.sort_records[1].field, "id");
    // Descending on id; price still ascending.
    auto* descending = res::control<QRadioButton>(&page, 1306);
    auto* ascending = res::control<QRadioButton>(&page, 1305);
    select_row(*page.sort_list, "orders.id");
    descending->setChecked(true);
    page.on_direction();
    // Record 1 is orders.id, the entry in row 0 of the list. This fails if the page mixes up the
    // two orders.
    EXPECT_EQ(page.sort_records[1].direction, 1);
    // Selecting an entry must show its own direction: price is still ascending although the last
    // button pressed was descending.
    select_row(*page.sort_list, "orders.price");
    EXPECT_TRUE(ascending->isChecked());
    select_row(*page.sort_list, "orders.id");
    EXPECT_TRUE(descending->isChecked());
    // Taken on OK in this order.
    dlg.OnOK();
    // OnOK carries the working set over to the document, so the result is looked up there.
    auto* saved = dynamic_cast<zelfeed::CEachDataBase_Sql*>(label.doc.database_set.GetEachDataBase_Base("shop"));
    ASSERT_EQ(saved->sorts.GetArraySize(), 2);
    // The order of adding decides which field sorts first: price, then id, whatever the list on
    // the page shows.
    EXPECT_EQ(saved->sorts.list[0]->field, "price");
    EXPECT_EQ(saved->sorts.list[1]->descending, 1);
}

TEST_F(PagesTest, SortDeleteDisablesTheDirectionWhenEmpty) {
    open(0);
    show_tab("Sort");
    CDatasource_property_page_sort& page = dlg.sort_page;
    select_row(*page.available_list, "items.name");
    page.on_add();
    EXPECT_TRUE(res::control<QRadioButton>(&page, 1305)->isEnabled());
    select_row(*page.sort_list, "items.name");
    page.on_delete();
    EXPECT_TRUE(page.sort_records.empty());
    // With no entry left there is nothing the direction could apply to.
    EXPECT_FALSE(res::control<QRadioButton>(&page, 1305)->isEnabled());
    // The deleted name must be offered again.
    EXPECT_NE(page.available_list->findItems("items.name", Qt::MatchExactly).size(), 0);
}

TEST_F(PagesTest, ChoosingTablesWithDottedNamesAndTabSets) {
    open(0);
    show_tab("Table");
    CDatasource_property_page_table& page = dlg.table_page;
    QTreeWidgetItem* node = dlg.root_item->child(0);
    // Remove items so that one table is left: seven tabs.
    select_row(*page.used_list, "items");
    page.on_delete();
    EXPECT_EQ(children(node), (std::vector<std::string>{"orders"}));
    // One fewer than the eight tabs that two chosen tables give.
    EXPECT_EQ(visible_tabs(*dlg.tab_sheet).size(), 7u);
    EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), "Table");
    // The fixture's join names items, so it goes when that table is removed. The connection grid
    // is left with its header row only.
    EXPECT_EQ(working_shop()->joins.GetArraySize(), 0);
    EXPECT_EQ(dlg.connection_page.grid->GetRowCount(), 1);
    // A source name with a dot, while "sales_2024" is a chosen table already.
    select_row(*page.available_list, "sales_2024");
    page.on_add();
    select_row(*page.available_list, "sales.2024");
    page.on_add();
    // The dot of "sales.2024" becomes "_", which gives the taken name "sales_2024". Its number is
    // then counted up to 2025 instead of getting another digit at the end.
    EXPECT_EQ(page_items(*page.used_list), (std::vector<std::string>{"orders", "sales_2024", "sales_2025"}));
    // The map leads from the name in the dialog back to the name in the source, which could not be
    // worked out from "sales_2025" alone.
    EXPECT_EQ(page.name_map["sales_2025"], "sales.2024");
    EXPECT_EQ(children(node), (std::vector<std::string>{"orders", "sales_2024", "sales_2025"}));
    // The field is x, from "sales.2024"; y would mean that the fields of the table with the
    // similar name had been read.
    EXPECT_EQ(children(node->child(2)), (std::vector<std::string>{"x"}));
    EXPECT_EQ(visible_tabs(*dlg.tab_sheet).front(), "Connection");
    EXPECT_EQ(*dlg.connection_page.grid->column_choices(1),
              (std::vector<std::string>{"orders", "sales_2024", "sales_2025"}));
    // Deleting it puts the dotted name back.
    select_row(*page.used_list, "sales_2025");
    page.on_delete();
    EXPECT_NE(page.available_list->findItems("sales.2024", Qt::MatchExactly).size(), 0);
}

TEST_F(PagesTest, AddAllReversesAndDeleteAllKeepsJoins) {
    open(0);
    show_tab("Table");
    CDatasource_property_page_table& page = dlg.table_page;
    const std::vector<std::string> available = page_items(*page.available_list);
    page.on_add_all();
    EXPECT_EQ(page.available_list->topLevelItemCount(), 0);
    const std::vector<std::string> used = page_items(*page.used_list);
    // The first two entries are orders and items from the fixture; the rest is what on_add_all
    // added.
    const std::vector<std::string> added(used.begin() + 2, used.end());
    // The available list held "sales.2024", "sales_2024", "cheap"; the chosen names in reverse.
    EXPECT_EQ(available, (std::vector<std::string>{"sales.2024", "sales_2024", "cheap"}));
    // Since the names are taken from the end, "sales_2024" comes in first and keeps its name, and
    // "sales.2024" has to become "sales_2025".
    EXPECT_EQ(added, (std::vector<std::string>{"cheap", "sales_2024", "sales_2025"}));
    auto* j = working_shop()->joins.NewJoin_condition();
    j->left_table = "orders";
    working_shop()->custom_sql = "select 1";
    page.on_delete_all();
    EXPECT_EQ(page.used_list->topLevelItemCount(), 0);
    EXPECT_EQ(working_shop()->GetEachTableCount(), 0);
    // The fixture's join and the one added above. Deleting one table drops the joins that name it,
    // but deleting all of them leaves joins and custom SQL alone.
    EXPECT_EQ(working_shop()->joins.GetArraySize(), 2);
    EXPECT_EQ(working_shop()->custom_sql, "select 1");
    EXPECT_TRUE(dlg.root_item->child(0)->childCount() == 0);
}

TEST_F(PagesTest, TheTreeKeepsADatabaseWithoutTablesSelectedWhileTheTablePageIsCurrent) {
    open(0);
    show_tab("Table");
    dlg.table_page.on_delete_all();
    ASSERT_EQ(working_shop()->GetEachTableCount(), 0);
    QTreeWidgetItem* shop_node = dlg.root_item->child(0);
    QTreeWidgetItem* cities_node = dlg.root_item->child(1);
    // Another node is refused: the message (once more while the database node is selected
    // again), and the database stays the tree's current one.
    const std::size_t before = env.messages.texts().size();
    dlg.tree->setCurrentItem(cities_node);
    const std::vector<std::string> texts = env.messages.texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + std::ptrdiff_t(before), texts.end()),
              (std::vector<std::string>{"Must be with one datasheet!", "Must be with one datasheet!"}));
    EXPECT_EQ(dlg.tree->currentItem(), shop_node);
    // The node and the remembered alias are checked separately, since the tree could show one
    // database while the dialog works on another.
    EXPECT_EQ(dlg.tree->current_alias, "shop");
    EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), "Table");
    // Leaving the Table page is refused as well.
    show_tab("State");
    EXPECT_EQ(env.messages.texts().back(), "Should be one datasheet in database at least!");
    EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), "Table");
    // With a table chosen again the change goes through.
    dlg.table_page.on_add_all();
    ASSERT_GT(working_shop()->GetEachTableCount(), 0);
    // Taken again after on_add_all, so the check proves that the permitted change shows no
    // message.
    const std::size_t now = env.messages.texts().size();
    dlg.tree->setCurrentItem(cities_node);
    EXPECT_EQ(env.messages.texts().size(), now);
    EXPECT_EQ(dlg.tree->currentItem(), cities_node);
    EXPECT_EQ(dlg.tree->current_alias, "cities");
}

TEST_F(PagesTest, TableTypesListTheOutsideTablesAgain) {
    open(0);
    show_tab("Table");
    CDatasource_property_page_table& page = dlg.table_page;
    // The parameter hides the fixture's dlg: inside the lambda dlg is the table-type dialog. Only
    // box 1376, which stands for "VIEW", is left ticked.
    env.messages.on_next<CDatasource_ODBC_table_type_dlg>("CDatasource_ODBC_table_type_dlg", [](auto* dlg) {
        for (const auto& k : CDatasource_ODBC_table_type_dlg::kKinds)
            res::control<QCheckBox>(dlg, k.control)->setChecked(k.control == 1376);
        dlg->OnOK();
        return platform::IDOK;
    });
    page.on_table_type();
    EXPECT_EQ(working_shop()->table_types, (std::vector<std::string>{"VIEW"}));
    // The two tables that were on offer are gone and only the view is left.
    EXPECT_EQ(page_items(*page.available_list), (std::vector<std::string>{"cheap"}));
    // Tables already chosen stay, although "TABLE" is no longer among the types.
    EXPECT_EQ(page_items(*page.used_list), (std::vector<std::string>{"orders", "items"}));
}

TEST_F(PagesTest, CustomSqlHidesTheTablesAndClearingBringsThemBack) {
    open(0);
    show_tab("SQL");
    CDatasource_property_page_SQL& page = dlg.sql_page;
    QTreeWidgetItem* node = dlg.root_item->child(0);
    page.use_sql_check->setChecked(true);
    // The handler is called by hand after the box is ticked, and it is what hides the table nodes
    // and tabs.
    page.on_use_custom_sql();
    EXPECT_TRUE(page.sql_edit->isEnabled());
    EXPECT_EQ(node->childCount(), 0);
    EXPECT_EQ(visible_tabs(*dlg.tab_sheet), (std::vector<std::string>{"SQL", "Option", "State", "Browse"}));
    // No handler is called after this text is set, so OnOK itself has to take it from the edit.
    page.sql_edit->setPlainText("select id from orders");
    dlg.OnOK();
    auto* saved = dynamic_cast<zelfeed::CEachDataBase_Sql*>(label.doc.database_set.GetEachDataBase_Base("shop"));
    EXPECT_EQ(saved->custom_sql, "select id from orders");
}

TEST_F(PagesTest, ClearingCustomSqlEmptiesIt) {
    // Set in the document before open(), so the dialog must start in the custom SQL state without
    // any handler being run.
    shop->custom_sql = "select id from orders";
    open(0);
    EXPECT_EQ(dlg.root_item->child(0)->childCount(), 0); // no table nodes with custom SQL
    EXPECT_EQ(visible_tabs(*dlg.tab_sheet), (std::vector<std::string>{"SQL", "Option", "State", "Browse"}));
    show_tab("SQL");
    CDatasource_property_page_SQL& page = dlg.sql_page;
    EXPECT_TRUE(page.use_sql_check->isChecked());
    page.use_sql_check->setChecked(false);
    page.on_use_custom_sql();
    // The text is cleared as soon as the box is unticked, not only on OK. Table nodes and all
    // eight tabs return with it.
    EXPECT_TRUE(working_shop()->custom_sql.empty());
    EXPECT_EQ(children(dlg.root_item->child(0)), (std::vector<std::string>{"orders", "items"}));
    EXPECT_EQ(visible_tabs(*dlg.tab_sheet).front(), "Connection");
    EXPECT_EQ(visible_tabs(*dlg.tab_sheet).size(), 8u);
}

TEST_F(PagesTest, RenamingAFieldTouchesOnlyItsOwnTable) {
    // The conditions are built so that "price" appears for both tables: a renaming that went by
    // field name alone would also change those of items.
    auto* so = shop->sorts.NewSort_condition();
    so->table = "orders";
    so->field = "price";
    auto* other = shop->sorts.NewSort_condition();
    other->table = "items";
    other->field = "price";
    auto* s = shop->GetEachTable("orders")->searches.NewSearch_condition();
    s->field = "price";
    // Both sides of this join use "price", so one record shows the side that must change and the
    // side that must not.
    auto* j = shop->joins.NewJoin_condition();
    j->left_table = "orders";
    j->left_field = "price";
    j->right_table = "items";
    j->right_field = "price";
    open(0);
    // From the root: shop, then orders, then its second field, after id.
    QTreeWidgetItem* price = dlg.root_item->child(0)->child(0)->child(1);
    dlg.tree->setCurrentItem(price);
    env.messages.on_next<CDatasource_edit_alias_dlg>("CDatasource_edit_alias_dlg", [](auto* a) {
        // For a field the dialog starts with an empty name, and only the other fields of the same
        // table count as in use.
        EXPECT_TRUE(a->new_name->text().isEmpty());
        EXPECT_EQ(a->names_in_use(), (std::vector<std::string>{"id"}));
        a->new_name->setText("cost");
        a->OnOK();
        return platform::IDOK;
    });
    dlg.state_page.on_alias();
    zelfeed::CEachDataBase_Sql* db = working_shop();
    // The tree node is renamed in place, so the pointer taken before the dialog is still the right
    // one.
    EXPECT_EQ(price->text(0).toStdString(), "cost");
    EXPECT_NE(db->GetEachTable("orders")->GetEachField("cost"), nullptr);
    EXPECT_EQ(db->GetEachTable("orders")->searches.list[0]->field, "cost");
    EXPECT_EQ(db->sorts.list[0]->field, "cost");
    EXPECT_EQ(db->sorts.list[1]->field, "price"); // the same name in another table
    // back() is the join added in this test; the fixture's own join comes before it.
    EXPECT_EQ(db->joins.list.back()->left_field, "cost");
    EXPECT_EQ(db->joins.list.back()->right_field, "price");
    EXPECT_EQ(platform::resources::window_text(res::find_control(&dlg.state_page, 1310)), "cost");
}

TEST_F(PagesTest, RenamingATableAndADatabase) {
    auto* so = shop->sorts.NewSort_condition();
    so->table = "orders";
    so->field = "id";
    open(0);
    QTreeWidgetItem* orders = dlg.root_item->child(0)->child(0);
    dlg.tree->setCurrentItem(orders);
    env.messages.on_next<CDatasource_edit_alias_dlg>("CDatasource_edit_alias_dlg", [](auto* a) {
        EXPECT_EQ(a->new_name->text().toStdString(), "orders");
        // A table's name is checked against the other tables of shop and also against "cities"
        // from the other database. Its own name is not in the list.
        EXPECT_EQ(a->names_in_use(), (std::vector<std::string>{"items", "cities"}));
        a->new_name->setText("cities"); // in use: refused, stays open
        a->OnOK();
        // alias stays empty as long as no name has been accepted, which shows that the refused
        // OnOK did not take the text.
        EXPECT_TRUE(a->alias.empty());
        a->new_name->setText("o.x"); // a "." is refused
        a->OnOK();
        EXPECT_TRUE(a->alias.empty());
        a->new_name->setText("orders2");
        a->OnOK();
        return platform::IDOK;
    });
    dlg.state_page.on_alias();
    // Each refusal has its own message, in the order of the attempts. The accepted "orders2" adds
    // none.
    EXPECT_EQ(env.messages.dialogs, (std::vector<std::string>{"CDatasource_edit_alias_dlg", "CDatasource_alias_in_use",
                                                              "CDatasource_alias_has_dot"}));
    zelfeed::CEachDataBase_Sql* db = working_shop();
    EXPECT_NE(db->GetEachTable("orders2"), nullptr);
    // The fixture's join has orders on its right side, so the new name must reach joins as well as
    // sorts.
    EXPECT_EQ(db->joins.list[0]->right_table, "orders2");
    EXPECT_EQ(db->sorts.list[0]->table, "orders2");
    EXPECT_EQ(orders->text(0).toStdString(), "orders2");

    dlg.tree->setCurrentItem(dlg.root_item->child(0));
    env.messages.on_next<CDatasource_edit_alias_dlg>("CDatasource_edit_alias_dlg", [](auto* a) {
        EXPECT_EQ(a->new_name->text().toStdString(), "shop");
        // For a database only the other databases' aliases count, so the tables of shop are not
        // listed.
        EXPECT_EQ(a->names_in_use(), (std::vector<std::string>{"cities"}));
        a->new_name->setText("shop"); // its own alias is accepted
        a->OnOK();
        EXPECT_EQ(a->alias, "shop");
        // The second OnOK in the same dialog replaces the alias accepted just before, so the
        // caller gets "store".
        a->new_name->setText("store");
        a->OnOK();
        return platform::IDOK;
    });
    dlg.state_page.on_alias();
    EXPECT_EQ(dlg.root_item->child(0)->text(0).toStdString(), "store");
    EXPECT_NE(dlg.working_set.GetEachDataBase_Base("store"), nullptr);
}

TEST(TableTypeDialog, BoxesFromTheListAndTheFixedOrderBack) {
    Environment env;
    struct Case {
        std::vector<std::string> in;
        std::vector<int> tick, untick;
        std::vector<std::string> out;
        bool kinds_enabled;
    };
    // The second row leaves out "bogus" and still returns "VIEW" although the boxes are disabled.
    // In the third, box 1396 is ticked before 1280, yet "TABLE" comes first: the order is fixed
    // and not that of ticking. The last unticks 1280, so its "TABLE" goes and "SYSTEM TABLE" is
    // left.
    const Case cases[] = {
        {{"TABLE", "VIEW", "SYNONYM"}, {}, {}, {"TABLE", "VIEW", "SYNONYM"}, true},
        {{"ENTER TABLE NAME", "VIEW", "bogus"}, {}, {}, {"VIEW", "ENTER TABLE NAME"}, false},
        {{}, {1396, 1280}, {}, {"TABLE", "GLOBAL TEMPORARY"}, true},
        {{"TABLE"}, {1383}, {1280}, {"SYSTEM TABLE"}, true},
    };
    for (const Case& c : cases) {
        CDatasource_ODBC_table_type_dlg dlg(c.in);
        dlg.OnInitDialog();
        EXPECT_EQ(res::control<QCheckBox>(&dlg, 1280)->isEnabled(), c.kinds_enabled);
        // This box must stay enabled in each row, also in the one where 1280 is disabled.
        EXPECT_TRUE(res::control<QCheckBox>(&dlg, 1423)->isEnabled());
        for (int id : c.tick) res::control<QCheckBox>(&dlg, id)->setChecked(true);
        for (int id : c.untick) res::control<QCheckBox>(&dlg, id)->setChecked(false);
        // OnOK is what turns the boxes into table_types, so the result is read only after it.
        dlg.OnOK();
        EXPECT_EQ(dlg.table_types, c.out);
    }
}
