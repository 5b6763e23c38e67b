// The Browse page on real databases: the joined cache, one database, one table, one field through
// the SQLite, PostgreSQL and MariaDB drivers; rows read on demand; record navigation and the
// record box.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "platform/text/Text.h"
#include "tests/common/LiveTest.h"
#include "tests/common/OdbcRegistry.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelmark/datasource_ui/CBrowseGrid.h"
#include "zelmark/datasource_ui/CDatasource_TabSheet.h"
#include "zelmark/datasource_ui/CDatasource_property_dialog.h"
#include "zelmark/datasource_ui/CDatasource_tree_ctrl.h"
#include "zelmark/datasource_ui/CWizard_datasource_ODBC_join_table.h"
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"
#include "zelmark/widgets/CComboGridCtrl.h"

using namespace zelmark;
using namespace dstest;

namespace {

constexpr int kBigRows = 10000;
// The name of the servers' last part, and as a standard SQL literal's text.
constexpr const char* kLastPart = "\\' OR 1=1 -- x";
constexpr const char* kLastPartSql = "\\'' OR 1=1 -- x";

class BrowseTest : public ::testing::Test {
protected:
    BrowseTest() : label(env) {}
    ~BrowseTest() override {
        if (dlg) dlg->OnCancel();
    }
    // Opens the dialog on the document and shows it, the Browse tab current.
    void open() {
        dlg = std::make_unique<CDatasource_property_dialog>(env.database);
        dlg->OnInitDialog();
        dlg->resize(1100, 620);
        dlg->show();
        pump();
    }
    void select(QTreeWidgetItem* node) {
        dlg->tree->setCurrentItem(node);
        const std::string browse = "Browse";
        CDatasource_TabSheet& sheet = *dlg->tab_sheet;
        if (sheet.get_cur_page_title() != browse)
            for (int i = 0; i < sheet.count(); ++i)
                if (sheet.get_page_title(i) == browse) sheet.set_active_tab(i);
        draw();
    }
    void draw() {
        grid().viewport()->repaint();
        pump();
    }
    CBrowseGrid& grid() { return *dlg->browse_page.grid; }
    std::string cell(int r, int c) { return dlg->browse_page.cell_text(r, c); }
    std::string box() { return dlg->browse_page.record_edit->text().toStdString(); }
    void type_box(const std::string& t) { dlg->browse_page.record_edit->setText(QString::fromStdString(t)); }
    void server_table_and_field(const std::string& dsn, const std::string& driver, const std::string& login);
    // The table "Part`s" of server_table_and_field in the MariaDB server's database.
    static void maria_parts();

    Environment env;
    Label label;
    std::unique_ptr<CDatasource_property_dialog> dlg;
};

void make_big_dsn() {
    static bool made = false;
    if (made) return;
    made = true;
    make_sqlite_dsn("zm_dsui_big",
                    {"CREATE TABLE big (n INTEGER, label TEXT, note TEXT)",
                     "INSERT INTO big WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 10000) "
                     "SELECT x, 'row' || x, CASE WHEN x % 2 = 0 THEN NULL ELSE 'odd' END FROM c",
                     "CREATE TABLE \"odd name\" (\"my field\" INTEGER)", "INSERT INTO \"odd name\" VALUES (7), (8)"});
}

} // namespace

TEST_F(BrowseTest, TenThousandRowsAreReadOnlyWhereTheGridLooks) {
    make_big_dsn();
    add_odbc(label.doc.database_set, "big", "zm_dsui_big", "SQLite3", {"big"});
    open();
    select(dlg->root_item->child(0)->child(0));
    ASSERT_EQ(grid().GetRowCount(), kBigRows + 1);
    ASSERT_EQ(grid().GetColumnCount(), 4);
    EXPECT_EQ(cell(0, 1), "n");
    EXPECT_EQ(cell(1, 2), "row1");
    EXPECT_EQ(cell(2, 3), ""); // NULL shows empty
    EXPECT_EQ(cell(1, 3), "odd");
    // One screen asks for the cells on screen, whatever the table's size.
    grid().reset_counters();
    draw();
    const long first_screen = grid().cells_asked;
    EXPECT_GT(first_screen, 0);
    EXPECT_LT(first_screen, 400);
    grid().reset_counters();
    dlg->browse_page.OnLast();
    draw();
    EXPECT_LT(grid().cells_asked, 400);
    EXPECT_EQ(box(), std::to_string(kBigRows));
    EXPECT_EQ(grid().GetFocusCell().row, kBigRows);
    EXPECT_EQ(cell(kBigRows, 1), "10000");
    EXPECT_EQ(cell(kBigRows, 2), "row10000");
    // A row of the middle, reached through the record box.
    type_box("5000");
    dlg->browse_page.go_to_record();
    EXPECT_EQ(grid().GetFocusCell().row, 5000);
    int above = 0;
    for (int i = 0; i < 5000; ++i) above += grid().GetRowHeight(i);
    EXPECT_EQ(grid().GetScrollPos(), above - 18);
    EXPECT_EQ(cell(5000, 2), "row5000");
}

