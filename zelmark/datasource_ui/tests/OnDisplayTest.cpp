// The Database set dialog used as a user uses it, on an X server (registered to run under Xvfb;
// skipped on other platforms): a join, a search condition and a sort made with the mouse and the
// keyboard, the records browsed, OK; the saved label reopens with the same set, and its records
// come out joined, searched and sorted.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/datasource_ui/CBrowseGrid.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CText.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

using namespace zelmark;
using namespace dstest;
namespace res = platform::resources;

namespace {

void click_node(QTreeWidget& tree, QTreeWidgetItem* item) {
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    pump();
}

void click_tab(CDatasource_TabSheet& sheet, const std::string& title) {
    for (int i = 0; i < sheet.count(); ++i)
        if (sheet.get_page_title(i) == title) QTest::mouseClick(&sheet, Qt::LeftButton, {}, sheet.tabRect(i).center());
    pump();
}

// Opens the cell's in-place editor with a double click.
QWidget* edit_cell(CGridCtrl& grid, int row, int col) {
    const QRect r = grid.visualRect(grid.model()->index(row, col));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, r.center());
    pump();
    return grid.viewport()->findChild<QComboBox*>() ? static_cast<QWidget*>(grid.viewport()->findChild<QComboBox*>())
                                                    : grid.viewport()->findChild<QLineEdit*>();
}

// Picks an entry of a drop-down cell as the user does.
void pick(CComboGridCtrl& grid, int row, int col, const std::string& text) {
    auto* combo = dynamic_cast<QComboBox*>(edit_cell(grid, row, col));
    ASSERT_NE(combo, nullptr) << row << "," << col;
    const int i = combo->findText(QString::fromStdString(text));
    ASSERT_GE(i, 0) << text;
    combo->setFocus();
    combo->setCurrentIndex(i);
    emit combo->activated(i);
    pump();
}

void click_list(QListWidget& list, const std::string& text) {
    auto found = list.findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found.front()).center());
    pump();
}

std::string archived(zelfeed::CAllDataBase_SQLite& set) {
    platform::CArchive ar(platform::CArchive::store);
    set.Serialize(ar);
    return ar.GetBuffer();
}

} // namespace

TEST(OnXvfb, JoinSearchSortBrowseOkSaveReopenAndPrint) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on an X server (the Xvfb registration)";
    Environment env;
    Label label(env);
    make_sqlite_dsn("zm_dsui_e2e", {"CREATE TABLE orders (id INTEGER, cust TEXT, qty INTEGER)",
                                    "INSERT INTO orders VALUES (1, 'ann', 5), (2, 'bob', 1), (3, 'cyd', 7), "
                                    "(4, 'dan', 2), (5, 'eve', 9)"});
    add_odbc(label.doc.database_set, "shop", "zm_dsui_e2e", "SQLite3", {"orders"});
    testsupport::write_file(env.home / "cities.csv", "id,city\n1,Oslo\n2,Rome\n3,Lima\n5,Kyiv\n");
    add_file(label.doc.database_set, "cities", (env.home / "cities.csv").string(), ",", 1);
    auto* text = dynamic_cast<CText*>(label.doc.add_object(3));
    ASSERT_NE(text, nullptr);
    text->data_sources.sources.clear();
    for (const char* field : {"orders_cust", "cities_city"}) {
        auto source = std::make_unique<CDataSource_DataBase>();
        source->field_name = field;
        text->data_sources.sources.push_back(std::move(source));
    }

    CDatasource_property_dialog dlg{env.database};
    dlg.OnInitDialog();
    dlg.resize(1100, 640);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTreeWidget& tree = *dlg.tree;
    CDatasource_TabSheet& sheet = *dlg.tab_sheet;

    // The join between the two databases.
    click_node(tree, dlg.root_item);
    ASSERT_EQ(sheet.get_cur_page_title(), "Multi-Database Joins");
    CComboGridCtrl& joins = *dlg.mult_database_join_page.grid;
    pick(joins, 1, 1, "shop.orders");
    pick(joins, 1, 2, "id");
    pick(joins, 1, 3, "=");
    pick(joins, 1, 4, "cities.cities");
    pick(joins, 1, 5, "id");
    EXPECT_EQ(joins.GetItemText(1, 6), "Inner Join");

    // A search condition on the SQLite database: qty > 1.
    click_node(tree, dlg.root_item->child(0));
    click_tab(sheet, "Search");
    ASSERT_EQ(sheet.current_title, "Search");
    CComboGridCtrl& search = *dlg.search_page.condition_grid;
    pick(search, 1, 2, "orders.qty");
    pick(search, 1, 3, ">");
    pick(search, 1, 4, "1"); // the values of orders.qty are offered
    EXPECT_EQ(search.GetItemText(1, 4), "1");

    // Sorted by customer, descending.
    click_tab(sheet, "Sort");
    CDatasource_property_page_sort& sort = dlg.sort_page;
    click_list(*sort.available_list, "orders.cust");
    QTest::mouseClick(sort.add_button, Qt::LeftButton);
    pump();
    QTest::mouseClick(res::control<QRadioButton>(&sort, 1306), Qt::LeftButton);
    pump();
    ASSERT_EQ(sort.sort_records.size(), 1u);
    EXPECT_EQ(sort.sort_records[0].direction, 1);

    // Browse the joined records.
    click_node(tree, dlg.root_item);
    click_tab(sheet, "Browse");
    CBrowseGrid& grid = *dlg.browse_page.grid;
    grid.viewport()->repaint();
    pump();
    EXPECT_EQ(grid.GetRowCount(), 4); // ann, cyd, eve with a city, and the heading row
    std::vector<std::string> browsed;
    for (int r = 1; r < grid.GetRowCount(); ++r) browsed.push_back(dlg.browse_page.cell_text(r, 2));
    EXPECT_EQ(browsed, (std::vector<std::string>{"eve", "cyd", "ann"}));

    QTest::mouseClick(dlg.ok_button, Qt::LeftButton);
    pump();
    ASSERT_EQ(dlg.result(), platform::IDOK);
    EXPECT_FALSE(dlg.isVisible());

    const std::filesystem::path file = env.home / "joined.sav";
    ASSERT_TRUE(label.doc.OnSaveDocument(file.string()));
    CZelmarkDoc reopened(env.services);
    ASSERT_TRUE(reopened.OnOpenDocument(file.string()));
    EXPECT_EQ(archived(reopened.database_set), archived(label.doc.database_set));
    ASSERT_EQ(reopened.database_set.join_list.GetArraySize(), 1);
    auto* shop = dynamic_cast<zelfeed::CEachDataBase_Sql*>(reopened.database_set.GetEachDataBase_Base("shop"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->sorts.GetArraySize(), 1);
    EXPECT_EQ(shop->GetEachTable("orders")->searches.GetArraySize(), 1);

    // The print cache of the reopened label: one record per label, joined, searched and sorted.
    ASSERT_EQ(reopened.text_array.get_count(), 1);
    EXPECT_EQ(printed_records(reopened.database_set, *reopened.text_array.get_at(0)),
              (std::vector<std::string>{"eveKyiv", "cydLima", "annOslo"}));
}
