/*
 * Runs CCtrlDatasource against real sources (a SQLite DSN, an Excel workbook, a PostgreSQL server,
 * a Jet cache file) and against ones that must fail. A test that reads data goes through
 * setup_connection, setup_recordset, the rows of `recordset`, cut_recordset and cut_connection,
 * and a further select needs the cut before it. A connection that fails returns 1 and leaves its
 * reason in last_error(), while a failed select or field read shows a dialog, which the SQLite
 * fixture collects in `messages`. The last tests cover the cache file, the program folder and the
 * archive record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/common/LiveTest.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/OutsideQuery.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

using namespace zelfeed;

namespace {

// A value that does not convert gives an empty text, because to_text leaves `s` untouched; null is
// therefore tested with is_empty_or_null, not through this.
std::string text_of(const _variant_t& v) {
    std::string s;
    v.to_text(s);
    return s;
}

class CCtrlDatasourceSqlite : public ::testing::Test {
protected:
    // Row i holds the id i and the name "n" followed by i, so a value read tells which row is
    // current. Only row 2 has a `pic`, of two bytes; in the other 29 it is NULL.
    void SetUp() override {
        std::vector<std::string> sql = {"CREATE TABLE items (id INTEGER, name VARCHAR(20), pic BLOB)"};
        std::string values;
        for (int i = 1; i <= 30; ++i) {
            sql.push_back("INSERT INTO items VALUES (" + std::to_string(i) + ", 'n" + std::to_string(i) + "', " +
                          (i == 2 ? "x'0102'" : "NULL") + ")");
        }
        zmtest::make_sqlite_dsn("zm_items", sql);
    }
    zmtest::ErrorDialogs messages;
};

} // namespace

TEST_F(CCtrlDatasourceSqlite, ConnectsOnceRunsSelectsAndPositionsRows) {
    CCtrlDatasource ds;
    ASSERT_EQ(ds.setup_connection("DSN=zm_items;"), 0);
    EXPECT_NE(ds.connection->ConnectionString().find("DSN=zm_items"), std::string::npos);
    EXPECT_EQ(ds.setup_connection("DSN=nonexistent;"), 0); // already open: not reopened

    ASSERT_EQ(ds.setup_recordset("Select * From [items] Order By id"), 0);
    AdoRecordset& rs = *ds.recordset;
    ASSERT_EQ(rs.FieldCount(), 3);
    EXPECT_EQ(rs.GetField(1).Name, "name");
    EXPECT_EQ(rs.GetField(0).Type, AdoRecordset::adInteger);

    _variant_t v;
    // A newly opened result set stands on its first row, so n1 is read without a move.
    ASSERT_EQ(ds.get_field_value(&v, _variant_t("name")), 0);
    EXPECT_EQ(text_of(v), "n1");
    rs.MoveNext();
    // Fields are numbered from 0: 2 is `pic`, read here on row 2, the one row where it holds
    // bytes.
    ASSERT_EQ(ds.get_field_value(&v, _variant_t(2)), 0);
    EXPECT_EQ(v.vt(), _variant_t::VT_BYTES);
    // Positions count from 1, and the select orders by id, so position 25 is the row with id 25.
    rs.SetAbsolutePosition(25);
    EXPECT_EQ(text_of(rs.GetCollect(0L)), "25");
    rs.SetAbsolutePosition(3); // backwards
    EXPECT_EQ(text_of(rs.GetCollect(0L)), "3");
    EXPECT_TRUE(rs.GetCollect(2L).is_empty_or_null());
    rs.MoveLast();
    EXPECT_EQ(text_of(rs.GetCollect(0L)), "30");
    // Moving on from the last row is no error; it only sets the end state, and the read after it
    // is what fails.
    rs.MoveNext();
    EXPECT_TRUE(rs.EndOfFile());
    // Reading past the end is an error shown with its place text.
    EXPECT_EQ(ds.get_field_value(&v, _variant_t("name")), 1);
    // Exactly one place: none of the moves and reads before it raised a dialog.
    ASSERT_EQ(messages.places.size(), 1u);
    EXPECT_EQ(messages.places[0], "CErrorDlg DataBase Except 39!");

    // A second select without cut_recordset fails with the dialog and kRecordsetFailed.
    EXPECT_EQ(ds.setup_recordset("Select * From [items]"), platform::kRecordsetFailed);
    EXPECT_EQ(messages.places.back(), "CErrorDlg Connect Database Failed!");
    // A result set left over would make the next select fail by itself; cutting it first makes the
    // unknown table the cause.
    EXPECT_EQ(ds.cut_recordset(), 0);
    EXPECT_EQ(ds.setup_recordset("Select * From [no_table]"), platform::kRecordsetFailed);
    EXPECT_EQ(ds.cut_recordset(), 0);
    EXPECT_EQ(ds.cut_connection(), 0);
    // Cutting a connection that is already cut also returns 0.
    EXPECT_EQ(ds.cut_connection(), 0);
}

TEST_F(CCtrlDatasourceSqlite, RowTextsMarkNullsBinariesAndObjects) {
    CCtrlDatasource ds;
    ASSERT_EQ(ds.setup_connection("DSN=zm_items;"), 0);
    ASSERT_EQ(ds.setup_recordset("Select * From [items] Order By id"), 0);
    std::map<int, std::string> rows;
    ASSERT_EQ(OutsideQuery::read_window(*ds.recordset, rows, 1, 3, "p"), 0);
    // Every value, the last one included, is followed by ^~. A null reads as the word null, and a
    // byte array as a fixed marker in place of its bytes.
    EXPECT_EQ(rows[1], "1^~n1^~null^~");
    EXPECT_EQ(rows[2], "2^~n2^~<二进制>^~");
    ds.cut_recordset();
    ds.cut_connection();

    struct Case {
        _variant_t value;
        std::string text;
    } cases[] = {
        {_variant_t(), "null^~"},        {_variant_t::object(), "object^~"},
        {_variant_t("  a \t"), "  a^~"},                            // trailing white space only
        {_variant_t("   "), "null^~"},   {_variant_t::error(), ""}, // no text, no separator
    };
    // White space alone is trimmed to nothing and then counts as null, while an error value adds
    // nothing at all, so a row holding one has a value fewer.
    for (const auto& c : cases) EXPECT_EQ(OutsideQuery::row_value(c.value), c.text) << c.text;
    EXPECT_TRUE(messages.places.empty());
}

TEST_F(CCtrlDatasourceSqlite, FailedAndClearedConnectionsReportOneWithoutMessages) {
    CCtrlDatasource ds;
    EXPECT_EQ(ds.setup_connection("DSN=zm_missing_dsn;PWD=topsecret;"), 1);
    EXPECT_FALSE(ds.last_error().empty());
    // The connection text holds a password, which must not come back in the reason.
    EXPECT_EQ(ds.last_error().find("topsecret"), std::string::npos);
    ds.clear();
    // The fixture made this DSN, so the failure comes from the clear() before it, not from the
    // source.
    EXPECT_EQ(ds.setup_connection("DSN=zm_items;"), 1);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(messages.dialogs.empty());
}

TEST(CCtrlDatasourceProviders, MissingDriversFailWithAClearReason) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"Provider=MSDAORA;Password=p;User ID=scott;Data Source=ORCL;Persist Security Info=True", "Oracle"},
        {"Provider=Unknown.Provider.1;Data Source=x", "Unknown.Provider.1"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/book.xls;Extended Properties=Excel 8.0",
         "/nonexistent/book.xls"},
    };
    for (const auto& c : cases) {
        // A new object for each case, because an open connection is not opened again and
        // last_error() should speak of this case alone.
        CCtrlDatasource ds;
        EXPECT_EQ(ds.setup_connection(c.text), 1) << c.text;
        EXPECT_NE(ds.last_error().find(c.reason), std::string::npos) << ds.last_error();
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST(CCtrlDatasourceProviders, AccessFileThatIsNoDatabaseFailsCleanly) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    // The file exists and is a regular one, so it is its content that makes the connection fail.
    testsupport::write_file(dir / "bad.mdb", "this is not an Access file");
    CCtrlDatasource ds;
    EXPECT_EQ(ds.setup_connection("Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=" +
                                  (dir / "bad.mdb").string()),
              1);
    EXPECT_FALSE(ds.last_error().empty());
}

// The file a driver would open (an Access file of MDBTools, a file data source of the driver
// manager) is refused when it is no regular file, with the reason: a pipe is not waited on.
TEST(CCtrlDatasourceProviders, FilesOfDriversAreRefusedUnlessTheyAreRegularFiles) {
    zmtest::use_outside_databases();
    testsupport::TempDir dir;
    // Opening a pipe for reading blocks until something opens it for writing, which nothing does
    // here: a driver that got this path would hang the test.
    testsupport::UnwrittenPipe mdb(dir / "pipe.mdb");
    testsupport::UnwrittenPipe dsn(dir / "pipe.dsn");
    const std::pair<std::string, std::string> cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + mdb.str(), mdb.str()},
        {"FILEDSN=" + dsn.str() + ";", dsn.str()},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + dir.str(), dir.str()},
    };
    for (const auto& [text, file] : cases) {
        CCtrlDatasource ds;
        EXPECT_EQ(ds.setup_connection(text), 1) << text;
        // Two of the cases are pipes and the last is the folder itself, so the expected reason
        // depends on which path was tried.
        const char* reason =
            file == dir.str() ? "it is a folder, not a file" : "it is a pipe (FIFO), not a regular file";
        EXPECT_EQ(ds.last_error(), "The file \"" + file + "\" cannot be read: " + reason + ".");
    }
    EXPECT_FALSE(mdb.waited());
    EXPECT_FALSE(dsn.waited());
}

TEST(CCtrlDatasourceProviders, SqlServerWithoutServerFailsCleanly) {
    zmtest::use_outside_databases();
    CCtrlDatasource ds;
    // Port 1 of the local machine stands for a server that does not answer. The password holds a
    // semicolon outside any quotes, and the reason is searched for the whole of it.
    EXPECT_EQ(ds.setup_connection("Provider=SQLOLEDB.1;Password=x;y;Persist Security Info=True;User ID=sa;"
                                  "Initial Catalog=Sales;Data Source=127.0.0.1,1"),
              1);
    EXPECT_EQ(ds.last_error().find("x;y"), std::string::npos);
}

TEST(CCtrlDatasourceProviders, ExcelWorkbookSheetsAreTablesWithTheirDollarNames) {
    zmtest::use_outside_databases();
    CCtrlDatasource ds;
    ASSERT_EQ(ds.setup_connection("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" ZM_TEST_DATA
                                  "/stock.xls;Extended Properties=Excel 8.0"),
              0)
        << ds.last_error();
    // The table list is read through a result set of its own on the connection of `ds`, and closed
    // before `ds` runs its select.
    AdoRecordset schema;
    schema.OpenSchemaTables(*ds.connection, "TABLE");
    std::vector<std::string> names;
    while (!schema.EndOfFile()) {
        names.push_back(text_of(schema.GetCollect("TABLE_NAME")));
        EXPECT_EQ(text_of(schema.GetCollect("TABLE_TYPE")), "TABLE");
        schema.MoveNext();
    }
    schema.Close();
    // Sorted because the test does not depend on the order in which the sheets are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Prices$", "Stock$"}));

    ASSERT_EQ(ds.setup_recordset("Select * From [Stock$] Where [Stock$].`Code`='A2' "), 0);
    EXPECT_EQ(text_of(ds.recordset->GetCollect("Name")), "螺丝");
    // An empty cell comes back as null, not as 0.
    EXPECT_TRUE(ds.recordset->GetCollect("Qty").is_empty_or_null());
    EXPECT_EQ(ds.recordset->GetField(2).Type, AdoRecordset::adDouble);
    ds.cut_recordset();
    ds.cut_connection();
}

TEST(CCtrlDatasourcePostgres, ConnectsWithABraceQuotedPasswordAndRunsBracketedSql) {
    const auto& pg = zmtest::pg_server();
    if (!pg.unavailable.empty()) ZM_LIVE_UNAVAILABLE(pg.unavailable);
    ASSERT_TRUE(pg.ok()) << pg.error;
    // Rows left by a run that ended before its DROP are deleted first, so the table holds exactly
    // these two.
    zmtest::odbc_exec(pg.odbc_text(),
                      {"CREATE TABLE IF NOT EXISTS ado_probe (id integer, label text)", "DELETE FROM ado_probe",
                       "INSERT INTO ado_probe VALUES (1, 'Zürich 螺丝'), (2, NULL)"});
    // Being a named object, it lives to the end of the test, on an early return too; declared
    // before `ds`, it is destroyed after it.
    const zmtest::AtEnd dropped(pg.odbc_text(), {"DROP TABLE ado_probe"});
    CCtrlDatasource ds;
    ASSERT_EQ(ds.setup_connection(pg.odbc_text()), 0) << ds.last_error();
    // Brackets and back quotes are not PostgreSQL's way of quoting names, yet the select must run
    // as written. DESC puts id 2, the row without a label, first.
    ASSERT_EQ(ds.setup_recordset("Select * From [ado_probe] Order By [ado_probe].`id` DESC"), 0);
    EXPECT_EQ(text_of(ds.recordset->GetCollect("id")), "2");
    EXPECT_TRUE(ds.recordset->GetCollect("label").is_empty_or_null());
    ds.recordset->MoveNext();
    EXPECT_EQ(text_of(ds.recordset->GetCollect("label")), "Zürich 螺丝");
    ds.cut_recordset();
    ASSERT_EQ(ds.setup_recordset("Select [label] From [ado_probe] Where [label]='Zürich 螺丝'"), 0);
    EXPECT_FALSE(ds.recordset->EndOfFile());
    ds.cut_recordset();
    ds.cut_connection();

    CCtrlDatasource bad;
    // ODBC braces let a value hold a semicolon: the password is wrong;pw, and the reason must not
    // show it.
    EXPECT_EQ(bad.setup_connection("DSN=" + pg.dsn + ";UID=postgres;PWD={wrong;pw};"), 1);
    EXPECT_EQ(bad.last_error().find("wrong;pw"), std::string::npos);
}

TEST(CCtrlDatasourceJet, CacheFileIsCreatedAndDeleted) {
    zmtest::use_outside_databases();
    CCtrlDatasource ds;
    ASSERT_EQ(ds.create_mdb(), 0);
    EXPECT_TRUE(std::filesystem::exists(ds.mdb_path));
    EXPECT_EQ(ds.setup_connection("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ds.mdb_path), 0) << ds.last_error();
    // The connection is cut before its file is deleted.
    ds.cut_connection();
    EXPECT_EQ(ds.delete_mdb(ds.mdb_path), 0);
    EXPECT_FALSE(std::filesystem::exists(ds.mdb_path));
    // Deleting a file that is already gone returns 0 as well.
    EXPECT_EQ(ds.delete_mdb(ds.mdb_path), 0);
}

TEST(CCtrlDatasourceArchive, ProgramFolderIsTheSettingsFolder) {
    testsupport::TempHome home;
    CCtrlDatasource ds;
    std::string folder;
    EXPECT_EQ(ds.get_current_file_path(&folder), 0);
    // Compared as paths, so doubled separators make no difference, though a trailing one would.
    EXPECT_EQ(std::filesystem::path(folder), home.path());
}

TEST(CCtrlDatasourceArchive, RecordIsTheTwoPaths) {
    CCtrlDatasource a;
    a.mdb_path = "/x/temp.mdb";
    a.ldb_path = "/x/temp.ldb";
    platform::CArchive out(platform::CArchive::store);
    a.Serialize(out);
    // Each path is preceded by its length in one byte: both have 11 characters (0x0b), which makes
    // 2 x 12 = 24 bytes.
    EXPECT_EQ(out.GetBuffer(), std::string("\x0b/x/temp.mdb\x0b/x/temp.ldb", 24));
    // A record read back names no file of its own: the cache stays in the private folder, so a
    // label file cannot point the cache's delete-and-create at another file.
    platform::CArchive in(out.GetBuffer(), "mem");
    CCtrlDatasource b;
    // Taken before Serialize, to show that reading leaves them as they were.
    const std::string own_mdb = b.mdb_path, own_ldb = b.ldb_path;
    b.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(b.mdb_path, own_mdb);
    EXPECT_EQ(b.ldb_path, own_ldb);
    // Without this the two checks above would also pass if the object's own path were the one in
    // the record.
    EXPECT_NE(own_mdb, "/x/temp.mdb");
}
