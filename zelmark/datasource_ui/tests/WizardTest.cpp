// The database wizard: the connection texts of its pages, its page flow and buttons, and whole
// runs that add a database to the Database set dialog's working copy (an SQLite file and the test
// run's PostgreSQL through their ODBC drivers, a text file); the label is saved, reopened, and
// its records print.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "platform/archive/Archive.h"
#include "platform/errors/ErrorCode.h"
#include "platform/resources/DialogBuilder.h"
#include "tests/common/DialogChecks.h"
#include "tests/common/LiveTest.h"
#include "tests/common/OdbcRegistry.h"
#include "tests/common/TestServers.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/TextRecords.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/CWzdDlg_Datasource.h"
#include "zelmark/datasource_ui/WizardTexts.h"
#include "zelmark/datasource_ui/WizardValues.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/model/CDataSource_DataBase.h"
#include "zelmark/model/CText.h"
#include "zelmark/widgets/CComboGridCtrl.h"
#include "zelmark/widgets/CMyButton.h"

using namespace zelmark;
using namespace dstest;
namespace res = platform::resources;
namespace wt = zelmark::wizard_texts;

namespace {

std::string text_value(const std::string& text, const std::string& key) {
    std::string out = "<absent>";
    wt::value_of(text, key, &out);
    return out;
}

std::string wizard_archived(zelfeed::CAllDataBase_SQLite& set) {
    platform::CArchive ar(platform::CArchive::store);
    set.Serialize(ar);
    return ar.GetBuffer();
}

std::vector<std::string> list_rows(const QTreeWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        out.push_back(list->topLevelItem(i)->text(0).toStdString());
    return out;
}

} // namespace

TEST(WizardTexts, BuiltPerKindAndReadBack) {
    const std::string nasty = "p;w=d}{ ";
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> values;
    };
    const std::vector<Case> cases = {
        {wt::access("/d/a.mdb", "", ""), {{"Provider", "Microsoft.Jet.OLEDB.4.0"}, {"Data Source", "/d/a.mdb"}}},
        {wt::access("/d/a;b.mdb", "admin", nasty),
         {{"Data Source", "/d/a;b.mdb"}, {"User ID", "admin"}, {"Jet OLEDB:Database Password", nasty}}},
        {wt::excel("/d/book=1.xls"), {{"Data Source", "/d/book=1.xls"}, {"Extended Properties", "Excel 8.0"}}},
        {wt::sql_server(0, "srv", "db;x", "u", "p"),
         {{"Integrated Security", "SSPI"},
          {"Initial Catalog", "db;x"},
          {"Data Source", "srv"},
          {"User ID", "<absent>"}}},
        {wt::sql_server(1, "srv", "db", "us;er", nasty),
         {{"Password", nasty}, {"User ID", "us;er"}, {"Initial Catalog", "db"}, {"Data Source", "srv"}}},
        {wt::oracle(0, "orcl", "", ""), {{"Provider", "MSDAORA.1.Oracle"}, {"Data Source", "orcl"}}},
        {wt::oracle(1, "orcl", "scott", "t=i;ger"),
         {{"Password", "t=i;ger"}, {"User ID", "scott"}, {"Data Source", "orcl"}, {"Persist Security Info", "True"}}},
        {wt::oracle_test(1, "orcl", "scott", "tiger"), {{"Provider", "MSDAORA"}, {"Password", "tiger"}}},
    };
    for (const Case& c : cases)
        for (const auto& [key, expected] : c.values)
            EXPECT_EQ(text_value(c.text, key), expected) << c.text << " / " << key;
    // The plain forms stay as the stored texts have them.
    EXPECT_EQ(wt::access("/d/a.mdb", "admin", ""),
              "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=/d/a.mdb");
    EXPECT_EQ(wt::sql_server(0, "srv", "db", "", ""), "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security "
                                                      "Info=False;Initial Catalog=db;Data Source=srv");
}