TEST_F(BrowseTest, NavigationByRecordNumber) {
    make_big_dsn();
    add_odbc(label.doc.database_set, "big", "zm_dsui_big", "SQLite3", {"big"});
    zelfeed::CEachTable* t = label.doc.database_set.GetEachDataBase_Base("big")->GetEachTable("big");
    auto* s = t->searches.NewSearch_condition();
    s->field = "n";
    s->operate = "<";
    s->value = "20";
    open();
    select(dlg->root_item->child(0)); // the database's own select: 19 records
    CDatasource_property_page_browse& page = dlg->browse_page;
    ASSERT_EQ(grid().GetRowCount(), 20);
    // Empty box and no focus cell: "-1" is read, then the first record.
    type_box("");
    page.OnNext();
    EXPECT_EQ(box(), "1");
    EXPECT_EQ(grid().GetFocusCell().row, 1);
    page.OnNext();
    EXPECT_EQ(box(), "2");
    page.OnPrevious();
    EXPECT_EQ(box(), "1");
    page.OnPrevious(); // on record 1: the first record
    EXPECT_EQ(box(), "1");
    page.OnLast();
    EXPECT_EQ(box(), "19");
    page.OnNext(); // on the last: stays
    EXPECT_EQ(box(), "19");
    EXPECT_EQ(grid().GetFocusCell().row, 19);
    type_box("1000");
    page.go_to_record();
    EXPECT_EQ(box(), "19");
    type_box("5");
    page.go_to_record();
    EXPECT_EQ(box(), "5");
    EXPECT_EQ(grid().GetFocusCell().row, 5);
    page.OnFirst();
    EXPECT_EQ(grid().GetScrollPos(), 0);
    EXPECT_EQ(grid().GetFocusCell().row, 1);
}

// A record number typed one key at a time stays as typed while the grid is drawn between the
// keys, and Enter goes to it.
TEST_F(BrowseTest, RecordNumberTypedKeyByKey) {
    make_big_dsn();
    add_odbc(label.doc.database_set, "big", "zm_dsui_big", "SQLite3", {"big"});
    open();
    select(dlg->root_item->child(0)->child(0));
    QLineEdit* box_edit = dlg->browse_page.record_edit;
    for (const char* typed : {"12", "305", "1000"}) {
        box_edit->setFocus();
        QTest::keyClick(box_edit, Qt::Key_End);
        while (!box_edit->text().isEmpty()) QTest::keyClick(box_edit, Qt::Key_Backspace);
        for (const char* c = typed; *c; ++c) {
            QTest::keyClick(box_edit, *c);
            draw();
        }
        EXPECT_EQ(box(), typed);
        QTest::keyClick(box_edit, Qt::Key_Return);
        EXPECT_EQ(grid().GetFocusCell().row, platform::text::to_int(typed)) << typed;
        EXPECT_EQ(box(), typed);
    }
}

