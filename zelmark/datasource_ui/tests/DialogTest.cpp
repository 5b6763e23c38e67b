// The Database set dialog on real documents: the tree and its tab sets, deleting, the working copy
// written back on OK as one undo step, Cancel, and the local cache file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/DialogChecks.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CBrowseGrid.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

using namespace zelmark;
using namespace dstest;

namespace {

// The data is chosen for the checks below: the length in VARCHAR(30) of items.name is read back as
// a field size, and the order ids 1 and 2 each match one id in the cities file, so joining orders
// to cities gives two records.
const std::vector<std::string> kShop = {
    "CREATE TABLE orders (id INTEGER, cust VARCHAR(20))",
    "CREATE TABLE items (order_id INTEGER, qty INTEGER, name VARCHAR(30))",
    "INSERT INTO orders VALUES (1, 'ann'), (2, 'bob')",
    "INSERT INTO items VALUES (1, 5, 'nut'), (2, 7, 'bolt'), (2, 1, 'gear')",
};

// A snapshot of the page titles from left to right. The sheet's pages change with the selected
// node, so take it again after each selection.
std::vector<std::string> tabs(const CDatasource_TabSheet& sheet) {
    std::vector<std::string> out;
    for (int i = 0; i < sheet.count(); ++i) out.push_back(sheet.get_page_title(i));
    return out;
}

// The tree as "text" lines indented by depth.
std::vector<std::string> tree_lines(QTreeWidget& tree) {
    std::vector<std::string> out;
    // A std::function and not an auto lambda, because the body calls itself by name. Parents come
    // before their children, and a table at depth 2 is written with four leading spaces, as "
    // orders".
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        out.push_back(std::string(std::size_t(depth) * 2, ' ') + item->text(0).toStdString());
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i), 0);
    return out;
}

// Reads a State page control by its id. A control that does not exist gives "<missing>", so a
// wrong id fails as a readable text difference and not as a null access.
std::string state_text(CDatasource_property_dialog& dlg, int id) {
    QWidget* w = platform::resources::find_control(&dlg.state_page, id);
    return w ? platform::resources::window_text(w) : std::string("<missing>");
}

// The order of the members matters: env is built first because label takes it by reference and the
// constructor body uses its home directory, and it is destroyed last.
class DialogTest : public ::testing::Test {
protected:
    DialogTest() : label(env) {
        make_sqlite_dsn("zm_dsui_shop", kShop);
        csv = env.home / "cities.csv";
        // The first line holds the field names; add_file is told so by its last argument 1, which
        // leaves two records, ids 1 and 2.
        testsupport::write_file(csv, "id,city\n1,Oslo\n2,Rome\n");
    }
    // Fixes the node positions the tests count on: shop is child 0 of the root and cities child 1.
    // A failed ASSERT leaves only this helper, not the test that called it, so the test body would
    // still go on.
    void add_shop_and_cities() {
        ASSERT_NE(add_odbc(label.doc.database_set, "shop", "zm_dsui_shop", "SQLite3", {"orders", "items"}), nullptr);
        ASSERT_NE(add_file(label.doc.database_set, "cities", csv.string(), ",", 1), nullptr);
    }
    Environment env;
    Label label;
    std::filesystem::path csv;
};

} // namespace

TEST_F(DialogTest, OpensOnTheDocumentsSetWithTheLastDatabaseSelected) {
    add_shop_and_cities();
    CDatasource_property_dialog dlg{env.database};
    // The tests run no modal loop. They call the handlers directly, so OnInitDialog has to come
    // before any use of the tree or pages, and each test ends the dialog itself with OnCancel or
    // OnOK.
    dlg.OnInitDialog();
    EXPECT_EQ(tree_lines(*dlg.tree),
              (std::vector<std::string>{"All database", "  shop", "    orders", "      id", "      cust", "    items",
                                        "      order_id", "      qty", "      name", "  cities", "    cities",
                                        "      id", "      city"}));
    // Cities was added last, so it is the one selected on opening.
    EXPECT_EQ(dlg.tree->current_alias, "cities");
    EXPECT_EQ(tabs(*dlg.tab_sheet), (std::vector<std::string>{"Search", "Option", "State", "Browse"}));
    EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), "State");
    EXPECT_EQ(state_text(dlg, 1310), "cities");
    EXPECT_TRUE(dlg.delete_button->isEnabled());
    // The working copy is a copy: the document's set is another object with the same content.
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 2);
    EXPECT_NE(dlg.working_set.GetEachDataBase_Base("shop"), label.doc.database_set.GetEachDataBase_Base("shop"));
    dlg.OnCancel();
}