TEST(WizardTexts, AccessRewriteTouchesOnlyTheStandAlonePasswordKey) {
    EXPECT_EQ(wt::access_password_rewrite("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb;Password=secret"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb;Password=;Jet OLEDB:Database Password=secret");
    const std::string kept = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/a.mdb;Jet OLEDB:Database Password=x";
    EXPECT_EQ(wt::access_password_rewrite(kept), kept);
    EXPECT_EQ(text_value(wt::access_password_rewrite("Data Source=/a;Password={a;b}"), "Jet OLEDB:Database Password"),
              "a;b");
}

namespace {

class WizardTest : public ::testing::Test {
protected:
    WizardTest() : label(env) {
        wizard_odbc_source().clear();
        wizard_text_delimiter().clear();
        dlg.OnInitDialog(); // on an empty set it offers the wizard once, which the recorder cancels
        env.messages.messages.clear();
    }
    std::unique_ptr<CWzdDlg_Datasource> open(int mode) {
        auto w = std::make_unique<CWzdDlg_Datasource>(env.database, mode, &dlg.working_set, &dlg);
        w->OnInitDialog();
        return w;
    }
    static void choose_kind(CWzdDlg_Datasource& w, int kind) {
        w.kind_page.list->setCurrentItem(w.kind_page.list->topLevelItem(kind));
    }
    static bool enabled(QPushButton* b) { return b && b->isEnabled(); }
    // Back, Next, Finish as "bnf" with capitals for the enabled ones.
    static std::string buttons(CWzdDlg_Datasource& w) {
        return std::string(1, enabled(w.back_button) ? 'B' : 'b') + (enabled(w.next_button) ? 'N' : 'n') +
               (enabled(w.finish_button) ? 'F' : 'f');
    }
    // Runs the ODBC kind on data source `dsn` up to its table page.
    void odbc_to_tables(CWzdDlg_Datasource& w, const std::string& dsn) {
        w.OnNext();
        choose_kind(w, 5);
        w.OnNext();
        ASSERT_EQ(w.current_index, 5);
        auto* list = res::control<QListWidget>(&w.odbc_page, CWizard_datasource_select_ODBC::IDC_LIST);
        ASSERT_NE(list, nullptr);
        auto found = list->findItems(QString::fromStdString(dsn), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << dsn;
        list->setCurrentItem(found.front());
        ASSERT_EQ(wizard_odbc_source(), dsn);
        w.OnNext();
        ASSERT_EQ(w.current_index, 6) << ::testing::PrintToString(env.messages.texts());
    }
    // Picks a cell of the join grid as the user does: the grid holds the pick, then the page hears of it.
    static void pick(CWizard_datasource_ODBC_join_table& join, int row, int col, const std::string& text) {
        join.grid->SetItemText(row, col, text);
        join.on_cell_choice(row, col, text);
    }
    // Two tables, orders and items, joined on the order number; Finish.
    void two_tables_and_a_join(CWzdDlg_Datasource& w) {
        CWizard_datasource_select_table_odbc& tables = w.odbc_table_page;
        std::vector<std::string> available = list_rows(tables.available_list);
        ASSERT_EQ(available.size(), 2u);
        tables.add_all_tables();
        // The chosen list takes them from the last to the first.
        EXPECT_EQ(list_rows(tables.chosen_list), (std::vector<std::string>{available[1], available[0]}));
        EXPECT_EQ(buttons(w), "BNf");
        w.OnNext();
        ASSERT_EQ(w.current_index, 7);
        EXPECT_EQ(buttons(w), "BnF");
        CWizard_datasource_ODBC_join_table& join = w.odbc_join_page;
        ASSERT_EQ(join.grid->GetRowCount(), 2);
        EXPECT_EQ(*join.grid->column_choices(1), list_rows(tables.chosen_list));
        pick(join, 1, 1, "orders");
        EXPECT_EQ(*join.grid->column_choices(2), (std::vector<std::string>{"id", "cust"}));
        pick(join, 1, 2, "id");
        pick(join, 1, 3, "=");
        pick(join, 1, 4, "items");
        EXPECT_EQ(*join.grid->column_choices(5), (std::vector<std::string>{"order_id", "qty", "name"}));
        pick(join, 1, 5, "order_id");
        EXPECT_EQ(join.grid->GetItemText(1, 6), "Inner Join");
        EXPECT_EQ(join.grid->GetRowCount(), 3);
        w.OnOK();
        EXPECT_EQ(w.result(), platform::IDOK) << ::testing::PrintToString(env.messages.texts());
    }
    // OK on the dialog, a text printing `fields`, the label saved and reopened with the same set;
    // the reopened label's records.
    std::vector<std::string> save_reopen_and_print(const std::vector<std::string>& fields) {
        dlg.OnOK();
        auto* text = dynamic_cast<CText*>(label.doc.add_object(3));
        EXPECT_NE(text, nullptr);
        if (!text) return {};
        text->data_sources.sources.clear();
        for (const std::string& field : fields) {
            auto source = std::make_unique<CDataSource_DataBase>();
            source->field_name = field;
            text->data_sources.sources.push_back(std::move(source));
        }
        const std::filesystem::path file = env.home / "wizard.sav";
        EXPECT_TRUE(label.doc.OnSaveDocument(file.string()));
        CZelmarkDoc reopened(env.services);
        EXPECT_TRUE(reopened.OnOpenDocument(file.string()));
        EXPECT_EQ(wizard_archived(reopened.database_set), wizard_archived(label.doc.database_set));
        if (reopened.text_array.get_count() != 1) return {};
        return printed_records(reopened.database_set, *reopened.text_array.get_at(0));
    }

    Environment env;
    Label label;
    CDatasource_property_dialog dlg{env.database};
};

const std::vector<std::string> kWizardShop = {
    "CREATE TABLE orders (id INTEGER, cust VARCHAR(20))",
    "CREATE TABLE items (order_id INTEGER, qty INTEGER, name VARCHAR(30))",
    "INSERT INTO orders VALUES (1, 'ann'), (2, 'bob')",
    "INSERT INTO items VALUES (1, 5, 'nut'), (2, 7, 'bolt')",
};

} // namespace

TEST_F(WizardTest, PagesInOrderWithTheirTitles) {
    auto w = open(1);
    ASSERT_EQ(w->page_count(), 23);
    EXPECT_EQ(w->page_title(0), "Welcome");
    EXPECT_EQ(w->page_title(5), "Select Datasource");
    EXPECT_EQ(w->page_title(21), "Select table");
    EXPECT_EQ(w->page_title(22), "Connection table");
    for (int k = 0; k < 7; ++k) EXPECT_EQ(CWzdDlg_Datasource::last_page(k) - CWzdDlg_Datasource::first_page(k), 2);
}

TEST_F(WizardTest, EveryPageLeavesTheButtonsFreeAndSpeaksEnglish) {
    zelfeed::CLanguage::SetBuiltinLanguage(0x409);
    auto w = open(1);
    w->show();
    for (int i = 0; i < w->page_count(); ++i) {
        w->SetActivePage(i);
        w->grab();
        SCOPED_TRACE(w->page_title(i));
        EXPECT_EQ(testsupport::layout_faults(w.get()), std::vector<std::string>{});
        for (const std::string& text : testsupport::shown_texts(w.get()))
            EXPECT_FALSE(testsupport::has_cjk(text)) << text;
    }
    zelfeed::CLanguage::SetBuiltinLanguage(0);
    w->OnCancel();
}

TEST_F(WizardTest, FlowAndButtonsOfTheTextFileKind) {
    const std::filesystem::path csv = env.home / "a.txt";
    testsupport::write_file(csv, "x\n1\n");
    auto w = open(1);
    struct Step {
        const char* action;
        int index;
        const char* buttons;
        const char* message;
    };
    const std::vector<Step> steps = {
        {"start", 0, "bNf", ""},
        {"next", 1, "BNf", ""},
        {"back", 0, "bNf", ""},
        {"next", 1, "BNf", ""},
        {"kind6", 1, "BNf", ""},
        {"next", 2, "BNf", ""},
        {"next", 2, "BNf", "Plsease select text file!"},
        {"file", 2, "BNf", ""},
        {"next", 3, "BNf", ""},
        {"custom", 3, "BNf", ""},
        {"next", 3, "BNf", "Please fill in cusomized delimiters!"},
        {"custom|", 3, "BNf", ""},
        {"enter", 4, "BnF", ""}, // Enter presses Next, the default button
        {"back", 3, "BNf", ""},
        {"back", 2, "BNf", ""},
        {"back", 1, "BNf", ""},
    };
    for (const Step& s : steps) {
        env.messages.messages.clear();
        const std::string a = s.action;
        if (a == "next") w->OnNext();
        if (a == "back") w->OnBack();
        if (a == "kind6") choose_kind(*w, 6);
        if (a == "file") {
            env.dialogs.paths = {csv.string()};
            w->text_file_page.select_file();
        }
        if (a == "custom") {
            w->separator_page.delimiter_combo->setCurrentIndex(3);
            w->separator_page.select_delimiter();
            EXPECT_TRUE(w->separator_page.custom_edit->isEnabled());
        }
        if (a == "custom|") w->separator_page.custom_edit->setText("|");
        if (a == "enter") {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(w.get(), &key);
        }
        EXPECT_EQ(w->current_index, s.index) << a;
        EXPECT_EQ(buttons(*w), s.buttons) << a << " at " << s.index;
        // The default button is the one Enter presses: Next, else Finish.
        EXPECT_EQ(w->next_button->isDefault(), s.buttons[1] == 'N') << a;
        EXPECT_EQ(w->finish_button->isDefault(), s.buttons[1] == 'n' && s.buttons[2] == 'F') << a;
        const std::vector<std::string> expected =
            *s.message ? std::vector<std::string>{s.message} : std::vector<std::string>{};
        EXPECT_EQ(env.messages.texts(), expected) << a;
    }
    EXPECT_EQ(wizard_text_delimiter(), "|");
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 0);
    // Back on the first-row page, where Finish is offered, Enter finishes.
    for (int i = 0; i < 3; ++i) w->OnNext();
    ASSERT_EQ(w->current_index, 4);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &key);
    EXPECT_EQ(w->result(), platform::IDOK);
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 1);
}