TEST_F(BrowseTest, RecordBoxKeyFilter) {
    make_big_dsn();
    add_odbc(label.doc.database_set, "big", "zm_dsui_big", "SQLite3", {"big"});
    open();
    select(dlg->root_item->child(0)->child(0));
    CDatasource_property_page_browse& page = dlg->browse_page;
    struct Case {
        int k;
        bool shift;
        bool swallowed;
    };
    const Case cases[] = {
        {'A', false, true}, {'Z', false, true}, {' ', false, true}, {'0', false, false}, {'9', false, false},
        {'5', true, true},  {96, false, false}, {105, true, true},  {8, false, false},   {9, false, false},
        {37, false, false}, {39, false, true},  {45, false, true},  {46, false, false},  {187, false, true},
        {190, false, true}, {107, false, true}, {0, false, true},
    };
    for (const Case& c : cases) EXPECT_EQ(page.filter_record_key(c.k, c.shift), c.swallowed) << c.k;
    // Enter moves to the typed record and goes no further.
    type_box("42");
    EXPECT_TRUE(page.filter_record_key(13, false));
    EXPECT_EQ(grid().GetFocusCell().row, 42);
    // The key codes of Qt's keys.
    EXPECT_EQ(CDatasource_property_page_browse::key_code(Qt::Key_7, false), '7');
    EXPECT_EQ(CDatasource_property_page_browse::key_code(Qt::Key_7, true), 103);
    EXPECT_EQ(CDatasource_property_page_browse::key_code(Qt::Key_Q, false), 'Q');
    EXPECT_EQ(CDatasource_property_page_browse::key_code(Qt::Key_Right, false), 39);
}

TEST_F(BrowseTest, SelectsPerDriverKindWithQuotedNames) {
    make_big_dsn();
    add_odbc(label.doc.database_set, "odd", "zm_dsui_big", "SQLite3", {"odd name"});
    open();
    QTreeWidgetItem* table = dlg->root_item->child(0)->child(0);
    ASSERT_EQ(table->text(0).toStdString(), "odd name");
    select(table);
    EXPECT_EQ(grid().GetRowCount(), 3);
    EXPECT_EQ(cell(2, 1), "8");
    select(table->child(0)); // the field "my field": quoted also where grave accents are left out
    EXPECT_EQ(grid().GetRowCount(), 3);
    EXPECT_EQ(grid().GetColumnCount(), 2);
    EXPECT_EQ(cell(1, 1), "7");
}

TEST_F(BrowseTest, ADriverNamedAsOraclesReadsInTheFormsOfTheDatabaseItReaches) {
    // The database the connection reports chooses the forms, not the driver's name: SQLite's, in
    // which a table's owner (SQLite's own schema, "main") names no table.
    make_big_dsn();
    auto* db = add_odbc(label.doc.database_set, "ora", "zm_dsui_big", "Oracle in SQLite3", {"big"});
    db->GetEachTable("big")->info.table_schema = "main";
    open();
    QTreeWidgetItem* table = dlg->root_item->child(0)->child(0);
    select(table);
    EXPECT_EQ(grid().GetRowCount(), kBigRows + 1);
    EXPECT_EQ(cell(3, 2), "row3");
    select(table->child(1)); // "label"
    EXPECT_EQ(grid().GetRowCount(), kBigRows + 1);
    EXPECT_EQ(grid().GetColumnCount(), 2);
    EXPECT_EQ(cell(3, 1), "row3");
}

TEST_F(BrowseTest, TheJoinedSetAndIncompleteJoins) {
    make_big_dsn();
    add_odbc(label.doc.database_set, "big", "zm_dsui_big", "SQLite3", {"big"});
    testsupport::write_file(env.home / "tags.csv", "n,tag\n1,first\n3,third\n");
    add_file(label.doc.database_set, "tags", (env.home / "tags.csv").string(), ",", 1);
    open();
    select(dlg->root_item);
    EXPECT_EQ(grid().GetRowCount(), 0);
    EXPECT_EQ(env.messages.texts().back(), "Database connecting conditions are incomplete.");
    auto* j = dlg->working_set.join_list.NewJoin_condition();
    j->left_table = "big.big";
    j->left_field = "n";
    j->operate = "=";
    j->right_table = "tags.tags";
    j->right_field = "n";
    dlg->tree->setCurrentItem(dlg->root_item->child(0));
    select(dlg->root_item);
    ASSERT_EQ(grid().GetRowCount(), 3);
    std::vector<std::string> tags = {cell(1, 5), cell(2, 5)};
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(cell(1, 0), "1");
}

