// The page hand-over, in both variants: the dialog's (tab changes and OK) and the tree's (node
// changes), on the grids, lists and edits of the real pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/widgets/CComboGridCtrl.h"

using namespace zelmark;
using namespace dstest;
using zelfeed::CEachDataBase_Base;

namespace {

using Row = std::vector<std::string>; // the cells from column 1 on

// Replaces the data rows and keeps row 0, the heading. Cell c of a row goes to column c + 1, after
// the " " that InsertRow puts in column 0. A short row such as {"x"} sets column 1 only.
void set_rows(CComboGridCtrl& grid, const std::vector<Row>& rows) {
    while (grid.GetRowCount() > 1) grid.DeleteRow(grid.GetRowCount() - 1);
    for (const Row& r : rows) {
        const int at = grid.InsertRow(" ");
        for (std::size_t c = 0; c < r.size(); ++c) grid.SetItemText(at, int(c) + 1, r[c]);
    }
}

// Reads columns 1 to 6 of each row below the heading, however many were set, so a row left blank
// compares equal to Row(6).
std::vector<Row> rows_of(const CComboGridCtrl& grid) {
    std::vector<Row> out;
    for (int r = 1; r < grid.GetRowCount(); ++r) {
        Row row;
        for (int c = 1; c <= 6; ++c) row.push_back(grid.GetItemText(r, c));
        out.push_back(row);
    }
    return out;
}

// Writes a join as "table(source).field=table(source).field". An empty pair of brackets therefore
// shows that no source name was stored.
std::vector<std::string> joins_of(const zelfeed::CJoin_conditionArray& joins) {
    std::vector<std::string> out;
    for (const auto& j : joins.list)
        out.push_back(j->left_table + "(" + j->left_table_source + ")." + j->left_field + j->operate + j->right_table +
                      "(" + j->right_table_source + ")." + j->right_field);
    return out;
}

// Lists the conditions by table and then by their order within the table, not in the order of the
// grid rows. The part after "|" is the connective, so "orders:id<5|" has none.
std::vector<std::string> searches_of(const CEachDataBase_Base& db) {
    std::vector<std::string> out;
    for (const auto& t : db.tables)
        for (const auto& s : t->searches.list)
            out.push_back(t->name + ":" + s->field + s->operate + s->value + "|" + s->connective);
    return out;
}

std::vector<std::string> hand_items(const QListWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.item(i)->text().toStdString());
    return out;
}

// The variant for two-column lists: each entry is written as the first column, a colon and the
// second, for example "orders:TABLE".
std::vector<std::string> hand_items(const QTreeWidget& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out.push_back(list.topLevelItem(i)->text(0).toStdString() + ":" + list.topLevelItem(i)->text(1).toStdString());
    return out;
}

// The dialog is a member, constructed before the constructor body runs, but it is opened with
// OnInitDialog only after both databases are in the document. It is declared after env and label
// so that it is destroyed before them.
class HandOverTest : public ::testing::Test {
protected:
    HandOverTest() : label(env) {
        // The table orders_old is created but not chosen. Its name begins with that of a chosen
        // table, which the test of the Table page needs.
        make_sqlite_dsn("zm_dsui_hand", {"CREATE TABLE orders (id INTEGER, cust TEXT)",
                                         "CREATE TABLE items (order_id INTEGER, qty INTEGER, name TEXT)",
                                         "CREATE TABLE orders_old (id INTEGER)"});
        shop = add_odbc(label.doc.database_set, "shop", "zm_dsui_hand", "SQLite3", {"orders", "items"});
        join(shop->joins, "items", "order_id", "orders", "id");
        csv = env.home / "cities.csv";
        testsupport::write_file(csv, "id,city\n1,Oslo\n");
        add_file(label.doc.database_set, "cities", csv.string(), ",", 1);
        dlg.OnInitDialog();
        // These point into the dialog's working copy, while shop points into the document. The
        // names db and sql are the same object, the second seen as an SQL database for its sorts
        // and custom SQL.
        db = dlg.working_set.GetEachDataBase_Base("shop");
        sql = dynamic_cast<zelfeed::CEachDataBase_Sql*>(db);
    }
    // Runs after each test, including the one that has already closed the dialog with OnOK.
    ~HandOverTest() override { dlg.OnCancel(); }
    // Appends an "=" join and leaves the source names and the join kind as NewJoin_condition made
    // them.
    zelfeed::CJoin_condition* join(zelfeed::CJoin_conditionArray& list, const char* l, const char* lf, const char* r,
                                   const char* rf) {
        auto* j = list.NewJoin_condition();
        j->left_table = l;
        j->left_field = lf;
        j->operate = "=";
        j->right_table = r;
        j->right_field = rf;
        return j;
    }
    Environment env;
    Label label;
    zelfeed::CEachDataBase_ODBC* shop = nullptr;
    std::filesystem::path csv;
    CDatasource_property_dialog dlg{env.database};
    CEachDataBase_Base* db = nullptr;
    zelfeed::CEachDataBase_Sql* sql = nullptr;
};

} // namespace