TEST_F(WizardTest, ConnectionKindsStartOnTheirOwnPageAndBackReturnsToTheKinds) {
    auto w = open(0);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->OnNext();
    EXPECT_EQ(buttons(*w), "bNf"); // from "&Add" the kind page does not go back to the welcome page
    // The list of kinds has the focus as its page shows; Tab goes round the buttons and back to
    // it, and the arrows choose there.
    QTreeWidget* kinds = w->kind_page.list;
    EXPECT_EQ(QApplication::focusWidget(), kinds);
    QTest::keyClick(kinds, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), kinds);
    for (int i = 0; i < 8 && QApplication::focusWidget() != kinds; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), kinds);
    QTest::keyClick(kinds, Qt::Key_Down);
    EXPECT_EQ(w->kind_page.get_selected_kind(), 1);
    const int first[6] = {11, 14, 17, 20, 8, 5};
    for (int k = 0; k < 6; ++k) {
        choose_kind(*w, k);
        w->OnNext();
        EXPECT_EQ(w->current_index, first[k]) << k;
        w->OnBack();
        EXPECT_EQ(w->current_index, 1) << k;
    }
    // Next on a connection page that names nothing stays there with its message.
    const std::vector<std::pair<int, std::string>> empty = {{5, "Please select data source!"},
                                                            {4, "Please set database to be connected!"},
                                                            {2, "Fail to open connections!"},
                                                            {3, "Fail to open connections!"},
                                                            // with the reason the connection gives
                                                            {0, "Fail to open connections!\nThe data source cannot "
                                                                "be connected."}};
    for (const auto& [k, message] : empty) {
        choose_kind(*w, k);
        w->OnNext();
        env.messages.messages.clear();
        const int at = w->current_index;
        w->OnNext();
        EXPECT_EQ(w->current_index, at) << k;
        EXPECT_EQ(env.messages.texts(), std::vector<std::string>{message}) << k;
        w->OnBack();
    }
}

