// The buttons of the database wizard and of the Database set dialog under the mouse of a person,
// on an X server (registered to run under Xvfb; skipped elsewhere): every press goes through the
// window, stays down while the window repaints, and must do what the button does. A page that
// takes the keyboard focus while it paints steals it from the held button, which drops the click.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/HeldClick.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/widgets/CMyButton.h"

using namespace zelmark;
using namespace dstest;
using testsupport::held_click;
using testsupport::window_key;
namespace res = platform::resources;

namespace {

#define SKIP_OFF_X_SERVER() \
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on an X server (the Xvfb registration)"

void show_held_and_wait(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(50);
}

void click_row(QTreeWidget& list, int row) {
    QTreeWidgetItem* item = list.topLevelItem(row);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
    QTest::qWait(30);
}

// A held click on a wizard button, then the page the wizard shows.
int press(CWzdDlg_Datasource& w, QPushButton* button) {
    held_click(button);
    return w.current_index;
}

const std::vector<std::string> kHeldShop = {
    "CREATE TABLE orders (id INTEGER, cust VARCHAR(20))",
    "CREATE TABLE items (order_id INTEGER, qty INTEGER, name VARCHAR(30))",
    "INSERT INTO orders VALUES (1, 'ann'), (2, 'bob')",
    "INSERT INTO items VALUES (1, 5, 'nut'), (2, 7, 'bolt')",
};

// A label with the Database set dialog open on its empty set, and wizards on its working copy.
struct Bench {
    Bench() : label(env) {
        wizard_odbc_source().clear();
        dlg.OnInitDialog(); // on an empty set it offers the wizard once, which the recorder cancels
        env.messages.messages.clear();
    }
    std::unique_ptr<CWzdDlg_Datasource> open_wizard() {
        auto w = std::make_unique<CWzdDlg_Datasource>(env.database, 1, &dlg.working_set, &dlg);
        w->OnInitDialog();
        show_held_and_wait(*w);
        return w;
    }

    Environment env;
    Label label;
    CDatasource_property_dialog dlg{env.database};
};

} // namespace

TEST(OnXvfb, WizardTextFileRoadWithTheKeyboardAndTheMouse) {
    SKIP_OFF_X_SERVER();
    Bench b;
    Environment& env = b.env;
    const std::filesystem::path csv = env.home / "towns.csv";
    testsupport::write_file(csv, "id,city\n1,Oslo\n2,Rome\n");
    auto w = b.open_wizard();
    EXPECT_EQ(press(*w, w->next_button), 1);
    EXPECT_EQ(press(*w, w->back_button), 0);
    EXPECT_EQ(press(*w, w->next_button), 1);
    click_row(*w->kind_page.list, 6);
    EXPECT_EQ(press(*w, w->next_button), 2);
    EXPECT_EQ(press(*w, w->back_button), 1);
    EXPECT_EQ(press(*w, w->next_button), 2);

    // The page gave its file field the focus: the path is typed there, key by key.
    QLineEdit* field = w->text_file_page.file_edit;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field);
    for (QChar c : QString::fromStdString(csv.string())) QTest::keyClick(w->windowHandle(), c.toLatin1());
    QTest::qWait(30);
    EXPECT_EQ(field->text().toStdString(), csv.string());
    // Tab reaches Next, and the page leaves it there.
    for (int i = 0; i < 12 && QApplication::focusWidget() != w->next_button; ++i) window_key(w.get(), Qt::Key_Tab);
    QTest::qWait(150);
    EXPECT_EQ(QApplication::focusWidget(), w->next_button);

    EXPECT_EQ(press(*w, w->next_button), 3);
    EXPECT_EQ(press(*w, w->back_button), 2);
    EXPECT_EQ(press(*w, w->next_button), 3);
    EXPECT_EQ(press(*w, w->next_button), 4);
    EXPECT_EQ(press(*w, w->back_button), 3);
    EXPECT_EQ(press(*w, w->next_button), 4);
    held_click(w->finish_button);
    ASSERT_EQ(w->end_result(), platform::IDOK) << ::testing::PrintToString(env.messages.texts());
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(b.dlg.working_set.GetEachDatabaseCount(), 1);
    const zelfeed::CEachDataBase_Base* db = b.dlg.working_set.database_list.front().get();
    EXPECT_EQ(db->source, csv.string());
    ASSERT_EQ(db->tables.size(), 1u);
    EXPECT_EQ(db->tables[0]->fields.size(), 2u);
}