TEST_F(HandOverTest, JoinsLoadedAndTakenByBothVariants) {
    CComboGridCtrl& grid = *dlg.connection_page.grid;
    // Removes the join that the working copy got from the document in the constructor, so the list
    // holds just the two added next.
    db->joins.CleanArray();
    join(db->joins, "items", "order_id", "orders", "id");
    join(db->joins, "orders", "id", "items", "qty");
    // Two joins give three rows, the last one blank for a new entry. "Inner Join" is what a join
    // shows when its kind was never set, as with those made by the join helper.
    const std::vector<Row> loaded = {{"items", "order_id", "=", "orders", "id", "Inner Join"},
                                     {"orders", "id", "=", "items", "qty", "Inner Join"},
                                     {"", "", "", "", "", ""}};
    dlg.load_connection_page(db);
    EXPECT_EQ(rows_of(grid), loaded);
    // Overwrites what the dialog's load left, so the next check can pass only if the tree's load
    // fills the grid again.
    set_rows(grid, {{"x"}});
    dlg.tree->load_connection_page(db);
    EXPECT_EQ(rows_of(grid), loaded);

    db->joins.CleanArray();
    dlg.load_connection_page(db);
    // The blank row remains even when there are no joins.
    EXPECT_EQ(rows_of(grid).size(), 1u);
    dlg.tree->load_connection_page(db);
    EXPECT_EQ(rows_of(grid).size(), 1u);

    // Taking stops at the first row without an operator; the source names are filled.
    for (auto take : {&CDatasource_property_dialog::take_connection_page}) {
        // The second row has no operator, so taking ends there without an error, and the complete
        // third row is not stored.
        set_rows(grid, {{"items", "order_id", "=", "orders", "id"},
                        {"items", "qty", "", "orders", "id"},
                        {"orders", "id", "=", "items", "qty"}});
        EXPECT_EQ((dlg.*take)(db), 0);
        EXPECT_EQ(joins_of(db->joins), (std::vector<std::string>{"items(items).order_id=orders(orders).id"}));
    }
    // The grid still holds the three rows set above. The database already has the join from the
    // dialog's take, so a result of one join and not two shows that a take replaces the list.
    EXPECT_EQ(dlg.tree->take_connection_page(db), 0);
    EXPECT_EQ(joins_of(db->joins), (std::vector<std::string>{"items(items).order_id=orders(orders).id"}));
}

TEST_F(HandOverTest, AnUnknownTableInConnectionStopsWithTheMessageKeepingTheRowsAbove) {
    CComboGridCtrl& grid = *dlg.connection_page.grid;
    const std::vector<Row> rows = {{"items", "order_id", "=", "orders", "id"},
                                   {"items", "qty", "=", "nowhere", "id"},
                                   {"orders", "id", "=", "items", "qty"}};
    set_rows(grid, rows);
    // Returns 1 on the unknown table in the second row. The first row is already stored by then,
    // and the valid third row is not reached.
    EXPECT_EQ(dlg.take_connection_page(db), 1);
    EXPECT_EQ(joins_of(db->joins), (std::vector<std::string>{"items(items).order_id=orders(orders).id"}));
    set_rows(grid, rows);
    EXPECT_EQ(dlg.tree->take_connection_page(db), 1);
    EXPECT_EQ(joins_of(db->joins), (std::vector<std::string>{"items(items).order_id=orders(orders).id"}));
    // The tree's take looks in the database itself: a table of another database is unknown too.
    set_rows(grid, {{"items", "order_id", "=", "cities", "id"}});
    // The working set does have a table named cities, but in the other database. As this is the
    // first row, no join is left.
    EXPECT_EQ(dlg.tree->take_connection_page(db), 1);
    EXPECT_TRUE(db->joins.list.empty());
    // One message for each of the three takes that failed; the ones that store their rows add
    // none.
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>(3, "Errors in searching condition!"));
}