TEST_F(WizardTest, SqliteTwoTablesAndAJoinSavedReopenedAndPrinted) {
    make_sqlite_dsn("zm_wz_shop", kWizardShop);
    auto w = open(0);
    odbc_to_tables(*w, "zm_wz_shop");
    two_tables_and_a_join(*w);

    auto* db = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(dlg.working_set.GetEachDataBase_Base("zm_wz_shop"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->name, "zm_wz_shop");
    EXPECT_EQ(db->driver, "SQLite3");
    ASSERT_EQ(db->tables.size(), 2u);
    EXPECT_EQ(db->tables[1]->name, "orders"); // listed orders, items; chosen in reverse
    ASSERT_EQ(db->joins.GetArraySize(), 1);
    const zelfeed::CJoin_condition& j = *db->joins.list[0];
    EXPECT_EQ(std::vector<std::string>({j.left_table, j.left_table_source, j.left_field, j.operate, j.right_table,
                                        j.right_table_source, j.right_field}),
              (std::vector<std::string>{"orders", "orders", "id", "=", "items", "items", "order_id"}));
    QTreeWidgetItem* node = dlg.tree->currentItem();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(0), "zm_wz_shop");
    EXPECT_EQ(children(node), (std::vector<std::string>{"items", "orders"}));

    EXPECT_EQ(save_reopen_and_print({"orders_cust", "items_name"}), (std::vector<std::string>{"annnut", "bobbolt"}));
}

TEST_F(WizardTest, AFailingTableRollsTheDatabaseBackAndAStaleJoinRowIsNotStored) {
    make_sqlite_dsn("zm_wz_fail", kWizardShop);
    auto w = open(0);
    odbc_to_tables(*w, "zm_wz_fail");
    CWizard_datasource_select_table_odbc& tables = w->odbc_table_page;
    tables.add_all_tables();
    // The source loses a table after it was listed: its fields cannot be read any more.
    odbc_exec("DSN=zm_wz_fail;", {"DROP TABLE orders"});
    w->OnNext();
    w->OnOK();
    EXPECT_EQ(w->result(), 0);
    EXPECT_TRUE((dlg.working_set.GetEachDatabaseCount() == 0));
    odbc_exec("DSN=zm_wz_fail;", {"CREATE TABLE orders (id INTEGER, cust VARCHAR(20))"});
    // A complete row left from before names a table that is no longer chosen.
    pick(w->odbc_join_page, 1, 1, "orders");
    pick(w->odbc_join_page, 1, 2, "id");
    pick(w->odbc_join_page, 1, 3, "=");
    pick(w->odbc_join_page, 1, 4, "items");
    pick(w->odbc_join_page, 1, 5, "order_id");
    w->OnBack();
    tables.chosen_list->topLevelItem(0)->setSelected(true); // items
    tables.remove_table();
    EXPECT_EQ(buttons(*w), "BnF");
    w->OnOK();
    EXPECT_EQ(w->result(), platform::IDOK);
    auto* db = dlg.working_set.GetEachDataBase_Base("zm_wz_fail");
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->tables.size(), 1u);
    EXPECT_EQ(db->joins.GetArraySize(), 0);
}

TEST_F(WizardTest, AnEarlierUnreadableTableRollsTheDatabaseBackThoughTheLastOneReads) {
    make_sqlite_dsn("zm_wz_early", kWizardShop);
    auto w = open(0);
    odbc_to_tables(*w, "zm_wz_early");
    w->odbc_table_page.add_all_tables();
    ASSERT_EQ(list_rows(w->odbc_table_page.chosen_list), (std::vector<std::string>{"items", "orders"}));
    // The first chosen table goes from the source after it was listed; the last still reads.
    odbc_exec("DSN=zm_wz_early;", {"DROP TABLE items"});
    const int nodes = dlg.root_item->childCount();
    w->OnNext();
    w->OnOK();
    EXPECT_EQ(w->result(), 0);
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 0);
    EXPECT_EQ(dlg.root_item->childCount(), nodes);
    // The wizard stays open and finishes once the table is back.
    odbc_exec("DSN=zm_wz_early;", {"CREATE TABLE items (order_id INTEGER, qty INTEGER, name VARCHAR(30))"});
    w->OnOK();
    EXPECT_EQ(w->result(), platform::IDOK);
    auto* db = dlg.working_set.GetEachDataBase_Base("zm_wz_early");
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->tables.size(), 2u);
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 1);
    EXPECT_EQ(dlg.root_item->childCount(), nodes + 1);
}

namespace {

// The wizard with an error thrown where Next does its work, or right after the finish built the
// new database into the set.
class ThrowingWizard : public CWzdDlg_Datasource {
public:
    using CWzdDlg_Datasource::CWzdDlg_Datasource;
    bool throw_in_next = false;
    bool throw_after_building = false;

protected:
    bool next_work() override {
        if (throw_in_next) platform::throw_code(0xE8000700u);
        return CWzdDlg_Datasource::next_work();
    }
    bool finish_with_tables(int kind, zelfeed::CEachDataBase_Base*& created) override {
        const bool built = CWzdDlg_Datasource::finish_with_tables(kind, created);
        if (throw_after_building) platform::throw_code(0xE8000701u);
        return built;
    }
};

} // namespace

