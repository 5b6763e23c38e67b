// The database wizard used as a user uses it, on an X server (registered to run under Xvfb; skipped
// elsewhere): "Database Setup" on a new label opens the Database set dialog, which starts the
// wizard on its empty set; an SQLite data source and its table are picked with the mouse, Finish
// and OK put the database into the label, and a text printing one of its fields prints one record
// per label.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"
#include "zelmark/datasource_ui/DatabaseSetup.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CText.h"
#include "zelmark/widgets/CMyButton.h"

using namespace zelmark;
using namespace dstest;
namespace res = platform::resources;

namespace {

void show_wizard_and_wait(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    pump();
}

void click(QWidget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isEnabled());
    QTest::mouseClick(w, Qt::LeftButton);
    pump();
}

void double_click_row(QTreeWidget& list, const std::string& text) {
    auto found = list.findItems(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text;
    const QPoint at = list.visualItemRect(found.front()).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    pump();
}

} // namespace

TEST(OnXvfb, WizardAddsAnSqliteTableToANewLabelAndItsFieldPrints) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "runs on an X server (the Xvfb registration)";
    Environment env;
    Label label(env);
    make_sqlite_dsn("zm_wz_screen", {"CREATE TABLE parts (id INTEGER, name TEXT)",
                                     "INSERT INTO parts VALUES (1, 'nut'), (2, 'bolt'), (3, 'gear')"});
    bool wizard_ran = false, dialog_ran = false;
    env.messages.on_next<CWzdDlg_Datasource>("CWzdDlg_Datasource", [&](CWzdDlg_Datasource* w) -> int {
        wizard_ran = true;
        show_wizard_and_wait(*w);
        EXPECT_EQ(w->current_index, 0);
        click(w->next_button);
        // The kind "ODBC datasource", by a double click.
        double_click_row(*w->kind_page.list, "ODBC datasource");
        EXPECT_EQ(w->current_index, 5);
        auto* sources = res::control<QListWidget>(&w->odbc_page, CWizard_datasource_select_ODBC::IDC_LIST);
        EXPECT_NE(sources, nullptr);
        if (!sources) return platform::IDCANCEL;
        auto found = sources->findItems("zm_wz_screen", Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty()) return platform::IDCANCEL;
        QTest::mouseClick(sources->viewport(), Qt::LeftButton, {}, sources->visualItemRect(found.front()).center());
        pump();
        click(w->next_button);
        EXPECT_EQ(w->current_index, 6) << ::testing::PrintToString(env.messages.texts());
        // The source's one table is chosen already: Finish is offered, Next is not.
        EXPECT_EQ(w->odbc_table_page.chosen_list->topLevelItemCount(), 1);
        EXPECT_FALSE(w->next_button->isEnabled());
        click(w->finish_button);
        return w->result();
    });
    env.messages.on_next<CDatasource_property_dialog>(
        "CDatasource_property_dialog", [&](CDatasource_property_dialog* dlg) -> int {
            dialog_ran = true;
            show_wizard_and_wait(*dlg);
            QTreeWidgetItem* node = dlg->tree->currentItem();
            EXPECT_NE(node, nullptr);
            if (node) {
                EXPECT_EQ(node->text(0), "zm_wz_screen");
                EXPECT_EQ(children(node), std::vector<std::string>{"parts"});
            }
            click(dlg->ok_button);
            return dlg->result();
        });
    EXPECT_EQ(run_database_setup(env.database), platform::IDOK);
    EXPECT_TRUE(wizard_ran);
    EXPECT_TRUE(dialog_ran);
    ASSERT_EQ(label.doc.database_set.GetEachDatabaseCount(), 1);

    auto* text = dynamic_cast<CText*>(label.doc.add_object(3));
    ASSERT_NE(text, nullptr);
    text->data_sources.sources.clear();
    auto source = std::make_unique<CDataSource_DataBase>();
    source->field_name = "parts_name";
    text->data_sources.sources.push_back(std::move(source));
    EXPECT_EQ(printed_records(label.doc.database_set, *text), (std::vector<std::string>{"nut", "bolt", "gear"}));
}