TEST_F(HandOverTest, MultiDatabaseJoinsLoadedAndTaken) {
    CComboGridCtrl& grid = *dlg.mult_database_join_page.grid;
    zelfeed::CAllDataBase_SQLite& set = dlg.working_set;
    // A marker that tells a grid left alone from one that was emptied.
    set_rows(grid, {{"kept"}});
    // With no cross-database join the tree leaves the grid; the dialog empties it.
    dlg.tree->load_mult_database_join_page(&set);
    EXPECT_EQ(rows_of(grid).front().front(), "kept");
    dlg.load_mult_database_join_page(&set);
    // Emptied means one blank row, as on the Connection page.
    EXPECT_EQ(rows_of(grid), (std::vector<Row>{Row(6)}));

    join(set.join_list, "shop.orders", "id", "cities.cities", "id");
    const std::vector<Row> loaded = {{"shop.orders", "id", "=", "cities.cities", "id", "Inner Join"}, Row(6)};
    dlg.tree->load_mult_database_join_page(&set);
    EXPECT_EQ(rows_of(grid), loaded);
    dlg.load_mult_database_join_page(&set);
    EXPECT_EQ(rows_of(grid), loaded);

    for (auto take : {0, 1}) {
        // The second row has no operator and ends the taking, so its names x and y are never
        // looked up and raise no message.
        set_rows(grid, {{"shop.items", "order_id", "=", "cities.cities", "id"}, {"shop.items", "qty", "", "x", "y"}});
        if (take == 0) dlg.take_mult_database_join_page(&set);
        else dlg.tree->take_mult_database_join_page(&set);
        // Unlike the Connection page, this take leaves the source names empty, hence the "()".
        // Each variant ends with one join, so the orders join added above, and in the second round
        // the dialog's result, has been replaced.
        EXPECT_EQ(joins_of(set.join_list), (std::vector<std::string>{"shop.items().order_id=cities.cities().id"}));
    }
}