TEST_F(DialogTest, TabSetsPerNodeKind) {
    add_shop_and_cities();
    // A third database on the same data source but with a single table. It shows that Connection,
    // the page for joins between tables, is offered from two tables on.
    ASSERT_NE(add_odbc(label.doc.database_set, "one", "zm_dsui_shop", "SQLite3", {"orders"}), nullptr);
    CDatasource_property_dialog dlg{env.database};
    dlg.OnInitDialog();
    QTreeWidgetItem* root = dlg.root_item;
    struct Case {
        QTreeWidgetItem* node;
        std::vector<std::string> tabs;
        bool delete_enabled;
    };
    QTreeWidgetItem* shop = root->child(0);
    // The expected tabs go by the node's kind: SQL database with two tables, with one table, text
    // file, table, field, root. Deleting is offered for databases and tables only. The root stands
    // last because the checks after the loop read the page it leaves in view.
    const Case cases[] = {
        {shop, {"Connection", "Search", "Table", "Sort", "SQL", "Option", "State", "Browse"}, true},
        {root->child(2), {"Search", "Table", "Sort", "SQL", "Option", "State", "Browse"}, true},
        {root->child(1), {"Search", "Option", "State", "Browse"}, true},
        {shop->child(0), {"State", "Browse"}, true},
        {shop->child(0)->child(1), {"State", "Browse"}, false},
        {root, {"Multi-Database Joins", "State", "Browse"}, false},
    };
    for (const Case& c : cases) {
        dlg.tree->setCurrentItem(c.node);
        EXPECT_EQ(tabs(*dlg.tab_sheet), c.tabs) << c.node->text(0).toStdString();
        EXPECT_EQ(dlg.delete_button->isEnabled(), c.delete_enabled) << c.node->text(0).toStdString();
    }
    // The root with three databases: Multi-Database Joins in view, "Database No." 3.
    EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), "Multi-Database Joins");
    // The count covers both kinds of database: shop, cities and one.
    EXPECT_EQ(state_text(dlg, 1324), "3");
    // A field's State page: second name, name, size, type.
    dlg.tree->setCurrentItem(shop->child(1)->child(2));
    // The node chosen is the third field of the second table, items.name, so the size 30 below is
    // the length declared for it in kShop.
    EXPECT_EQ(state_text(dlg, 1321), "name");
    EXPECT_EQ(state_text(dlg, 1310), "name");
    EXPECT_EQ(state_text(dlg, 1316), "30");
    EXPECT_EQ(state_text(dlg, 1322), "TEXT");
    dlg.OnCancel();
}

TEST_F(DialogTest, EveryPageOfEveryNodeLeavesTheButtonsFreeAndSpeaksEnglish) {
    add_shop_and_cities();
    // Set before the dialog is constructed, so that the texts made during construction are in this
    // language too. The setting is static and outlives the dialog, which is why it is put back to
    // 0 at the end.
    zelfeed::CLanguage::SetBuiltinLanguage(0x409);
    CDatasource_property_dialog dlg{env.database};
    dlg.OnInitDialog();
    dlg.show();
    QTreeWidgetItem* shop = dlg.root_item->child(0);
    // One node of each kind, so that each different set of tabs is walked through. The root has
    // two databases here, enough for its Multi-Database Joins page.
    for (QTreeWidgetItem* node :
         {dlg.root_item, shop, shop->child(0), shop->child(0)->child(1), dlg.root_item->child(1)}) {
        dlg.tree->setCurrentItem(node);
        // The number of tabs is asked for each node, since selecting a node changes the set.
        for (int tab = 0; tab < int(tabs(*dlg.tab_sheet).size()); ++tab) {
            dlg.tab_sheet->select_tab(tab);
            // Rendering the dialog makes Qt carry out pending layout work, so the geometry checked
            // next is that of the page just selected. The image itself is not used.
            dlg.grab();
            // Names the node and page in the failure output, which would otherwise be the same for
            // each round of the two loops. The checks are EXPECTs, so a failure still reaches the
            // language reset below.
            SCOPED_TRACE(node->text(0).toStdString() + " " + dlg.tab_sheet->get_cur_page_title());
            EXPECT_EQ(testsupport::layout_faults(&dlg), std::vector<std::string>{});
            for (const std::string& text : testsupport::shown_texts(&dlg))
                EXPECT_FALSE(testsupport::has_cjk(text)) << text;
        }
    }
    zelfeed::CLanguage::SetBuiltinLanguage(0);
    dlg.OnCancel();
}