TEST_F(WizardTest, AnErrorInNextOrAfterTheDatabaseIsBuiltIsShownAndChangesNothing) {
    make_sqlite_dsn("zm_wz_throw", kWizardShop);
    ThrowingWizard w(env.database, 0, &dlg.working_set, &dlg);
    w.OnInitDialog();
    odbc_to_tables(w, "zm_wz_throw");
    w.odbc_table_page.add_all_tables();
    // Next: the error box, and the wizard stays on the table page with its choices.
    w.throw_in_next = true;
    const std::size_t before = env.messages.texts().size();
    w.OnNext();
    ASSERT_EQ(env.messages.texts().size(), before + 1);
    EXPECT_EQ(env.messages.texts().back().rfind("Error code", 0), 0u) << env.messages.texts().back();
    EXPECT_EQ(w.current_index, 6);
    EXPECT_EQ(list_rows(w.odbc_table_page.chosen_list), (std::vector<std::string>{"items", "orders"}));
    w.throw_in_next = false;
    w.OnNext();
    EXPECT_EQ(w.current_index, 7);
    // Finish with every table read, then an error: the new database leaves the set again, the
    // tree shows nothing new and the wizard stays open.
    const int nodes = dlg.root_item->childCount();
    w.throw_after_building = true;
    w.OnOK();
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(env.messages.texts().back().rfind("Error code", 0), 0u) << env.messages.texts().back();
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 0);
    EXPECT_EQ(dlg.root_item->childCount(), nodes);
    w.throw_after_building = false;
    w.OnOK();
    EXPECT_EQ(w.result(), platform::IDOK);
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 1);
    EXPECT_NE(dlg.working_set.GetEachDataBase_Base("zm_wz_throw"), nullptr);
}

TEST_F(WizardTest, PostgresThroughItsDriver) {
    const PgServer& pg = pg_server();
    if (!pg.unavailable.empty()) ZM_LIVE_UNAVAILABLE(pg.unavailable);
    ASSERT_TRUE(pg.ok()) << pg.error;
    // The process's database holds only this test's two tables (the browse test's "Part`s" goes).
    odbc_exec(pg.odbc_text(), {"DROP TABLE IF EXISTS \"Part`s\"", "DROP TABLE IF EXISTS orders",
                               "DROP TABLE IF EXISTS items", "CREATE TABLE orders (id INTEGER, cust VARCHAR(20))",
                               "CREATE TABLE items (order_id INTEGER, qty INTEGER, name VARCHAR(30))",
                               "INSERT INTO orders VALUES (1, 'ann'), (2, 'bob')",
                               "INSERT INTO items VALUES (1, 5, 'nut'), (2, 7, 'bolt')"});
    // A data source that holds its login, as the driver's own set-up writes it.
    testsupport::use_test_odbc().add_dsn("zm_wz_pg", {{"Driver", "PostgreSQL Unicode"},
                                                      {"Servername", "127.0.0.1"},
                                                      {"Port", std::to_string(pg.port)},
                                                      {"Database", pg.database},
                                                      {"Username", "postgres"},
                                                      {"Password", pg.password}});
    auto w = open(0);
    odbc_to_tables(*w, "zm_wz_pg");
    two_tables_and_a_join(*w);
    auto* db = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(dlg.working_set.GetEachDataBase_Base("zm_wz_pg"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->driver, "PostgreSQL Unicode");
    ASSERT_EQ(db->joins.GetArraySize(), 1);
    EXPECT_EQ(save_reopen_and_print({"orders_cust", "items_name"}), (std::vector<std::string>{"annnut", "bobbolt"}));
}

// A system data source of MariaDB's driver, which reports "DSN=<name>;" alone when it connects: the
// wizard takes the database the data source connects to, lists its tables and no other database's,
// and the label prints.
TEST_F(WizardTest, MariadbSystemDataSourceThroughItsDriver) {
    const MariaServer& maria = maria_server();
    if (!maria.unavailable.empty()) ZM_LIVE_UNAVAILABLE(maria.unavailable);
    ASSERT_TRUE(maria.ok()) << maria.error;
    const std::string other = maria.database + "_other";
    odbc_exec(maria.standard_odbc_text(),
              {"CREATE DATABASE IF NOT EXISTS " + other, "CREATE TABLE IF NOT EXISTS " + other + ".stray (x INTEGER)",
               "DROP TABLE IF EXISTS \"Part`s\"", "DROP TABLE IF EXISTS orders", "DROP TABLE IF EXISTS items",
               "CREATE TABLE orders (id INTEGER, cust VARCHAR(20))",
               "CREATE TABLE items (order_id INTEGER, qty INTEGER, name VARCHAR(30))",
               "INSERT INTO orders VALUES (1, 'ann'), (2, 'bob')",
               "INSERT INTO items VALUES (1, 5, 'nut'), (2, 7, 'bolt')"});
    auto w = open(0);
    odbc_to_tables(*w, maria.dsn);
    EXPECT_EQ(w->odbc_table_page.connection_text,
              "DSN=" + maria.dsn + ";DATABASE=" + maria.database + ";Trusted_Connection=yes");
    two_tables_and_a_join(*w);
    auto* db = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(dlg.working_set.GetEachDataBase_Base(maria.dsn));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->driver, "MariaDB Unicode");
    EXPECT_EQ(db->source, maria.database);
    EXPECT_EQ(save_reopen_and_print({"orders_cust", "items_name"}), (std::vector<std::string>{"annnut", "bobbolt"}));
    odbc_exec(maria.standard_odbc_text(), {"DROP DATABASE " + other});
}

