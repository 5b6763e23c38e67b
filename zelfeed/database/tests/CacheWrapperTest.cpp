/*
 * Runs the SQLite cache through an ODBC driver, from single statements to whole batches, and
 * checks return codes, stored rows and the text left in the wrapper. A batch goes in three steps:
 * the target table and column names are set, InsertRecord takes one row at a time, and AddRecord
 * sends the rows, which succeed or fail as a whole. Results come back one row at a time in
 * column_values. CDataBase reports success as 1, while the cache connection built on it reports 0,
 * so the two must not be mixed up.
 */
#include <gtest/gtest.h>

#include "tests/common/OdbcRegistry.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/database/CDataBase.h"
#include "zelfeed/database/ConnectionText.h"

using namespace zelfeed;

namespace {

class CacheWrapper : public ::testing::Test {
protected:
    // use_test_odbc comes before Open, which needs the SQLite3 driver named in the connection
    // text. A fatal failure here makes googletest skip the test body, so the tests may take an
    // open db for granted.
    void SetUp() override {
        testsupport::use_test_odbc();
        ASSERT_EQ(db.Open(connection(), "", "", ""), 1) << db.error_text;
    }
    std::string connection() const { return "DRIVER={SQLite3};Database=" + (dir / "t.db3").string() + ";"; }
    // Queues one row: column_count has to match the values, and the names in column_names at that
    // moment decide which columns they fill. The ASSERT returns only from this helper, so a failed
    // insert is reported but the calling test runs on.
    void insert_row(const std::vector<std::string>& values) {
        db.column_count = static_cast<int>(values.size());
        db.column_values = values;
        ASSERT_EQ(db.InsertRecord(), 1);
    }
    void start_batch(const std::string& table, std::vector<std::string> names) {
        db.PrepareInsertSql();
        db.target_table = table;
        db.column_names = std::move(names);
    }
    testsupport::TempDir dir;
    CDataBase db;
};

} // namespace

TEST_F(CacheWrapper, InsertBatchAndRowValues) {
    ASSERT_EQ(db.Execute("create table [T](\"a\" TEXT(64),\"b\" TEXT(64),\"c\" TEXT(64));"), 1);
    start_batch("T", {"a", "b", "c"});
    insert_row({"O'Brien", "", "5"});
    // An apostrophe is doubled inside the quoted value, and an empty string goes out as a bare
    // NULL, which reads back below as an empty string.
    EXPECT_EQ(db.last_sql, "Insert Into [T]('a','b','c') values('O''Brien',NULL,'5')");
    const std::string long_value = std::string(100000, 'v') + "end";
    insert_row({std::string(600, 'w'), long_value, "  a  "});
    ASSERT_EQ(db.AddRecord(), 1) << db.error_text;

    ASSERT_EQ(db.Execute_With_Return("select * from T"), 1) << db.error_text;
    ASSERT_EQ(db.column_count, 3);
    EXPECT_EQ(db.column_names[0] + db.column_names[1] + db.column_names[2], "abc");
    EXPECT_EQ(db.column_values[0], "O'Brien");
    EXPECT_EQ(db.column_values[1], "");
    EXPECT_EQ(db.column_values[2], "5");
    ASSERT_EQ(db.NextMatchingRecord(), 1);
    EXPECT_EQ(db.column_values[0], std::string(600, 'w'));
    EXPECT_EQ(db.column_values[1], long_value);
    EXPECT_EQ(CDataBase::row_text_value(db.column_values[2]), "  a^~");
    EXPECT_EQ(CDataBase::row_text_value(""), "null^~");
    // The end of the rows closes the result; later fetches fail too.
    EXPECT_EQ(db.NextMatchingRecord(), 0);
    EXPECT_EQ(db.NextMatchingRecord(), 0);
    // A failed fetch leaves column_values alone, here still holding the second row, so a loop must
    // go by the return value.
    EXPECT_EQ(db.column_values[0], std::string(600, 'w'));
}

TEST_F(CacheWrapper, ScrollingAndCounting) {
    ASSERT_EQ(db.Execute("create table n(v INTEGER);"), 1);
    start_batch("n", {"v"});
    for (int i = 1; i <= 5; ++i) insert_row({std::to_string(i)});
    ASSERT_EQ(db.AddRecord(), 1);
    ASSERT_EQ(db.Execute_With_Return("select v from n order by v"), 1);
    // Positions count from 1, so 4 lands on the fourth row. FirstMatchingRecord then goes
    // backwards, which needs a result that can scroll.
    ASSERT_EQ(db.GetAbsolutePosition(4), 1);
    EXPECT_EQ(db.column_values[0], "4");
    ASSERT_EQ(db.FirstMatchingRecord(), 1);
    EXPECT_EQ(db.column_values[0], "1");

    // The answer is the number in the first column of the first row, not a count of rows: count(*)
    // gives one row holding 5. No row at all gives 0, and a statement that fails gives -1 with the
    // reason in error_text.
    EXPECT_EQ(db.GetRecordCount_with_multitable("select count(*) from n"), 5);
    EXPECT_EQ(db.GetRecordCount_with_multitable("select v from n where v > 9"), 0);
    EXPECT_EQ(db.GetRecordCount_with_multitable("select count(*) from missing"), -1);
    EXPECT_NE(db.error_text.find("missing"), std::string::npos) << db.error_text;
    EXPECT_EQ(db.ResultColumnCount("select v, v*2 from n"), 2);
}