// A CSV as a spreadsheet program of a Western desktop exports it, in Windows-1252: the database's
// own grid and the joined set's (the print cache) show its five records, each value whole and its
// accented names as they are.
TEST_F(BrowseTest, SpreadsheetCsvShowsTheRecordsThePrintGets) {
    testsupport::write_file(env.home / "quoted.csv", "id,name,city,code,price,date\n"
                                                     "1,\"Smith, John\",Paris,00042,8.00,24/02/2026\n"
                                                     "2,\"Say \"\"cheese\"\"\",Oslo,00005,6.75,15/02/2026\n"
                                                     "3,\"Line one\nLine two\",Rome,00049,9.25,05/03/2026\n"
                                                     "4,Plain,Bonn,00007,1.75,10/01/2026\n"
                                                     "5,Zo\xEB \xC5ngstr\xF6m,Z\xFCrich,00011,3.50,02/01/2026\n");
    add_file(label.doc.database_set, "Items", (env.home / "quoted.csv").string(), ",", 1);
    open();
    for (QTreeWidgetItem* node : {dlg->root_item->child(0), dlg->root_item}) {
        select(node);
        ASSERT_EQ(grid().GetRowCount(), 6);
        ASSERT_EQ(grid().GetColumnCount(), 7);
        EXPECT_EQ(cell(1, 2), "Smith, John");
        EXPECT_EQ(cell(1, 3), "Paris");
        EXPECT_EQ(cell(2, 2), "Say \"cheese\"");
        EXPECT_EQ(cell(3, 2), "Line one\nLine two");
        EXPECT_EQ(cell(3, 4), "00049");
        EXPECT_EQ(cell(4, 6), "10/01/2026");
        EXPECT_EQ(cell(5, 2), "Zoë Ångström");
        EXPECT_EQ(cell(5, 3), "Zürich");
    }
}

// A text file whose bytes go bad 80 KB in after it was attached: its database, its table and the
// joined set each say why, and show no records; the Search page offers none of its values.
TEST_F(BrowseTest, ATextFileGoneBadSaysWhyAndShowsNoRecords) {
    const std::filesystem::path late = env.home / "late.csv";
    testsupport::write_file(late, testsupport::list_going_bad(3600, 0));
    add_file(label.doc.database_set, "late", late.string(), ",", 1);
    testsupport::write_file(late, testsupport::list_going_bad(3600, 3500));
    const std::string why = text_file_failure(late);
    ASSERT_FALSE(why.empty());
    open();
    for (QTreeWidgetItem* node : {dlg->root_item->child(0), dlg->root_item->child(0)->child(0), dlg->root_item}) {
        env.messages.messages.clear();
        select(node);
        EXPECT_EQ(env.messages.texts(),
                  std::vector<std::string>{"Fail to open the file!\n" + late.string() + ": " + why})
            << node->text(0).toStdString();
        EXPECT_EQ(grid().GetRowCount(), 0) << node->text(0).toStdString();
    }
    select(dlg->root_item->child(0));
    env.messages.messages.clear();
    GV_DISPINFO choice{};
    choice.item.row = 1;
    choice.item.col = 2;
    choice.item.strText = "late.name";
    dlg->search_page.on_choice_made(choice);
    EXPECT_EQ(env.messages.texts(), std::vector<std::string>{"Fail to open the file!\n" + late.string() + ": " + why});
    ASSERT_NE(dlg->search_page.condition_grid->column_choices(4), nullptr);
    EXPECT_TRUE(dlg->search_page.condition_grid->column_choices(4)->empty());
}