// A MariaDB server that keeps its sessions in latin1: Next on its data source says "Fail to open
// connections!" and the server's reason, and the wizard stays on the page.
TEST_F(WizardTest, AServerThatRefusesTheSessionIsNamedWithItsReason) {
    const testservers::Facts& facts = testservers::server("mariadb-latin1");
    if (facts.count("unavailable")) ZM_LIVE_UNAVAILABLE(facts.at("unavailable"));
    ASSERT_FALSE(facts.count("error")) << facts.at("error");
    testsupport::use_test_odbc().add_dsn(
        "zm_wz_latin1", {{"Driver", "MariaDB Unicode"}, {"SOCKET", facts.at("socket")}, {"USER", facts.at("user")}});
    auto w = open(0);
    w->OnNext();
    choose_kind(*w, 5);
    w->OnNext();
    auto* list = res::control<QListWidget>(&w->odbc_page, CWizard_datasource_select_ODBC::IDC_LIST);
    ASSERT_NE(list, nullptr);
    const auto found = list->findItems("zm_wz_latin1", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    list->setCurrentItem(found.front());
    env.messages.messages.clear();
    w->OnNext();
    EXPECT_EQ(w->current_index, 5);
    ASSERT_EQ(env.messages.texts().size(), 1u);
    const std::string text = env.messages.texts()[0];
    EXPECT_EQ(text.rfind("Fail to open connections!\n", 0), 0u) << text;
    EXPECT_NE(text.find("character set latin1, not in utf8mb4"), std::string::npos) << text;
}

TEST_F(WizardTest, TabDelimitedTextFileWithADottedName) {
    const std::filesystem::path file = env.home / "sales.2024.txt";
    testsupport::write_file(file, "id\tcity\n1\tOslo\n2\tRome\n");
    // A table of that shown name is in the set already.
    add_file(dlg.working_set, "textfile1", (env.home / "sales_2024.txt").string(), ",", 1);
    auto w = open(0);
    w->OnNext();
    choose_kind(*w, 6);
    w->OnNext();
    env.dialogs.paths = {file.string()};
    w->text_file_page.select_file();
    EXPECT_EQ(w->text_file_page.m_file_title, "sales.2024");
    w->OnNext();
    w->separator_page.delimiter_combo->setCurrentIndex(1);
    w->separator_page.select_delimiter();
    w->OnNext();
    ASSERT_EQ(w->current_index, 4);
    res::control<QRadioButton>(&w->first_row_page, 1257)->setChecked(true);
    w->OnOK();
    ASSERT_EQ(w->result(), platform::IDOK) << ::testing::PrintToString(env.messages.texts());
    auto* db = dynamic_cast<zelfeed::CEachDataBase_File*>(dlg.working_set.GetEachDataBase_Base("textfile2"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->name, "textfile2");
    EXPECT_EQ(db->delimiter, "\t");
    EXPECT_EQ(db->first_row_names, 1);
    EXPECT_EQ(db->source, file.string());
    ASSERT_EQ(db->tables.size(), 1u);
    EXPECT_EQ(db->tables[0]->name, "sales_2025");
    EXPECT_EQ(db->tables[0]->info.table_name, "sales.2024");
    std::vector<std::string> fields;
    for (const auto& f : db->tables[0]->fields) fields.push_back(f->name);
    EXPECT_EQ(fields, (std::vector<std::string>{"id", "city"}));
    // The old text file goes; the new one's records print.
    dlg.working_set.DeleteEachDataBase_Base(dlg.working_set.GetEachDataBase_Base("textfile1"));
    EXPECT_EQ(save_reopen_and_print({"sales_2025_city"}), (std::vector<std::string>{"Oslo", "Rome"}));
}

TEST_F(WizardTest, ViewFileOpensOnlyAnExistingTextFile) {
    auto w = open(0);
    w->text_file_page.file_edit->setText("/no/such/file.txt");
    w->text_file_page.view_file();
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>{"You must enter a valid filename"});
    env.messages.messages.clear();
    w->text_file_page.file_edit->setText("/bin/sh");
    w->text_file_page.view_file();
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>{"Fail to open the file!\n/bin/sh: it is a program"});
}

TEST_F(WizardTest, APathTypedIntoTheTextFileFieldIsTakenAtNext) {
    const std::filesystem::path csv = env.home / "towns.csv";
    testsupport::write_file(csv, "id,city\n1,Oslo\n2,Rome\n");
    auto w = open(0);
    w->OnNext();
    choose_kind(*w, 6);
    w->OnNext();
    ASSERT_EQ(w->current_index, 2);
    // The file dialog offers CSV files besides text files (cancelled here).
    w->text_file_page.select_file();
    ASSERT_EQ(env.dialogs.filters.size(), 1u);
    EXPECT_NE(env.dialogs.filters[0].find("*.txt;*.csv"), std::string::npos) << env.dialogs.filters[0];
    EXPECT_NE(env.dialogs.filters[0].find("*.*"), std::string::npos) << env.dialogs.filters[0];

    // A path to no file stops Next with the page's message.
    QLineEdit* field = w->text_file_page.file_edit;
    QTest::keyClicks(field, QString::fromStdString((env.home / "nothing.csv").string()));
    w->OnNext();
    EXPECT_EQ(w->current_index, 2);
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>{"You must enter a valid filename"});
    EXPECT_TRUE(w->text_file_page.m_path.empty());

    field->clear();
    QTest::keyClicks(field, QString::fromStdString(csv.string()));
    w->OnNext();
    w->OnNext();
    ASSERT_EQ(w->current_index, 4);
    res::control<QRadioButton>(&w->first_row_page, 1257)->setChecked(true);
    w->OnOK();
    ASSERT_EQ(w->result(), platform::IDOK) << ::testing::PrintToString(env.messages.texts());
    auto* db = dynamic_cast<zelfeed::CEachDataBase_File*>(dlg.working_set.GetEachDataBase_Base("textfile1"));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->source, csv.string());
    ASSERT_EQ(db->tables.size(), 1u);
    EXPECT_EQ(db->tables[0]->info.table_name, "towns");
    EXPECT_EQ(save_reopen_and_print({"towns_city"}), (std::vector<std::string>{"Oslo", "Rome"}));
}