TEST_F(CacheWrapper, LargeBatchesAndChangingColumnLists) {
    ASSERT_EQ(db.Execute("create table big(a TEXT, b TEXT);"), 1);
    start_batch("big", {"a", "b"});
    for (int i = 0; i < 5000; ++i) insert_row({std::to_string(i), i % 2 ? "" : "even"});
    // The column list changes in the middle of the batch, with no new PrepareInsertSql. Rows
    // already queued must keep the list they were added under, or the 5000 two-column rows would
    // no longer fit.
    db.column_names = {"b"};
    insert_row({"only b"});
    ASSERT_EQ(db.AddRecord(), 1) << db.error_text;
    EXPECT_EQ(db.GetRecordCount_with_multitable("select count(*) from big"), 5001);
    EXPECT_EQ(db.GetRecordCount_with_multitable("select count(*) from big where b is null"), 2500);
    EXPECT_EQ(db.GetRecordCount_with_multitable("select count(*) from big where a is null and b = 'only b'"), 1);
    // The cast matters because a is TEXT: compared as text, 999 would come out above 4999.
    EXPECT_EQ(db.GetRecordCount_with_multitable("select max(cast(a as integer)) from big"), 4999);
}

TEST_F(CacheWrapper, EmptyResultKeepsSelectOpenAndOldNames) {
    ASSERT_EQ(db.Execute("create table e(x TEXT, y TEXT, z TEXT);"), 1);
    ASSERT_EQ(db.Execute_With_Return("select 1 as one"), 1);
    EXPECT_EQ(db.column_names[0], "one");
    // No rows gives 0, not -1. column_count is already the new 3, but column_names still holds the
    // name from the select before, so code must not pair the two after an empty result.
    EXPECT_EQ(db.Execute_With_Return("select x, y, z from e"), 0);
    EXPECT_EQ(db.column_count, 3);
    EXPECT_EQ(db.column_names[0], "one");
    EXPECT_EQ(db.Execute_With_Return("select nonsense from e"), -1);
}

TEST_F(CacheWrapper, FailedBatchRollsBackAsAWhole) {
    ASSERT_EQ(db.Execute("create table u(k TEXT UNIQUE);"), 1);
    start_batch("u", {"k"});
    insert_row({"a"});
    insert_row({"b"});
    // InsertRecord accepts the repeated 'a'; the UNIQUE rule is broken only when AddRecord sends
    // the batch. The count of 0 afterwards shows that the two good rows were undone as well.
    insert_row({"a"});
    EXPECT_EQ(db.AddRecord(), 0);
    EXPECT_FALSE(db.error_text.empty());
    EXPECT_EQ(db.GetRecordCount_with_multitable("select count(*) from u"), 0);
    // Auto-commit is on again: a plain statement is visible to another connection.
    ASSERT_EQ(db.Execute("insert into u values('c');"), 1);
    // A second connection sees committed rows only. Had the failed batch left its transaction
    // open, 'c' would still be pending and not be counted here.
    CDataBase other;
    ASSERT_EQ(other.Open(connection(), "", "", ""), 1);
    EXPECT_EQ(other.GetRecordCount_with_multitable("select count(*) from u"), 1);
}