TEST_F(DialogTest, RootWithOneDatabaseShowsStateAndBrowse) {
    ASSERT_NE(add_file(label.doc.database_set, "cities", csv.string(), ",", 1), nullptr);
    CDatasource_property_dialog dlg{env.database};
    dlg.OnInitDialog();
    dlg.tree->setCurrentItem(dlg.root_item);
    // With one database there is nothing to join across databases, so the first tab the root has
    // with two or more is absent.
    EXPECT_EQ(tabs(*dlg.tab_sheet), (std::vector<std::string>{"State", "Browse"}));
    EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), "State");
    EXPECT_EQ(state_text(dlg, 1324), "1");
    dlg.OnCancel();
}

TEST_F(DialogTest, KeepsTheCurrentPageWhenTheNewNodeHasIt) {
    add_shop_and_cities();
    ASSERT_NE(add_odbc(label.doc.database_set, "one", "zm_dsui_shop", "SQLite3", {"orders"}), nullptr);
    CDatasource_property_dialog dlg{env.database};
    dlg.OnInitDialog();
    dlg.tree->setCurrentItem(dlg.root_item->child(0));
    // Shop has two tables, so its tabs begin Connection, Search, Table, Sort, and Sort is index 3.
    dlg.tab_sheet->set_active_tab(3); // Sort
    ASSERT_EQ(dlg.tab_sheet->current_title, "Sort");
    // The sheet's keys turn the pages from the tree: Ctrl+Tab and Ctrl+Page Down to the next,
    // Ctrl+Shift+Tab and Ctrl+Page Up to the one before.
    dlg.show();
    dlg.activateWindow();
    // Without an active window QApplication::focusWidget() can be null, and the key clicks below
    // are sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    dlg.tree->setFocus();
    // Two turns forward and two back, each starting where the last one ended: Sort, SQL, Option,
    // SQL, Sort. The walk has to end on Sort because the node changes after it start from there.
    // Qt reports Shift+Tab as Key_Backtab, hence the third entry.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* page;
    } turns[] = {{Qt::Key_Tab, Qt::ControlModifier, "SQL"},
                 {Qt::Key_PageDown, Qt::ControlModifier, "Option"},
                 {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "SQL"},
                 {Qt::Key_PageUp, Qt::ControlModifier, "Sort"}};
    for (const auto& t : turns) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(t.key), t.modifiers);
        EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), t.page) << t.key;
    }
    dlg.tree->setCurrentItem(dlg.root_item->child(2));
    // The page is kept by title, not by position: this database has one table and so no Connection
    // tab, which puts Sort at index 2 where shop has it at 3.
    EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), "Sort");
    dlg.tree->setCurrentItem(dlg.root_item->child(1)); // a text file has no Sort
    // The fallback is State, not the first tab, which for a text file would be Search.
    EXPECT_EQ(dlg.tab_sheet->get_cur_page_title(), "State");
    dlg.OnCancel();
}

TEST_F(DialogTest, DeletingDatabasesAndTables) {
    add_shop_and_cities();
    // A join across databases names its tables as "alias.table". The inner join further down stays
    // within one database and uses the plain table name.
    zelfeed::CJoin_condition* j = label.doc.database_set.join_list.NewJoin_condition();
    j->left_table = "shop.orders";
    j->left_field = "id";
    j->operate = "=";
    j->right_table = "cities.cities";
    j->right_field = "id";
    CDatasource_property_dialog dlg{env.database};
    dlg.OnInitDialog();
    QTreeWidgetItem* shop = dlg.root_item->child(0);
    // Points into the working copy, so what is set up here never reaches the document. It is used
    // only until shop itself is deleted below.
    auto* db = dynamic_cast<zelfeed::CEachDataBase_Sql*>(dlg.working_set.GetEachDataBase_Base("shop"));
    db->custom_sql = "";
    zelfeed::CJoin_condition* inner = db->joins.NewJoin_condition();
    inner->left_table = "orders";

    // A table of a database with two: joins, custom SQL and the Connection grid go with it.
    dlg.tree->setCurrentItem(shop->child(0));
    // Deletes whatever node is current, which is why each deletion is preceded by a selection.
    dlg.on_delete();
    EXPECT_EQ(db->GetEachTableCount(), 1);
    EXPECT_EQ(db->joins.GetArraySize(), 0);
    // Row 0 is the heading, so a count of 1 means that the grid holds no join rows at all.
    EXPECT_EQ(dlg.connection_page.grid->GetRowCount(), 1);
    // The only table is refused.
    dlg.tree->setCurrentItem(shop->child(0));
    // The items table has moved up to child 0 after orders was deleted, and as the only table left
    // it has to stay.
    dlg.on_delete();
    EXPECT_EQ(db->GetEachTableCount(), 1);
    EXPECT_EQ(env.messages.texts().back(), "Must be with one datasheet!");

    // One of two databases: the cross-database joins go with it.
    dlg.tree->setCurrentItem(shop);
    // The cross-database join set up at the start refers to shop.orders, so it cannot outlive
    // shop.
    dlg.on_delete();
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 1);
    EXPECT_EQ(dlg.working_set.join_list.GetArraySize(), 0);
    // The last one: State and Browse, "Database No." 0.
    dlg.tree->setCurrentItem(dlg.root_item->child(0));
    // Cities is now child 0. Unlike the last table of a database, the last database may be
    // deleted, which leaves an empty set.
    dlg.on_delete();
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 0);
    EXPECT_EQ(tabs(*dlg.tab_sheet), (std::vector<std::string>{"State", "Browse"}));
    EXPECT_EQ(state_text(dlg, 1324), "0");
    // The document is untouched until OK.
    EXPECT_EQ(label.doc.database_set.GetEachDatabaseCount(), 2);
    dlg.OnCancel();
}