TEST(OnXvfb, WizardOdbcRoadAndEveryConnectionPage) {
    SKIP_OFF_X_SERVER();
    Bench b;
    Environment& env = b.env;
    make_sqlite_dsn("zm_held_shop", kHeldShop);
    auto w = b.open_wizard();
    EXPECT_EQ(press(*w, w->next_button), 1);
    // The first page of each kind with a connection page of its own, and back.
    for (const auto& [kind, first] : std::vector<std::pair<int, int>>{{0, 11}, {1, 14}, {2, 17}, {3, 20}, {4, 8}}) {
        click_row(*w->kind_page.list, kind);
        EXPECT_EQ(press(*w, w->next_button), first) << kind;
        EXPECT_EQ(press(*w, w->back_button), 1) << kind;
    }
    click_row(*w->kind_page.list, 5);
    EXPECT_EQ(press(*w, w->next_button), 5);
    // The type box has the focus; the arrow keys choose each type, and the lower area follows.
    CWizard_datasource_select_ODBC& odbc = w->odbc_page;
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == odbc.type_combo || odbc.type_combo->isAncestorOf(focus));
    for (const auto& [key, type] :
         std::vector<std::pair<Qt::Key, int>>{{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}}) {
        window_key(w.get(), key);
        ASSERT_EQ(odbc.type_combo->currentIndex(), type);
        EXPECT_EQ(res::find_control(&odbc, CWizard_datasource_select_ODBC::IDC_FILE) != nullptr, type == 2);
    }
    auto* sources = res::control<QListWidget>(&odbc, CWizard_datasource_select_ODBC::IDC_LIST);
    ASSERT_NE(sources, nullptr);
    const auto found = sources->findItems("zm_held_shop", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(sources->viewport(), Qt::LeftButton, {}, sources->visualItemRect(found.front()).center());
    EXPECT_EQ(press(*w, w->back_button), 1);
    EXPECT_EQ(press(*w, w->next_button), 5);
    EXPECT_EQ(press(*w, w->next_button), 6) << ::testing::PrintToString(env.messages.texts());

    CWizard_datasource_select_table_odbc& tables = w->odbc_table_page;
    held_click(tables.add_all_button);
    EXPECT_EQ(tables.chosen_list->topLevelItemCount(), 2);
    EXPECT_EQ(press(*w, w->back_button), 5);
    EXPECT_EQ(press(*w, w->next_button), 6);
    held_click(tables.add_all_button);
    EXPECT_EQ(press(*w, w->next_button), 7);
    EXPECT_EQ(press(*w, w->back_button), 6);
    EXPECT_EQ(press(*w, w->next_button), 7);
    held_click(w->finish_button);
    ASSERT_EQ(w->end_result(), platform::IDOK) << ::testing::PrintToString(env.messages.texts());
    EXPECT_EQ(b.dlg.working_set.GetEachDatabaseCount(), 1);
}

TEST(OnXvfb, WizardCancelAndTheCloseBoxEndIt) {
    SKIP_OFF_X_SERVER();
    Bench b;
    for (bool close_box : {false, true}) {
        auto w = b.open_wizard();
        EXPECT_EQ(press(*w, w->next_button), 1);
        click_row(*w->kind_page.list, 6);
        EXPECT_EQ(press(*w, w->next_button), 2);
        held_click(close_box ? w->close_picture : static_cast<QPushButton*>(w->cancel_button));
        EXPECT_EQ(w->end_result(), platform::IDCANCEL) << close_box;
        EXPECT_FALSE(w->isVisible()) << close_box;
    }
    EXPECT_EQ(b.dlg.working_set.GetEachDatabaseCount(), 0);
}

TEST(OnXvfb, DatabaseSetAddCancelAndEscapeOnEveryPage) {
    SKIP_OFF_X_SERVER();
    Environment env;
    Label label(env);
    make_sqlite_dsn("zm_held_set",
                    {"CREATE TABLE parts (id INTEGER, name TEXT)", "INSERT INTO parts VALUES (1, 'nut')"});
    add_odbc(label.doc.database_set, "parts_db", "zm_held_set", "SQLite3", {"parts"});
    for (const std::string title : {"State", "Option", "Table", "Sort", "SQL"}) {
        for (const std::string how : {"escape", "add then cancel"}) {
            SCOPED_TRACE(title + ": " + how);
            CDatasource_property_dialog dlg{env.database};
            ASSERT_TRUE(dlg.OnInitDialog());
            dlg.resize(1100, 640);
            show_held_and_wait(dlg);
            QTreeWidgetItem* node = dlg.root_item->child(0);
            ASSERT_NE(node, nullptr);
            QTest::mouseClick(dlg.tree->viewport(), Qt::LeftButton, {}, dlg.tree->visualItemRect(node).center());
            // The page is reached from another one, so that it is shown anew.
            CDatasource_TabSheet& sheet = *dlg.tab_sheet;
            for (const std::string& tab : {std::string("Browse"), title})
                for (int i = 0; i < sheet.count(); ++i)
                    if (sheet.get_page_title(i) == tab)
                        QTest::mouseClick(&sheet, Qt::LeftButton, {}, sheet.tabRect(i).center());
            QTest::qWait(100);
            ASSERT_EQ(sheet.get_cur_page_title(), title);
            if (how == "escape") {
                // Escape from where the page put the focus.
                QWidget* page = sheet.tab_page(sheet.currentIndex());
                ASSERT_NE(page, nullptr);
                QWidget* focus = QApplication::focusWidget();
                EXPECT_TRUE(focus == page || page->isAncestorOf(focus))
                    << (focus ? focus->metaObject()->className() : "no focus");
                window_key(&dlg, Qt::Key_Escape);
            } else {
                env.messages.dialogs.clear();
                held_click(dlg.add_button);
                EXPECT_EQ(env.messages.dialogs, std::vector<std::string>{"CWzdDlg_Datasource"});
                ASSERT_TRUE(dlg.isVisible());
                held_click(dlg.cancel_button);
            }
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.result(), platform::IDCANCEL);
        }
    }
}