TEST_F(HandOverTest, SearchConditionsLoadedAndTaken) {
    CComboGridCtrl& grid = *dlg.search_page.condition_grid;
    auto* items = db->GetEachTable("items");
    // Two conditions on one field, to show that both are kept and stay in order.
    for (const char* v : {"3", "9"}) {
        auto* s = items->searches.NewSearch_condition();
        s->field = "qty";
        s->operate = ">";
        s->value = v;
        s->connective = "And";
    }
    // The columns are "(", table.field, operator, value, ")" and connective. When there are
    // conditions, no blank row follows them, unlike on the join pages.
    const std::vector<Row> loaded = {{"", "items.qty", ">", "3", "", "And"}, {"", "items.qty", ">", "9", "", "And"}};
    dlg.load_search_page(db);
    EXPECT_EQ(rows_of(grid), loaded);
    dlg.tree->load_search_page(db);
    EXPECT_EQ(rows_of(grid), loaded);
    // Taking back what was just loaded must change nothing. Two conditions and not four show that
    // the stored ones are cleared first.
    EXPECT_EQ(dlg.take_search_page(db), 0);
    EXPECT_EQ(searches_of(*db), (std::vector<std::string>{"items:qty>3|And", "items:qty>9|And"}));
    EXPECT_EQ(dlg.tree->take_search_page(db), 0);
    EXPECT_EQ(searches_of(*db), (std::vector<std::string>{"items:qty>3|And", "items:qty>9|And"}));

    // Two complete rows (the second without connective), one without operator, one more.
    const std::vector<Row> edited = {{"(", "orders.cust", "=", "ann", ")", "Or"},
                                     {"", "orders.id", "<", "5", "", ""},
                                     {"", "orders.id", "", "7", "", ""},
                                     {"", "items.qty", "=", "1", "", ""}};
    for (int variant : {0, 1}) {
        set_rows(grid, edited);
        EXPECT_EQ(variant == 0 ? dlg.take_search_page(db) : dlg.tree->take_search_page(db), 0);
        // The third row has no operator, so the items.qty row after it is not stored. The two
        // earlier conditions on items are gone as well, which shows that a take clears the
        // conditions of the tables it stores nothing for.
        EXPECT_EQ(searches_of(*db), (std::vector<std::string>{"orders:cust=ann|Or", "orders:id<5|"}));
    }
    // Dotted field names: everything after the first "." is the field.
    set_rows(grid, {{"", "orders.a.b", "=", "1"}});
    // The name "orders.a.b" is split into table orders and field a.b. Only the table is looked up,
    // since orders has no such field and the condition is stored all the same.
    dlg.take_search_page(db);
    EXPECT_EQ(searches_of(*db), (std::vector<std::string>{"orders:a.b=1|"}));
    // "(" and ")" are not stored: after take and load they are empty.
    dlg.load_search_page(db);
    EXPECT_EQ(rows_of(grid), (std::vector<Row>{{"", "orders.a.b", "=", "1", "", ""}}));
    // Nothing stored: one empty row.
    db->GetEachTable("orders")->searches.clear();
    // The last take left conditions on orders only, so clearing that one table empties the whole
    // page.
    dlg.load_search_page(db);
    EXPECT_EQ(rows_of(grid), (std::vector<Row>{Row(6)}));
    dlg.tree->load_search_page(db);
    EXPECT_EQ(rows_of(grid), (std::vector<Row>{Row(6)}));
}

TEST_F(HandOverTest, AnUnknownTableInSearchStopsWithTheMessageKeepingTheRowsAbove) {
    CComboGridCtrl& grid = *dlg.search_page.condition_grid;
    const std::vector<Row> rows = {
        {"", "orders.id", "=", "1"}, {"", "nowhere.id", "=", "2"}, {"", "items.qty", "=", "3"}};
    set_rows(grid, rows);
    // Only the first row is kept. The third names a known table but comes after the row that stops
    // the take.
    EXPECT_EQ(dlg.take_search_page(db), 1);
    EXPECT_EQ(searches_of(*db), (std::vector<std::string>{"orders:id=1|"}));
    set_rows(grid, rows);
    EXPECT_EQ(dlg.tree->take_search_page(db), 1);
    EXPECT_EQ(searches_of(*db), (std::vector<std::string>{"orders:id=1|"}));
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>(2, "Errors in searching condition!"));
}

