// Selects the database refuses, through real drivers: the statement of the refused select goes
// before its connection, whichever of the result set, the connection and their holder goes first.
// (Run under valgrind's memcheck by the test "zelfeed_database_odbc_memcheck": the driver manager's
// and the drivers' memory is not seen by AddressSanitizer.)
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/common/LiveTest.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/_com_error.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

using namespace zelfeed;

namespace {

struct RefusingSource {
    std::string name;
    std::string connection_text;
    std::string driver;
    std::string refused; // a select the database refuses
    std::string read;    // a select it runs
};

// The SQLite file of the reproduction behind a data source, and, where the test run has one, a
// MariaDB source in latin1 searched for Chinese letters in a latin1 column ("Illegal mix of
// collations").
std::vector<RefusingSource> refusing_sources() {
    // In the ODBC folder, whose data sources the driver manager reads once.
    const std::filesystem::path file = zmtest::odbc_folder() / "refused-select.db3";
    std::filesystem::copy_file(ZM_TEST_DATA "/refused-select.db3", file,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    zmtest::add_dsn("zm_refused", {{"Driver", "SQLite3"}, {"Database", file.string()}});
    std::vector<RefusingSource> sources = {
        {"SQLite", "DSN=zm_refused;", "SQLite3", "select nosuchcol from items", "select id, name from items"}};
    const auto& maria = zmtest::maria_server();
    if (maria.ok()) {
        maria.add_dsn("zm_refused_latin1", {}, {{"CHARSET", "latin1"}});
        sources.push_back({"MariaDB", "DSN=zm_refused_latin1;", "MariaDB Unicode",
                           "select id from latin_words where word = '\xE5\xBC\xA0\xE4\xB8\x89'", // 张三
                           "select id, word from latin_words"});
    }
    return sources;
}

// The latin1 table of the MariaDB source, dropped again at the end of the test.
struct LatinWords {
    LatinWords() {
        const auto& maria = zmtest::maria_server();
        if (!maria.ok()) return;
        zmtest::odbc_exec(maria.odbc_text(),
                          {"DROP TABLE IF EXISTS latin_words",
                           "CREATE TABLE latin_words (id INTEGER, word VARCHAR(20) CHARACTER SET latin1)",
                           "INSERT INTO latin_words VALUES (1, 'caf\xC3\xA9')"});
    }
    ~LatinWords() {
        const auto& maria = zmtest::maria_server();
        if (maria.ok()) zmtest::odbc_exec(maria.odbc_text(), {"DROP TABLE IF EXISTS latin_words"});
    }
};

} // namespace

// A refused select shows its box; then the connection is cut and the holder cleared, or the holder
// goes with both open, or the result is closed first: each ends without touching a freed statement.
// A result set whose connection is cut under it says so when it is moved, and closes.
TEST(RefusedSelect, TheStatementGoesBeforeItsConnectionOnEveryPath) {
    LatinWords table;
    const std::vector<RefusingSource> sources = refusing_sources();
    const std::vector<std::pair<const char*, std::function<void(CCtrlDatasource&)>>> endings = {
        {"connection cut, then cleared",
         [](CCtrlDatasource& ds) {
             EXPECT_EQ(ds.cut_connection(), 0);
             ds.clear();
         }},
        {"result and connection cut",
         [](CCtrlDatasource& ds) {
             EXPECT_EQ(ds.cut_recordset(), 0);
             EXPECT_EQ(ds.cut_connection(), 0);
         }},
        {"both left to the holder", [](CCtrlDatasource&) {}},
    };
    for (const RefusingSource& source : sources) {
        for (const auto& [ending, end] : endings) {
            zmtest::ErrorDialogs messages;
            {
                CCtrlDatasource ds;
                ASSERT_EQ(ds.setup_connection(source.connection_text), 0) << source.name << ": " << ds.last_error();
                EXPECT_EQ(ds.setup_recordset(source.refused), platform::kRecordsetFailed) << source.name;
                EXPECT_EQ(ds.recordset->State(), AdoRecordset::adStateClosed);
                // The same result set runs a select afterwards.
                ASSERT_EQ(ds.setup_recordset(source.read), 0) << source.name;
                EXPECT_EQ(ds.recordset->GetCollect(0L).to_int64(), 1) << source.name;
                EXPECT_EQ(ds.cut_recordset(), 0);
                EXPECT_EQ(ds.setup_recordset(source.refused), platform::kRecordsetFailed) << source.name;
                end(ds);
            }
            EXPECT_EQ(messages.places, (std::vector<std::string>{"CErrorDlg Connect Database Failed!",
                                                                 "CErrorDlg Connect Database Failed!"}))
                << source.name << ", " << ending;
        }

        CCtrlDatasource ds;
        ASSERT_EQ(ds.setup_connection(source.connection_text), 0) << source.name;
        ASSERT_EQ(ds.setup_recordset(source.read), 0) << source.name;
        EXPECT_EQ(ds.cut_connection(), 0);
        EXPECT_EQ(ds.recordset->State(), AdoRecordset::adStateOpen);
        try {
            ds.recordset->MoveNext();
            ADD_FAILURE() << source.name << ": moved on a cut connection";
        } catch (const _com_error& e) {
            EXPECT_EQ(e.Description(), "The connection is closed.") << source.name;
        }
        EXPECT_EQ(ds.cut_recordset(), 0);
        EXPECT_EQ(ds.recordset->State(), AdoRecordset::adStateClosed);
    }
    if (const auto& maria = zmtest::maria_server(); !maria.unavailable.empty()) ZM_LIVE_UNAVAILABLE(maria.unavailable);
}

// A label's custom select that the database refuses, as the Browse page measures it and as a print
// job fills its cache: the box, a failed fill, and the label's data source cleared.
TEST(RefusedSelect, ACustomSelectRefusedAsTheBrowsePageAndThePrintRunIt) {
    LatinWords table;
    for (const RefusingSource& source : refusing_sources()) {
        zmtest::ErrorDialogs messages;
        {
            CEachDataBase_ODBC browse;
            browse.driver = source.driver;
            browse.connection_text = source.connection_text;
            browse.custom_sql = source.refused;
            ASSERT_EQ(browse.setup_connection(), 0) << source.name << ": " << browse.connection.last_error();
            std::string select, count;
            ASSERT_EQ(browse.setup_sql(&select, &count), 0);
            GridSize size;
            EXPECT_NE(browse._get_gridSize(&size, select, count), 0) << source.name;
            browse.cut_connection();
        }
        EXPECT_FALSE(messages.places.empty()) << source.name;
        messages.places.clear();
        {
            CAllDataBase_SQLite set;
            auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
            odbc->alias = "ODBC1";
            odbc->driver = source.driver;
            odbc->connection_text = source.connection_text;
            odbc->custom_sql = source.refused;
            ASSERT_EQ(set.open(), 0);
            int rows = 0, columns = 0;
            EXPECT_EQ(set.build_data(&rows, &columns), 1) << source.name;
            set.close();
        }
        EXPECT_FALSE(messages.places.empty()) << source.name;
    }
}