// Rows land the same whichever way the batch sends them: a column list the driver adds rows to
// itself, one with a name it would misread ("a.b"), and a list of one column.
TEST_F(CacheWrapper, EveryColumnListGetsItsRowsWhole) {
    ASSERT_EQ(db.Execute("create table [w x](\"a.b\" TEXT, c TEXT, \"it's\" TEXT);"), 1);
    const std::string long_value = std::string(3000000, 'z') + "!";
    const std::vector<std::vector<std::string>> lists = {{"c", "it's"}, {"a.b", "c"}, {"it's"}};
    db.PrepareInsertSql();
    db.target_table = "w x";
    for (std::size_t l = 0; l < lists.size(); ++l) {
        db.column_names = lists[l];
        for (int i = 0; i < 3; ++i) {
            // The first value, such as 0'1, tells list and row and carries an apostrophe. The
            // second is empty for the middle row and 3000001 characters otherwise; the resize
            // drops it for the list of one column.
            std::vector<std::string> values = {std::to_string(l) + "'" + std::to_string(i), i == 1 ? "" : long_value};
            values.resize(lists[l].size());
            insert_row(values);
        }
    }
    ASSERT_EQ(db.AddRecord(), 1) << db.error_text;
    // count(column) skips nulls. Column c gets 3 short values from the first list, then 2 long
    // ones and a null from the second, so 5 of 9. "it's" gets 2 long ones from the first and 3
    // short ones from the third, also 5. Only the second list fills "a.b", hence 3.
    ASSERT_EQ(db.Execute_With_Return("select count(*), count(\"a.b\"), count(c), count(\"it's\"), "
                                     "sum(length(c)), sum(length(\"it's\")), group_concat(c, '|') from [w x]"),
              1);
    EXPECT_EQ(db.column_values[0], "9");
    EXPECT_EQ(db.column_values[1], "3");
    EXPECT_EQ(db.column_values[2], "5");
    EXPECT_EQ(db.column_values[3], "5");
    EXPECT_EQ(db.column_values[4], std::to_string(2 * long_value.size() + 3 * 3));
    EXPECT_EQ(db.column_values[5], std::to_string(2 * long_value.size() + 3 * 3));
    EXPECT_EQ(db.column_values[6].substr(0, 11), "0'0|0'1|0'2");
}

// A batch that fails after the driver has added some of its rows is rolled back too.
TEST_F(CacheWrapper, FailureInsideAnArrayOfRowsRollsBack) {
    ASSERT_EQ(db.Execute("create table v(k TEXT UNIQUE, n TEXT);"), 1);
    start_batch("v", {"k", "n"});
    // Keys repeat from i = 1500 on, where the remainder is 0 again, so 1500 good rows come before
    // the first clash and must vanish with it.
    for (int i = 0; i < 2000; ++i) insert_row({std::to_string(i % 1500), "n"});
    EXPECT_EQ(db.AddRecord(), 0);
    EXPECT_NE(db.error_text.find("UNIQUE"), std::string::npos) << db.error_text;
    EXPECT_EQ(db.GetRecordCount_with_multitable("select count(*) from v"), 0);
}