TEST_F(HandOverTest, SortConditionsLoadedAndTaken) {
    CDatasource_property_page_sort& page = dlg.sort_page;
    // Appends to the working copy's sorts in call order, and that order is the sort priority the
    // checks below follow.
    auto sort = [&](const char* t, const char* f, int d) {
        auto* c = sql->sorts.NewSort_condition();
        c->table = t;
        c->field = f;
        c->descending = d;
    };
    sort("orders", "id", 1);
    sort("items", "gone", 0); // a field no longer among the tables' fields
    sort("items", "qty", 0);
    std::vector<std::string> records;
    // Builds the record texts anew on each call, as each load fills the page's records again.
    auto recs = [&] {
        records.clear();
        for (const auto& r : page.sort_records)
            records.push_back(r.table + "." + r.field + (r.direction ? " desc" : ""));
        return records;
    };
    // The dialog drops the unmatched record; the list is alphabetical, the records keep their order.
    dlg.load_sort_page(db);
    // The two tables have five fields in all: the two sorted ones stand here and the other three
    // in the available list. The field "gone" is in neither.
    EXPECT_EQ(hand_items(*page.sort_list), (std::vector<std::string>{"items.qty", "orders.id"}));
    EXPECT_EQ(hand_items(*page.available_list),
              (std::vector<std::string>{"items.name", "items.order_id", "orders.cust"}));
    EXPECT_EQ(recs(), (std::vector<std::string>{"orders.id desc", "items.qty"}));
    EXPECT_TRUE(page.findChild<QRadioButton*>()->isEnabled());
    dlg.take_sort_page(db);
    // The record dropped on loading is lost when the page is taken: three sorts went in and two
    // come back, still with id before qty.
    ASSERT_EQ(sql->sorts.GetArraySize(), 2);
    EXPECT_EQ(sql->sorts.list[0]->field, "id");
    EXPECT_EQ(sql->sorts.list[1]->field, "qty");

    // The tree keeps the unmatched record among the records, not in the list.
    sort("items", "gone", 0);
    // The sort on "gone" has just been added again and so is now the last of three, after id and
    // qty.
    dlg.tree->load_sort_page(db);
    EXPECT_EQ(hand_items(*page.sort_list), (std::vector<std::string>{"items.qty", "orders.id"}));
    EXPECT_EQ(recs(), (std::vector<std::string>{"orders.id desc", "items.qty", "items.gone"}));
    dlg.tree->take_sort_page(db);
    // All three are written back, so a field that no longer exists survives a pass through the
    // tree's variant but not one through the dialog's.
    EXPECT_EQ(sql->sorts.GetArraySize(), 3);

    // A text file: empty lists, both direction buttons disabled.
    CEachDataBase_Base* file = dlg.working_set.GetEachDataBase_Base("cities");
    for (int variant : {0, 1}) {
        if (variant == 0) dlg.load_sort_page(file);
        else dlg.tree->load_sort_page(file);
        EXPECT_EQ(page.sort_list->count() + page.available_list->count(), 0);
        EXPECT_FALSE(page.findChild<QRadioButton*>()->isEnabled());
    }
}

TEST_F(HandOverTest, TablesLoadedWithTheirNameMap) {
    CDatasource_property_page_table& page = dlg.table_page;
    // Filled by hand, so the order of the names is known and neither variant has to ask the
    // outside database.
    db->table_infos = {{"orders_old", "TABLE", ""}, {"orders", "TABLE", ""}, {"items", "VIEW", ""}};
    // A chosen source name that begins another listed name earlier in the list removes that one.
    for (int variant : {0, 1}) {
        if (variant == 0) dlg.load_table_page(db);
        else dlg.tree->load_table_page(db);
        // Traced through: orders meets orders_old first and removes it, items removes its own
        // entry, and the entry orders is what remains.
        EXPECT_EQ(hand_items(*page.available_list), (std::vector<std::string>{"orders:TABLE"}));
        // The used list shows items as TABLE although the list above calls it a VIEW, so the type
        // here does not come from table_infos.
        EXPECT_EQ(hand_items(*page.used_list), (std::vector<std::string>{"orders:TABLE", "items:TABLE"}));
        EXPECT_EQ(page.name_map["orders"], "orders");
    }
    // The dialog lists an empty list from the outside database first; the tree does not.
    db->table_infos.clear();
    dlg.tree->load_table_page(db);
    EXPECT_EQ(page.available_list->topLevelItemCount(), 0);
    EXPECT_EQ(dlg.load_table_page(db), 0);
    // This time only orders_old is left, so in the list read from the database orders was found
    // before orders_old and removed its own entry.
    EXPECT_EQ(hand_items(*page.available_list), (std::vector<std::string>{"orders_old:TABLE"}));
    // The names read are stored in the database object: the two chosen tables and orders_old.
    EXPECT_EQ(db->table_infos.size(), 3u);
    // A text file gives empty lists.
    dlg.load_table_page(dlg.working_set.GetEachDataBase_Base("cities"));
    EXPECT_EQ(page.available_list->topLevelItemCount() + page.used_list->topLevelItemCount(), 0);
}