// A path the text-file reader refuses is not attached as a table without fields: the wizard says
// why, as printing does, at Next on the file page, and at Finish for a file changed since then.
TEST_F(WizardTest, AFileTheReaderRefusesIsNotAttachedAndTheWizardSaysWhy) {
    const std::filesystem::path fifo = env.home / "pipe.csv", folder = env.home / "folder.csv",
                                large = env.home / "large.csv", locked = env.home / "locked.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    testsupport::write_file(large, "a,b\n");
    ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(zelfeed::TextRecords::kMaxFileBytes + 1)), 0);
    testsupport::write_file(locked, "a,b\n");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::filesystem::path workbook = env.home / "prices.csv";
    testsupport::write_file(workbook, testsupport::read_file(ZM_TEST_DATA "/excel4.xls"));
    struct Case {
        std::string path, reason;
    };
    std::vector<Case> cases = {
        {fifo.string(), "it is a pipe (FIFO), not a regular file"},
        {folder.string(), "it is a folder, not a file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {large.string(), "it is larger than 1024 MB"},
        {workbook.string(), "it is not a text file but binary data, such as a workbook"},
    };
    // The superuser reads a file without permissions.
    if (::geteuid() != 0) cases.push_back({locked.string(), std::strerror(EACCES)});
    auto to_file_page = [&](const std::string& path) {
        auto w = open(0);
        w->OnNext();
        choose_kind(*w, 6);
        w->OnNext();
        QTest::keyClicks(w->text_file_page.file_edit, QString::fromStdString(path));
        return w;
    };
    for (const Case& c : cases) {
        env.messages.messages.clear();
        auto w = to_file_page(c.path);
        w->OnNext();
        EXPECT_EQ(w->current_index, 2) << c.path;
        EXPECT_EQ(env.messages.texts(),
                  std::vector<std::string>{"Fail to open the file!\n" + c.path + ": " + c.reason});
    }
    // A file that became a folder after Next: Finish says why and keeps the wizard, with nothing added.
    const std::filesystem::path csv = env.home / "towns.csv";
    testsupport::write_file(csv, "id,city\n1,Oslo\n");
    env.messages.messages.clear();
    auto w = to_file_page(csv.string());
    w->OnNext();
    w->OnNext();
    ASSERT_EQ(w->current_index, 4) << ::testing::PrintToString(env.messages.texts());
    std::filesystem::remove(csv);
    std::filesystem::create_directory(csv);
    w->OnOK();
    EXPECT_NE(w->result(), platform::IDOK);
    EXPECT_EQ(w->current_index, 4);
    EXPECT_EQ(env.messages.texts(),
              std::vector<std::string>{"Fail to open the file!\n" + csv.string() + ": it is a folder, not a file"});
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 0);
    // A file whose bytes go bad 80 KB in opens at Next; Finish reads it and says why.
    std::filesystem::remove(csv);
    testsupport::write_file(csv, testsupport::list_going_bad(3600, 3500));
    env.messages.messages.clear();
    w->OnOK();
    EXPECT_NE(w->result(), platform::IDOK);
    const std::string why = text_file_failure(csv);
    ASSERT_FALSE(why.empty());
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>{"Fail to open the file!\n" + csv.string() + ": " + why});
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 0);
    // The file again: Finish attaches it.
    testsupport::write_file(csv, "id,city\n1,Oslo\n");
    w->OnOK();
    EXPECT_EQ(w->result(), platform::IDOK) << ::testing::PrintToString(env.messages.texts());
    EXPECT_EQ(dlg.working_set.GetEachDatabaseCount(), 1);
}

TEST_F(WizardTest, OdbcTypeChangesRebuildTheListAndAFileDataSourceReadsItsTables) {
    const std::filesystem::path db_file = make_sqlite_dsn("zm_wz_file", kWizardShop);
    const std::filesystem::path dsn = env.home / "shop.dsn";
    testsupport::write_file(dsn, "[ODBC]\nDRIVER=SQLite3\nDatabase=" + db_file.string() + "\n");
    auto w = open(0);
    w->OnNext();
    choose_kind(*w, 5);
    w->OnNext();
    ASSERT_EQ(w->current_index, 5);
    CWizard_datasource_select_ODBC& page = w->odbc_page;
    // Every type in turn, as the drop-down list chooses it: the lower area is rebuilt each time.
    for (int type : {1, 2, 0, 2}) {
        page.type_combo->setCurrentIndex(type);
        emit page.type_combo->activated(type);
        const bool list = res::find_control(&page, CWizard_datasource_select_ODBC::IDC_LIST) != nullptr;
        EXPECT_EQ(list, type != 2) << type;
        EXPECT_EQ(res::find_control(&page, CWizard_datasource_select_ODBC::IDC_FILE) != nullptr, type == 2) << type;
    }
    // A file data source: a connection that cannot open says why and stays.
    QWidget* field = res::find_control(&page, CWizard_datasource_select_ODBC::IDC_FILE);
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QString::fromStdString((env.home / "none.dsn").string()));
    w->OnNext();
    EXPECT_EQ(w->current_index, 5);
    ASSERT_EQ(env.messages.texts().size(), 1u);
    EXPECT_EQ(env.messages.texts()[0].rfind("Fail to open connections!", 0), 0u);
    // The right file, typed: its tables are listed, chosen and joined, and its records print.
    env.messages.messages.clear();
    res::set_window_text(field, "");
    QTest::keyClicks(field, QString::fromStdString(dsn.string()));
    w->OnNext();
    ASSERT_EQ(w->current_index, 6) << ::testing::PrintToString(env.messages.texts());
    EXPECT_EQ(wizard_odbc_source(), "FileDSN=" + dsn.string());
    two_tables_and_a_join(*w);
    ASSERT_EQ(dlg.working_set.GetEachDatabaseCount(), 1);
    auto* db = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(dlg.working_set.database_list.front().get());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->driver, "SQLite3");
    EXPECT_EQ(save_reopen_and_print({"orders_cust", "items_name"}), (std::vector<std::string>{"annnut", "bobbolt"}));
}