TEST_F(DialogTest, OkIsOneUndoStepOfTheWholeSet) {
    add_shop_and_cities();
    // Cleared after the set is filled, so that a modified document further down can only come from
    // OnOK.
    label.doc.SetModifiedFlag(false);
    CDatasource_property_dialog dlg{env.database};
    dlg.OnInitDialog();
    dlg.tree->setCurrentItem(dlg.root_item->child(1));
    dlg.on_delete();
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), platform::IDOK);
    EXPECT_EQ(label.doc.database_set.GetEachDatabaseCount(), 1);
    EXPECT_TRUE(label.doc.IsModified());
    // An ASSERT, because the undo below needs this step to exist.
    ASSERT_EQ(label.doc.undo_manager->undo_list.size(), 1u);
    // Undo and redo are checked on the count and on the alias: cities comes back with the undo and
    // is gone again after the redo.
    EXPECT_EQ(label.doc.undo_manager->undo(nullptr, &label.view), 1);
    EXPECT_EQ(label.doc.database_set.GetEachDatabaseCount(), 2);
    EXPECT_NE(label.doc.database_set.GetEachDataBase_Base("cities"), nullptr);
    EXPECT_EQ(label.doc.undo_manager->redo(nullptr, &label.view), 1);
    EXPECT_EQ(label.doc.database_set.GetEachDatabaseCount(), 1);
    EXPECT_EQ(label.doc.database_set.GetEachDataBase_Base("cities"), nullptr);
}

TEST_F(DialogTest, CancelChangesNeitherTheSetNorTheModifiedFlagAndNoCacheRemains) {
    // Two databases joined: Browse of the root fills the cache.
    ASSERT_NE(add_odbc(label.doc.database_set, "shop", "zm_dsui_shop", "SQLite3", {"orders"}), nullptr);
    // Shop has only orders here, so the root's Browse shows one record for each pair the join
    // finds.
    ASSERT_NE(add_file(label.doc.database_set, "cities", csv.string(), ",", 1), nullptr);
    zelfeed::CJoin_condition* j = label.doc.database_set.join_list.NewJoin_condition();
    j->left_table = "shop.orders";
    j->left_field = "id";
    j->operate = "=";
    j->right_table = "cities.cities";
    j->right_field = "id";
    label.doc.SetModifiedFlag(false);
    CDatasource_property_dialog dlg{env.database};
    dlg.OnInitDialog();
    dlg.tree->setCurrentItem(dlg.root_item);
    // With two databases the root's tabs are Multi-Database Joins, State, Browse, hence index 2.
    dlg.tab_sheet->set_active_tab(2); // Browse
    ASSERT_EQ(dlg.tab_sheet->get_cur_page_title(), "Browse");
    // Three rows are the heading and two joined records, order 1 with Oslo and order 2 with Rome.
    // Without the join condition the two tables would give four records and a count of 5.
    ASSERT_EQ(dlg.browse_page.grid->GetRowCount(), 3);
    EXPECT_EQ(dlg.browse_page.cell_text(1, 0), "1");
    const std::string cache = zelfeed::CCtrlDatasource_SQLite::cache_file_path();
    // Shows that browsing did create the cache. Without this the last check, that the file is
    // gone, would also pass if there had never been one.
    ASSERT_TRUE(std::filesystem::exists(cache));
    dlg.tree->setCurrentItem(dlg.root_item->child(0));
    // Gives Cancel a pending change to drop: the working copy now has one database, while the
    // document must still have two.
    dlg.on_delete();
    dlg.OnCancel();
    EXPECT_EQ(dlg.result(), platform::IDCANCEL);
    EXPECT_EQ(label.doc.database_set.GetEachDatabaseCount(), 2);
    EXPECT_FALSE(label.doc.IsModified());
    EXPECT_TRUE(label.doc.undo_manager->undo_list.empty());
    EXPECT_FALSE(std::filesystem::exists(cache));
}