TEST_F(HandOverTest, CustomSqlLoadedAndTaken) {
    CDatasource_property_page_SQL& page = dlg.sql_page;
    dlg.load_sql_page(db);
    EXPECT_FALSE(page.use_sql_check->isChecked());
    // With no custom SQL the edit shows a statement generated from the chosen tables, here
    // recognized by the table name, and the box stays unchecked.
    EXPECT_NE(page.sql_edit->toPlainText().indexOf("orders"), -1);
    dlg.tree->load_sql_page(db);
    // The edit opens for typing only when custom SQL is in use; compare the check after the loop.
    EXPECT_FALSE(page.sql_edit->isEnabled());
    sql->custom_sql = "select id from orders";
    for (int variant : {0, 1}) {
        if (variant == 0) dlg.load_sql_page(db);
        else dlg.tree->load_sql_page(db);
        EXPECT_TRUE(page.use_sql_check->isChecked());
        EXPECT_EQ(page.sql_edit->toPlainText(), "select id from orders");
    }
    EXPECT_TRUE(page.sql_edit->isEnabled());
    page.sql_edit->setPlainText("select cust from orders");
    // The take copies the edit's text into the database as it stands; "select 1" below names no
    // table and is stored too.
    dlg.take_sql_page(db);
    EXPECT_EQ(sql->custom_sql, "select cust from orders");
    page.sql_edit->setPlainText("select 1");
    dlg.tree->take_sql_page(db);
    EXPECT_EQ(sql->custom_sql, "select 1");
    // A text file has no SQL: the edit is emptied.
    dlg.load_sql_page(dlg.working_set.GetEachDataBase_Base("cities"));
    EXPECT_TRUE(page.sql_edit->toPlainText().isEmpty());
}

TEST_F(HandOverTest, TabChangesHandOverInOrder) {
    dlg.tree->setCurrentItem(dlg.root_item->child(0)); // shop, eight tabs
    CDatasource_TabSheet& sheet = *dlg.tab_sheet;
    // Looks the page up by title, since positions depend on the node. A title that is not there
    // changes nothing. The ASSERT inside also holds for the last call below, where the change is
    // accepted although the sheet ends up back on Table.
    auto go = [&](const std::string& title) {
        for (int i = 0; i < sheet.count(); ++i) {
            if (sheet.get_page_title(i) == title) {
                ASSERT_TRUE(sheet.set_active_tab(i)) << title;
            }
        }
    };
    go("Search");
    set_rows(*dlg.search_page.condition_grid, {{"", "orders.id", ">", "1"}});
    go("SQL"); // the search is stored before the SQL page is loaded
    // The ">" can only come from the search row, because the join between items and orders uses
    // "=". Loading the SQL page before storing the search would give a statement without it.
    EXPECT_NE(dlg.sql_page.sql_edit->toPlainText().indexOf(">"), -1);
    // Leaving Table without a chosen table returns to Table.
    go("Table");
    // Empties the tables behind the page's back, which gives the state of a database with no table
    // chosen.
    db->tables.clear();
    go("Browse");
    // The title the dialog remembers and the tab actually in view must agree after the return, or
    // the next change would take the wrong page.
    EXPECT_EQ(sheet.current_title, "Table");
    EXPECT_EQ(sheet.get_cur_page_title(), "Table");
    EXPECT_EQ(env.messages.texts().back(), "Should be one datasheet in database at least!");
}

TEST_F(HandOverTest, OkTakesThePageInViewAndStaysOpenWhenTheTakeFails) {
    dlg.tree->setCurrentItem(dlg.root_item->child(0));
    CDatasource_TabSheet& sheet = *dlg.tab_sheet;
    sheet.set_active_tab(1); // Search
    // The first row is valid and the second is not, so the take fails after storing one condition
    // in the working copy.
    set_rows(*dlg.search_page.condition_grid, {{"", "orders.id", "=", "1"}, {"", "nowhere.x", "=", "2"}});
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), 0); // still open
    // That one condition must not show in the document: nothing is written back until the take of
    // the page in view succeeds.
    EXPECT_EQ(label.doc.database_set.GetEachDataBase_Base("shop")->GetEachTable("orders")->searches.GetArraySize(), 0);
    EXPECT_TRUE(label.doc.undo_manager->undo_list.empty());
    set_rows(*dlg.search_page.condition_grid, {{"", "orders.id", "=", "1"}});
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), platform::IDOK);
    // One condition and not two: the second take replaced what the failed one had left in the
    // working copy.
    EXPECT_EQ(label.doc.database_set.GetEachDataBase_Base("shop")->GetEachTable("orders")->searches.GetArraySize(), 1);
    // The refused OK added no undo step, so the one here is from the second.
    EXPECT_EQ(label.doc.undo_manager->undo_list.size(), 1u);
}