TEST(CacheWrapperClosed, ReportsWithoutTouchingOdbc) {
    testsupport::RecordingMessages messages;
    CDataBase db;
    // Without a connection the statement text is still kept in last_sql. The six calls up to
    // AddRecord raise one message between them, not one each.
    EXPECT_EQ(db.Execute("create table x(a);"), 0);
    EXPECT_EQ(db.last_sql, "create table x(a);");
    EXPECT_EQ(db.Execute_With_Return("select 1"), -1);
    EXPECT_EQ(db.GetRecordCount_with_multitable("select 1"), -1);
    EXPECT_EQ(db.NextMatchingRecord(), 0);
    EXPECT_EQ(db.InsertRecord(), 0);
    EXPECT_EQ(db.AddRecord(), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Blank connection handle and  fail to execute");
    EXPECT_EQ(db.Open("DRIVER={NoSuchDriver};Database=/x;", "", "", ""), 0);
    EXPECT_EQ(db.connected, 0);
}

TEST(CacheConnection, TablesAndCurrentRow) {
    testsupport::use_test_odbc();
    testsupport::RecordingMessages messages;
    CCtrlDatasource_SQLite cache;
    cache.create_mdb();
    ASSERT_EQ(cache.setup_connection(), 0);
    // Setting the connection up leaves no statement text or error behind.
    EXPECT_EQ(cache.database.last_sql, "");
    EXPECT_EQ(cache.database.error_text, "");
    std::vector<std::unique_ptr<CEachField>> fields;
    int status = 0;
    // An empty field list is refused with 1 and status -2. A table that is made gives 0 and status
    // -1, so -1 is no error here.
    EXPECT_EQ(cache.create_table("Access", fields, &status), 1);
    EXPECT_EQ(status, -2);

    auto field = [](const char* name, const char* type, const char* size) {
        auto f = std::make_unique<CEachField>();
        f->name = f->second_name = name;
        f->type = type;
        f->size = size;
        return f;
    };
    fields.push_back(field("ID", "INTEGER", "4"));
    fields.push_back(field("Name", "TEXT", "255"));
    cache.delete_table("Access");
    EXPECT_EQ(cache.create_table("Access", fields, &status), 0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(cache.database.last_sql, "create table [Access](\"ID\" INTEGER,\"Name\" TEXT(255));");
    // A second create fails: the error dialog, then 1.
    EXPECT_EQ(cache.create_table("Access", fields, &status), 1);
    ASSERT_EQ(messages.dialogs.size(), 1u);
    EXPECT_EQ(messages.dialogs[0].rfind("CErrorDlg", 0), 0u);

    // A query (by its first word, in any case) opens a result; any other statement is executed,
    // also one that holds "select".
    EXPECT_EQ(cache.setup_recordset("insert into [Access] values(7, 'x')"), 0);
    EXPECT_EQ(cache.setup_recordset("insert into [Access] values(8, 'y')"), 0);
    EXPECT_EQ(cache.setup_recordset("SELECT ID, Name, Name From [Access]"), 0);
    EXPECT_EQ(cache.get_field_count(), 3);
    std::string value = "untouched";
    // An unknown name leaves the caller's string as it was. An index outside 0 to 2 does the same
    // and answers 1.
    cache.get_field_value(&value, "nothing");
    EXPECT_EQ(value, "untouched");
    cache.get_field_value(&value, "ID");
    EXPECT_EQ(value, "7");
    EXPECT_EQ(cache.get_field_value_by_index(value, -1), 1);
    EXPECT_EQ(cache.get_field_value_by_index(value, 3), 1);
    EXPECT_EQ(value, "7");
    EXPECT_EQ(cache.setup_recordset("insert into [Access] select 9, 'select'"), 0);
    EXPECT_EQ(cache.setup_recordset("\n  SeLeCt * from [Access] order by ID"), 0);
    // setup_recordset already stands on the first row, ID 7, so two steps reach 9. That row exists
    // only because the insert holding the word select was executed and not opened as a query.
    EXPECT_EQ(cache.database.NextMatchingRecord(), 1);
    EXPECT_EQ(cache.database.NextMatchingRecord(), 1);
    EXPECT_EQ(cache.database.column_values[0], "9");
    EXPECT_EQ(cache.setup_recordset("create table [selected](a)"), 0);
    EXPECT_EQ(cache.setup_recordset("drop table [selected]"), 0);
    EXPECT_EQ(cache.setup_recordset("select * from [missing]"), 1);
    cache.delete_table("does_not_exist");
    cache.cut_connection();
    cache.delete_mdb();
    EXPECT_FALSE(std::filesystem::exists(CCtrlDatasource_SQLite::cache_file_path()));
}

// The cache and the Jet cache file in a work folder whose path holds ";", "{", "}" and a blank,
// through the real driver: the file opened is the one in that folder, and nothing is made at a
// path cut at the ";".
TEST(CacheFolder, PathWithSemicolonAndBracesReachesTheDriverWhole) {
    testsupport::TempDir dir;
    const std::filesystem::path runtime = dir / "run;time {x}";
    std::filesystem::create_directory(runtime);
    // The process's work folder is made once: the cache is opened in a new process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks made in the child reach the parent only through the exit code, so the steps are
    // folded into ok, and && stops at the first that fails. XDG_RUNTIME_DIR is set before the
    // cache path is asked for, since the work folder is fixed once per process.
    EXPECT_EXIT(
        {
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            testsupport::use_test_odbc();
            testsupport::RecordingMessages messages;
            const std::string file = CCtrlDatasource_SQLite::cache_file_path();
            CCtrlDatasource_SQLite cache;
            bool ok = file.rfind(runtime.string() + "/", 0) == 0 && cache.setup_connection() == 0 &&
                      cache.setup_recordset("create table t (v TEXT)") == 0 &&
                      cache.setup_recordset("insert into t values ('a;b}')") == 0 &&
                      cache.setup_recordset("select v from t") == 0 && cache.database.column_values.at(0) == "a;b}" &&
                      std::filesystem::exists(file);
            cache.cut_connection();
            CAllDataBase jet;
            ok = ok && jet.open() == 0 && std::filesystem::exists(jet.jet.mdb_path) && messages.dialogs.empty() &&
                 messages.messages.empty();
            jet.close();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::vector<std::filesystem::path> made;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) made.push_back(e.path());
    EXPECT_EQ(made, std::vector<std::filesystem::path>{runtime});
}

// The same text through the connection of the data-access layer (an OLE DB text of the Jet
// cache file) and its catalog.
TEST(CacheFolder, JetFileInAFolderWithSemicolonAndBraces) {
    testsupport::use_test_odbc();
    testsupport::TempDir dir;
    const std::filesystem::path folder = dir / "a;b}c{";
    std::filesystem::create_directory(folder);
    const std::string path = (folder / "temp.mdb").string();
    // quote_value keeps the semicolon in the path from ending the Data Source part, so catalog and
    // connection reach the same file.
    const std::string text = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + conntext::quote_value(path);
    AdoCatalog catalog;
    catalog.Create(text);
    ASSERT_TRUE(std::filesystem::exists(path));
    AdoConnection c;
    c.Open(text);
    c.Execute("CREATE TABLE t (v TEXT)");
    c.Close();
    catalog.SetActiveConnection(text);
    EXPECT_EQ(catalog.Tables(), std::vector<std::string>{"t"});
    // Only the folder itself may lie in dir: a path cut at the semicolon would have left a second
    // entry called "a".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