// A server's table named with a grave accent, its columns by a keyword and by a name holding
// quotes, through its driver: the table, a field, and the database's own select with a search for
// the value of the last record, which holds "\" and "'" and would add a condition of its own; and
// the select the wizard's join page reads the table's fields with.
void BrowseTest::server_table_and_field(const std::string& dsn, const std::string& driver, const std::string& login) {
    {
        const auto wizard =
            CWizard_datasource_ODBC_join_table::wizard_database(5, driver, {}, "DSN=" + dsn + ";" + login);
        ASSERT_EQ(wizard->setup_connection(), 0) << wizard->connection.last_error();
        zelfeed::CCtrlDatasource& c = wizard->connection;
        ASSERT_EQ(c.setup_recordset(wizard->table_select(zelfeed::TableInfo{"Part`s", "TABLE", ""})), 0);
        EXPECT_EQ(c.recordset->FieldCount(), 2);
        EXPECT_EQ(c.recordset->GetField(1).Name, "Name's \"x\"");
        c.cut_recordset();
        wizard->cut_connection();
    }
    auto* db = add_odbc(label.doc.database_set, "srv", dsn, driver, {"Part`s"}, login);
    ASSERT_NE(db, nullptr);
    zelfeed::CEachTable* parts = db->GetEachTable("Part`s");
    ASSERT_NE(parts, nullptr);
    auto* s = parts->searches.NewSearch_condition();
    s->field = "Name's \"x\"";
    s->operate = "=";
    s->value = kLastPart;
    s->connective = "end";
    open();
    QTreeWidgetItem* table = dlg->root_item->child(0)->child(0);
    select(table);
    ASSERT_EQ(grid().GetRowCount(), 1201) << driver;
    EXPECT_EQ(cell(0, 1), "Order");
    EXPECT_EQ(cell(0, 2), "Name's \"x\"");
    for (int r : {1, 600, 1200}) {
        const std::string name = cell(r, 2);
        EXPECT_TRUE(name.rfind("part", 0) == 0 || name == kLastPart) << name;
    }
    select(table->child(1));
    EXPECT_EQ(grid().GetRowCount(), 1201);
    EXPECT_EQ(grid().GetColumnCount(), 2);
    select(dlg->root_item->child(0));
    ASSERT_EQ(grid().GetRowCount(), 2) << driver;
    EXPECT_EQ(cell(1, 1), "1200");
    EXPECT_EQ(cell(1, 2), kLastPart);
}

TEST_F(BrowseTest, PostgresTableAndFieldThroughItsDriver) {
    const PgServer& pg = pg_server();
    if (!pg.unavailable.empty()) ZM_LIVE_UNAVAILABLE(pg.unavailable);
    ASSERT_TRUE(pg.ok()) << pg.error;
    odbc_exec(pg.odbc_text(), {"DROP TABLE IF EXISTS \"Part`s\"",
                               "CREATE TABLE \"Part`s\" (\"Order\" INTEGER, \"Name's \"\"x\"\"\" VARCHAR(20))",
                               std::string("INSERT INTO \"Part`s\" SELECT g, CASE WHEN g = 1200 THEN '") +
                                   kLastPartSql + "' ELSE 'part' || g END FROM generate_series(1, 1200) g"});
    server_table_and_field(pg.dsn, "PostgreSQL Unicode", pg.login());
}

void BrowseTest::maria_parts() {
    const MariaServer& maria = maria_server();
    odbc_exec(maria.standard_odbc_text(),
              {"DROP TABLE IF EXISTS \"Part`s\"",
               "CREATE TABLE \"Part`s\" (\"Order\" INTEGER, \"Name's \"\"x\"\"\" VARCHAR(20))",
               std::string("INSERT INTO \"Part`s\" SELECT seq, CASE WHEN seq = 1200 THEN '") + kLastPartSql +
                   "' ELSE 'part' || seq END FROM seq_1_to_1200"});
}

TEST_F(BrowseTest, MariadbTableAndFieldThroughItsDriver) {
    const MariaServer& maria = maria_server();
    if (!maria.unavailable.empty()) ZM_LIVE_UNAVAILABLE(maria.unavailable);
    ASSERT_TRUE(maria.ok()) << maria.error;
    maria_parts();
    server_table_and_field(maria.dsn, "MariaDB Unicode", {});
}

// A data source whose Driver line is the driver library's path, which is then the driver's name the
// database has: the server's default mode reads names in grave accents alone.
TEST_F(BrowseTest, MariadbTableAndFieldThroughItsDriversPath) {
    const MariaServer& maria = maria_server();
    if (!maria.unavailable.empty()) ZM_LIVE_UNAVAILABLE(maria.unavailable);
    ASSERT_TRUE(maria.ok()) << maria.error;
    maria_parts();
    const std::string library = testsupport::use_test_odbc().driver_library("MariaDB Unicode");
    testsupport::use_test_odbc().add_dsn(
        "zm_dsui_maria_path",
        {{"Driver", library}, {"SOCKET", maria.socket}, {"DATABASE", maria.database}, {"USER", maria.user}});
    server_table_and_field("zm_dsui_maria_path", library, {});
}