// The Excel kind on a workbook that cannot be read (a damaged one, a pipe): the Test button and
// Next say that the file cannot be read and why, without waiting on the pipe, and the wizard stays;
// an Excel 5.0/95 workbook goes on to its sheets.
TEST_F(WizardTest, ExcelKindSaysWhyAWorkbookCannotBeReadAndListsTheSheetsOfAnExcel95One) {
    auto w = open(0);
    w->OnNext();
    choose_kind(*w, 1);
    w->OnNext();
    ASSERT_EQ(w->current_index, 14);
    CWizard_datasource_select_excel_database& page = w->excel_page;
    auto* field = res::control<QLineEdit>(&page, CWizardConnectionPage::IDC_FILE);
    auto* test = res::control<QPushButton>(&page, CWizardConnectionPage::IDC_TEST);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(test, nullptr);
    testsupport::UnwrittenPipe pipe(env.home / "book.xls");
    const std::pair<std::string, std::string> cases[] = {
        {ZM_TEST_DATA "/record-length.xls",
         "the file is damaged: the record at byte 1936 of its workbook stream runs past the stream's end"},
        {pipe.str(), "it is a pipe (FIFO), not a regular file"},
    };
    for (const auto& [path, reason] : cases) {
        field->clear();
        QTest::keyClicks(field, QString::fromStdString(path));
        env.messages.messages.clear();
        QTest::mouseClick(test, Qt::LeftButton);
        w->OnNext();
        EXPECT_EQ(w->current_index, 14);
        const std::string why =
            std::string("The file \"").append(path).append("\" cannot be read: ").append(reason) + ".";
        EXPECT_EQ(env.messages.texts(),
                  (std::vector<std::string>{"Test failed!\n" + why, "Fail to open connections!\n" + why}));
    }
    EXPECT_FALSE(pipe.waited());

    field->clear();
    QTest::keyClicks(field, ZM_TEST_DATA "/excel4-95.xls");
    env.messages.messages.clear();
    w->OnNext();
    ASSERT_EQ(w->current_index, 15) << ::testing::PrintToString(env.messages.texts());
    std::vector<std::string> sheets = list_rows(w->excel_table_page.available_list);
    std::sort(sheets.begin(), sheets.end());
    EXPECT_EQ(sheets, (std::vector<std::string>{"Labels$", "Notes$", "Prices$"}));
}

// The Excel kind on the workbooks a spreadsheet program saved: on the ".xlsx", the Test button and
// Next say why it cannot be read and what to do, and the wizard stays; the ".xls" goes on to its
// sheets, and the result of its formula cell prints.
TEST_F(WizardTest, ExcelKindRefusesAnXlsxWithTheReasonAndPrintsTheFormulaResultsOfAnXls) {
    auto w = open(0);
    w->OnNext();
    choose_kind(*w, 1);
    w->OnNext();
    ASSERT_EQ(w->current_index, 14);
    CWizard_datasource_select_excel_database& page = w->excel_page;
    auto* field = res::control<QLineEdit>(&page, CWizardConnectionPage::IDC_FILE);
    auto* test = res::control<QPushButton>(&page, CWizardConnectionPage::IDC_TEST);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(test, nullptr);
    const std::string xlsx = ZM_TEST_DATA "/excel4.xlsx";
    QTest::keyClicks(field, QString::fromStdString(xlsx));
    env.messages.messages.clear();
    QTest::mouseClick(test, Qt::LeftButton);
    w->OnNext();
    EXPECT_EQ(w->current_index, 14);
    const std::string reason = "The file \"" + xlsx +
                               "\" is an Excel 2007 or later workbook (.xlsx), which cannot be read here. Save it in "
                               "Excel as \"Excel 97-2003 Workbook (*.xls)\" or as CSV and choose that file.";
    EXPECT_EQ(env.messages.texts(),
              (std::vector<std::string>{"Test failed!\n" + reason, "Fail to open connections!\n" + reason}));

    field->clear();
    QTest::keyClicks(field, ZM_TEST_DATA "/excel4.xls");
    env.messages.messages.clear();
    QTest::mouseClick(test, Qt::LeftButton);
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>{"Test successful!"});
    w->OnNext();
    ASSERT_EQ(w->current_index, 15) << ::testing::PrintToString(env.messages.texts());
    CWizard_datasource_select_table_odbc& tables = w->excel_table_page;
    const auto found = tables.available_list->findItems("Labels$", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << ::testing::PrintToString(list_rows(tables.available_list));
    found.front()->setSelected(true);
    tables.add_table();
    w->OnOK();
    ASSERT_EQ(w->result(), platform::IDOK) << ::testing::PrintToString(env.messages.texts());
    EXPECT_EQ(save_reopen_and_print({"Labels__price"}), (std::vector<std::string>{"1.75", "3", "4.25", "5.5"}));
}
