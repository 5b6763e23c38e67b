#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#ifdef __SANITIZE_ADDRESS__
// AddressSanitizer's allocator interface (gcc ships the functions without their header).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

#include "platform/archive/Archive.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/OdbcRegistry.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/translation/CLanguage.h"

using namespace zelfeed;
using testsupport::write_file;

namespace {

class CacheFill : public ::testing::Test {
protected:
    void SetUp() override { testsupport::use_test_odbc(); }
    void TearDown() override { set.close(); }

    CEachDataBase_File* add_file(const std::string& alias, const std::string& table, const std::string& content,
                                 const std::string& delimiter = ",", int header = 1) {
        const auto path = dir / (alias + ".txt");
        write_file(path, content);
        auto* db = static_cast<CEachDataBase_File*>(set.NewEachDataBase_Base(6));
        db->alias = alias;
        db->first_row_names = header;
        db->get_setting_from_wizard(path.string(), delimiter);
        CEachTable* t = nullptr;
        EXPECT_EQ(db->create_table(TableInfo{path.filename().string(), "TABLE", ""}, table, &t), 0);
        return db;
    }
    void join(const std::string& left, const std::string& lf, const std::string& op, const std::string& right,
              const std::string& rf) {
        CJoin_condition* j = set.join_list.NewJoin_condition();
        j->left_table = left;
        j->left_field = lf;
        j->operate = op;
        j->right_table = right;
        j->right_field = rf;
    }
    bool cache_exists() const { return std::filesystem::exists(CCtrlDatasource_SQLite::cache_file_path()); }

    testsupport::TempDir dir;
    testsupport::RecordingMessages messages;
    CAllDataBase_SQLite set;
};

} // namespace

TEST_F(CacheFill, TwoFilesJoinedAndReadRecordByRecord) {
    add_file("Orders", "Orders", "OrderID,CustID,Item\n1,10,apple\n2,20,pear\n3,10,plum\n4,99,none\n");
    add_file("Cust", "Cust List", "ID;Name\n10;O'Brien\n20;  Li  \n", ";");
    join("Orders.Orders", "CustID", "=", "Cust.Cust List", "ID");

    std::string select, count;
    ASSERT_EQ(set.setup_sql(&select, &count), 0);
    EXPECT_EQ(select, "Select * From [Orders],[Cust] Where [Orders].`Orders_CustID`=[Cust].`Cust_List_ID` Order By "
                      "[Orders].rowid,[Cust].rowid");
    EXPECT_EQ(count, "Select Count(*) From [Orders],[Cust] Where [Orders].`Orders_CustID`=[Cust].`Cust_List_ID`");

    ASSERT_EQ(set.open(), 0);
    EXPECT_TRUE(cache_exists());
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.local_cache.database.error_text;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 5);
    EXPECT_TRUE(messages.messages.empty());

    // The print loop: one record per label, values looked up by cache column name.
    std::vector<std::string> seen;
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (; counter <= static_cast<unsigned>(rows); ++counter) {
        set.get_record(&counter, rows, columns);
        std::string id, item, name;
        EXPECT_EQ(set.get_field_value(&id, "Orders_OrderID"), 0);
        set.get_field_value(&item, "Orders_Item");
        set.get_field_value(&name, "Cust_List_Name");
        seen.push_back(id + "|" + item + "|" + name);
        set.next(&counter, rows, columns);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"1|apple|O'Brien", "2|pear|  Li  ", "3|plum|O'Brien"}));
    std::string untouched = "u";
    EXPECT_EQ(set.get_field_value(&untouched, "Orders_Missing"), 1);
    EXPECT_EQ(untouched, "u");
    // Past the limit: the result is freed.
    set.next(&counter, rows, columns);
    EXPECT_EQ(set.local_cache.database.NextMatchingRecord(), 0);

    // The grid of the joined result.
    std::string cell;
    EXPECT_EQ(set.get_data(cell, 0, 2), 0);
    EXPECT_EQ(cell, "Orders_CustID");
    cell = "kept";
    EXPECT_EQ(set.get_data(cell, 0, 0), 0);
    EXPECT_EQ(cell, "kept");
    EXPECT_EQ(set.get_data(cell, 5, 0), 0);
    EXPECT_EQ(cell, "5");
    EXPECT_EQ(set.get_data(cell, 1, 5), 0);
    EXPECT_FALSE(cell.empty());
    EXPECT_EQ(set.row_texts.size(), 501u);
    EXPECT_EQ(set.row_texts.begin()->second,
              "Orders_OrderID^~Orders_CustID^~Orders_Item^~Cust_List_ID^~Cust_List_Name^~");

    set.close();
    EXPECT_FALSE(cache_exists());
}

// A CSV as spreadsheets export it: one cache row per record, each value whole, as the Browse page
// and the wizard's grid show them.
TEST_F(CacheFill, SpreadsheetCsvGivesOneRowPerRecord) {
    auto* db = add_file("Items", "Items", testsupport::read_file(std::string(ZM_TEST_DATA "/quoted.csv")));
    const std::vector<std::string> names = {"Smith, John", "Say \"cheese\"", "Line one\nLine two", "Plain"};
    const std::vector<std::string> codes = {"00042", "00005", "00049", "00007"};
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.local_cache.database.error_text;
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 6);
    std::vector<std::string> got_names, got_codes, got_cities;
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (; counter <= static_cast<unsigned>(rows); ++counter) {
        set.get_record(&counter, rows, columns);
        std::string name, code, city;
        set.get_field_value(&name, "Items_name");
        set.get_field_value(&code, "Items_code");
        set.get_field_value(&city, "Items_city");
        got_names.push_back(name);
        got_codes.push_back(code);
        got_cities.push_back(city);
        set.next(&counter, rows, columns);
    }
    EXPECT_EQ(got_names, names);
    EXPECT_EQ(got_codes, codes);
    EXPECT_EQ(got_cities, (std::vector<std::string>{"Paris", "Oslo", "Rome", "Bonn"}));
    EXPECT_TRUE(messages.messages.empty());

    // The grid pages: the same four records.
    GridSize size;
    db->get_table_gridsize(&size);
    EXPECT_EQ(size.rows, 4);
    EXPECT_EQ(size.columns, 6);
    db->fetch_table_data(0, nullptr, nullptr);
    ASSERT_GE(db->row_texts.size(), 5u);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(
            db->row_texts[r],
            std::to_string(r) + "^~" + names[std::size_t(r - 1)] + "^~" + got_cities[std::size_t(r - 1)] + "^~" +
                codes[std::size_t(r - 1)] + "^~" +
                (std::vector<std::string>{"8.00", "6.75", "9.25", "1.75"})[std::size_t(r - 1)] + "^~" +
                (std::vector<std::string>{"24/02/2026", "15/02/2026", "05/03/2026", "10/01/2026"})[std::size_t(r - 1)] +
                "^~")
            << r;
    EXPECT_EQ(db->row_texts[5], "");
    db->FetchData(1);
    EXPECT_EQ(db->row_texts.size(), 5u);
    EXPECT_EQ(db->row_texts[3].substr(0, db->row_texts[3].find("^~", 3)), "3^~Line one\nLine two");
}

TEST_F(CacheFill, SingleDatabaseFiltersAndStoresEmptyValuesAsNull) {
    auto* db = add_file("Text1", "file", "a,b\nx,\ny,2\nx,3\n");
    CSearch_condition* s = db->GetOnlyEachTable()->searches.NewSearch_condition();
    s->field = "a";
    s->operate = "=";
    s->value = "x";
    s->connective = "end";
    std::string select, count;
    ASSERT_EQ(set.setup_sql(&select, &count), 0);
    EXPECT_EQ(select, "Select * From [Text1] Order By [Text1].rowid");
    EXPECT_EQ(count, "Select Count(*) From [Text1]");
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(
        set.local_cache.database.GetRecordCount_with_multitable("select count(*) from [Text1] where file_b is null"),
        1);
    // A second preparation drops and refills the tables rather than adding rows.
    ASSERT_EQ(set.build_data(&rows, &columns), 0);
    EXPECT_EQ(rows, 2);
}

// Values longer than any fetch buffer come back whole: in the first row of the select, in the
// print loop's fetches and in the grid's scrolling fetch.
TEST_F(CacheFill, LongValuesAreReadWhole) {
    const std::string long_a = std::string(70000, 'a') + "end";
    const std::string long_b = "start" + std::string(300, 'b');
    add_file("Long", "Long", "ID,Text\n1," + long_a + "\n2,short\n3,\n4," + long_b + "\n5," + long_a + "\n");
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.local_cache.database.error_text;
    ASSERT_EQ(rows, 5);
    EXPECT_EQ(set.local_cache.database.column_values.at(1), long_a);

    std::map<std::string, std::string> seen;
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (; counter <= static_cast<unsigned>(rows); ++counter) {
        set.get_record(&counter, rows, columns);
        std::string id, text = "untouched";
        set.get_field_value(&id, "Long_ID");
        set.get_field_value(&text, "Long_Text");
        seen[id] = text;
        set.next(&counter, rows, columns);
    }
    EXPECT_EQ(seen, (std::map<std::string, std::string>{
                        {"1", long_a}, {"2", "short"}, {"3", ""}, {"4", long_b}, {"5", long_a}}));

    std::string cell;
    ASSERT_EQ(set.get_data(cell, 4, 2), 0);
    EXPECT_EQ(cell, long_b);
    ASSERT_EQ(set.get_data(cell, 5, 2), 0);
    EXPECT_EQ(cell, long_a);
    ASSERT_EQ(set.get_data(cell, 3, 2), 0);
    EXPECT_EQ(cell, "null");
}

TEST_F(CacheFill, AwkwardNamesAreQuoted) {
    add_file("A]x", "it's $a`b", "k\"ey,va'l\n1,one\n");
    add_file("B", "t", "k2,v\n1,uno\n");
    join("A]x.it's $a`b", "k\"ey", " = ", "B.t", "k2");
    std::string select, count;
    ASSERT_EQ(set.setup_sql(&select, &count), 0);
    EXPECT_EQ(select, "Select * From \"A]x\",[B] Where \"A]x\".\"it_s__a_b_k\"\"ey\" = [B].`t_k2` Order By "
                      "\"A]x\".rowid,[B].rowid");
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.local_cache.database.error_text;
    EXPECT_EQ(rows, 1);
    std::string value;
    EXPECT_EQ(set.get_field_value(&value, "it_s__a_b_va'l"), 0);
    EXPECT_EQ(value, "one");
}

TEST_F(CacheFill, FailuresReportTheirCodeAndLeaveNoCacheFile) {
    int rows = 0, columns = 0;
    // No database.
    ASSERT_EQ(set.open(), 0);
    EXPECT_EQ(set.put_database_to_local_database(), kCacheFillFailed);
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    EXPECT_EQ(set.last_status(), kCacheFillFailed);
    EXPECT_FALSE(cache_exists());

    // Two databases without a join: the cache is filled, then the select fails.
    add_file("A", "t", "id\n1\n");
    add_file("B", "u", "id\n1\n");
    ASSERT_EQ(set.open(), 0);
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    EXPECT_EQ(set.last_status(), kJoinsIncomplete);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "Failed to connect to datadase: \nConnection condition is not complete.\nTables joined to no other "
              "database: A.t, B.u.\nJoins between databases are made in Database Setup, under \"Multi-Database "
              "Joins\".");
    EXPECT_FALSE(cache_exists());

    // A join whose two sides name the same database.
    join("A.t", "id", "=", "A.t", "id");
    join("B.u", "id", "=", "A.t", "id");
    ASSERT_EQ(set.open(), 0);
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    EXPECT_EQ(set.last_status(), kJoinInOneDatabase);
    EXPECT_EQ(messages.messages.back().text, "Failed to add  connecting conditions in the same database");
    EXPECT_FALSE(cache_exists());

    // An operator that is no comparison never reaches the SQL text.
    set.join_list.list.erase(set.join_list.list.begin());
    set.join_list.list[0]->operate = "=1 or 1=";
    std::string select, count;
    EXPECT_NE(set.setup_sql(&select, &count), 0);

    // A cache table that cannot be created (SQLite keeps names beginning "sqlite_" for its own):
    // error dialog, message with the database name.
    set.join_list.list[0]->operate = "=";
    set.DeleteEachDataBase_Base(set.database_list[1].get());
    set.join_list.clear();
    auto* dup = add_file("sqlite_D", "t", "x\n1\n");
    dup->name = "dupfile";
    set.DeleteEachDataBase_Base(set.database_list[0].get());
    ASSERT_EQ(set.open(), 0);
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    EXPECT_EQ(set.last_status(), kCacheFillFailed);
    EXPECT_TRUE(set.cache_table_refused());
    // The headline, then the driver's reason.
    const std::string refused = messages.messages.back().text;
    EXPECT_EQ(refused.rfind("创建本地数据库数据表dupfile失败!\n", 0), 0u) << refused;
    EXPECT_NE(refused.find("reserved for internal use"), std::string::npos) << refused;
    EXPECT_EQ(messages.messages.back().caption, "Error");
    EXPECT_FALSE(messages.dialogs.empty());
    EXPECT_FALSE(cache_exists());

    // The grid cannot be read without a cache connection.
    std::string cell = "x";
    EXPECT_EQ(set.get_data(cell, 1, 1), kGridCellNotFetched);
    EXPECT_EQ(cell, "");
}

// A table of more columns than the cache holds: one message, in the language of the menus (English
// or Chinese), says which table and why; no driver's error dialog.
TEST_F(CacheFill, ATableOfMoreColumnsThanTheCacheHoldsIsRefusedWithTheCountInTheMenusLanguage) {
    struct Restore {
        ~Restore() { zelfeed::CLanguage::SetBuiltinLanguage(0); }
    } restore;
    std::string header, row;
    for (int i = 0; i <= 2000; ++i) {
        header += (i ? ",c" : "c") + std::to_string(i);
        row += (i ? ",1" : "1");
    }
    add_file("W", "wide", header + "\n" + row + "\n")->name = "wide";
    const std::pair<std::uint16_t, std::string> languages[] = {
        {0x409, "Failed to create the local database table wide!\n"
                "The table has 2001 columns; the local database holds at most 2000."},
        {0x804, "创建本地数据库数据表wide失败!\n该数据表有2001列，本地数据库最多只能容纳2000列。"},
    };
    for (const auto& [language, text] : languages) {
        zelfeed::CLanguage::SetBuiltinLanguage(language);
        messages.messages.clear();
        ASSERT_EQ(set.open(), 0);
        int rows = 0, columns = 0;
        EXPECT_EQ(set.build_data(&rows, &columns), 1);
        EXPECT_EQ(set.last_status(), kCacheFillFailed);
        EXPECT_TRUE(set.cache_table_refused());
        ASSERT_EQ(messages.messages.size(), 1u) << language;
        EXPECT_EQ(messages.messages.back().text, text);
        EXPECT_TRUE(messages.dialogs.empty()) << messages.dialogs.front();
    }
}

namespace {
// A database kind whose row copy fails.
class FailingCopy : public CEachDataBase_Base {
public:
    int put_data_to_local_database(CCtrlDatasource_SQLite&, const std::string&) override { return 1; }
};
} // namespace

TEST_F(CacheFill, FailedRowCopyStopsTheFilling) {
    auto* db = new FailingCopy;
    db->alias = "F";
    set.database_list.emplace_back(db);
    ASSERT_EQ(set.open(), 0);
    EXPECT_EQ(set.put_database_to_local_database(), kCacheFillFailed);
    int rows = 0, columns = 0;
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    EXPECT_EQ(set.last_status(), kCacheFillFailed);
    EXPECT_FALSE(cache_exists());
}

TEST_F(CacheFill, TextFileWhoseRowsTheCacheRefusesReportsTheFailure) {
    auto* db = add_file("A", "t", "id\n1\n2\n");
    ASSERT_EQ(set.open(), 0);
    // A cache table that takes no row: the batch insert fails as a whole.
    ASSERT_EQ(set.local_cache.database.Execute("create table [A](\"t_id\" TEXT CHECK(0));"), 1);
    EXPECT_EQ(db->put_data_to_local_database(set.local_cache, db->source), 1);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().text, "AddRecord failed!\n" + CCtrlDatasource_SQLite::cache_file_path() +
                                                 ":\n[SQLite]CHECK constraint failed: 0 (19)");
    EXPECT_EQ(set.local_cache.database.GetRecordCount_with_multitable("select count(*) from [A]"), 0);
}

TEST_F(CacheFill, DatabaseWithoutFieldsGetsNoTableAndNoMessage) {
    add_file("E", "t", "");
    ASSERT_EQ(set.open(), 0);
    EXPECT_EQ(set.put_database_to_local_database(), 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(messages.dialogs.empty());
}

TEST_F(CacheFill, NullEntriesOfADamagedLabelFileDoNotCrash) {
    auto* db = add_file("A", "t", "id,name\n1,x\n");
    CEachTable* t = db->GetOnlyEachTable();
    t->fields.emplace_back(nullptr);
    t->searches.list.emplace_back(nullptr);
    db->tables.emplace_back(nullptr);
    set.database_list.emplace_back(nullptr);
    set.join_list.list.emplace_back(nullptr);
    platform::CArchive out(platform::CArchive::store);
    set.Serialize(out);
    platform::CArchive in(out.GetBuffer(), "label.sav");
    CAllDataBase_SQLite loaded;
    loaded.Serialize(in);
    // Null entries carry nothing and are dropped on load, from every list.
    ASSERT_EQ(loaded.database_list.size(), 1u);
    ASSERT_EQ(loaded.database_list[0]->tables.size(), 1u);
    EXPECT_EQ(loaded.database_list[0]->tables[0]->fields.size(), 2u);
    EXPECT_EQ(loaded.database_list[0]->tables[0]->searches.GetArraySize(), 0);
    EXPECT_EQ(loaded.join_list.GetArraySize(), 0);

    CAllDataBase_SQLite print;
    loaded.copy(&print);
    ASSERT_EQ(print.open(), 0);
    int rows = 0, columns = 0;
    EXPECT_EQ(print.build_data(&rows, &columns), 0);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 2);
    std::string value;
    EXPECT_EQ(print.get_field_value(&value, "t_name"), 0);
    EXPECT_EQ(value, "x");
    print.close();
}

// The smallest damaged set: no cache texts, one database that is the null object, no joins.
TEST_F(CacheFill, SetWithANullDatabaseLoadsWithoutIt) {
    const std::string bytes = testsupport::read_file(ZM_TEST_DATA "/null_database_set.bin");
    ASSERT_EQ(bytes.size(), 8u);
    platform::CArchive in(bytes, "label.sav");
    CAllDataBase_SQLite loaded;
    loaded.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(loaded.GetEachDatabaseCount(), 0);
    std::string select, count;
    EXPECT_EQ(loaded.setup_sql(&select, &count), 0);
    std::vector<std::string> columns;
    EXPECT_EQ(loaded._setup_column_name_array(columns), 0);
    EXPECT_TRUE(columns.empty());
    ASSERT_EQ(loaded.open(), 0);
    int rows = 0, cols = 0;
    EXPECT_EQ(loaded.build_data(&rows, &cols), 1); // nothing to fill the cache from
    EXPECT_EQ(loaded.last_status(), kCacheFillFailed);
    EXPECT_FALSE(cache_exists());
}

// Text files whose names or values the cache and its driver once mishandled: every value comes
// back whole, by its field's name, in the print loop.
TEST_F(CacheFill, TextFileNamesAndValuesComeBackWholeInThePrintLoop) {
    struct Case {
        std::string alias, content, column, value;
    } cases[] = {
        // Long names go past what the driver's bulk add can name (it wrote past its buffer).
        {"T", std::string(190, 'x') + ",b\r\n1,2\r\n", "file_" + std::string(190, 'x'), "1"},
        {"T", "a," + std::string(205, 'y') + "\r\n1,2\r\n", "file_" + std::string(205, 'y'), "2"},
        {"T", "id,\xE4\xB8\xAD" + std::string(70, 'z') + "\xE6\x96\x87" + std::string(140, 'z') + "\n1,v\n",
         "file_\xE4\xB8\xAD" + std::string(70, 'z') + "\xE6\x96\x87" + std::string(140, 'z'), "v"},
        // The driver reports a column name by its part after the last ".".
        {"T", "Id,Unit.Price\nA1,12.50\nA2,7.25\n", "file_Unit.Price", "12.50"},
        // A zero byte in a value.
        {"T", std::string("id,name\n1,a\0b\n", 15), "file_name", std::string("a\0b", 3)},
        {"T", "id,name\n1,a\x01z\n", "file_name", "a\x01z"},
        // Aliases that brackets cannot carry to the driver.
        {"x;--y", "id,name\n1,2\n", "file_name", "2"},
        {"q?{a}", "id,name\n1,2\n", "file_name", "2"},
    };
    for (const Case& c : cases) {
        CAllDataBase_SQLite print;
        const auto path = dir / "data.csv";
        write_file(path, c.content);
        auto* db = static_cast<CEachDataBase_File*>(print.NewEachDataBase_Base(6));
        db->alias = c.alias;
        db->first_row_names = 1;
        db->get_setting_from_wizard(path.string(), ",");
        CEachTable* t = nullptr;
        ASSERT_EQ(db->create_table(TableInfo{"data.csv", "TABLE", ""}, "file", &t), 0);
        ASSERT_EQ(print.open(), 0);
        int rows = 0, columns = 0;
        ASSERT_EQ(print.build_data(&rows, &columns), 0) << c.column << "\n" << print.local_cache.database.error_text;
        ASSERT_GE(rows, 1);
        unsigned counter = 1;
        print.first(&counter, rows, columns);
        std::string value = "<absent>";
        EXPECT_EQ(print.get_field_value(&value, c.column), 0) << c.column;
        EXPECT_EQ(value, c.value) << c.column;
        print.close();
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
}

// UTF-16 big-endian and UTF-32 little-endian with their byte-order marks reach the cache as their
// text; a gzip archive and a zstd one named ".csv" and UTF-16 without its mark (short values, and
// long Chinese ones) give no fields, and the file's reading says why.
TEST_F(CacheFill, UnicodeOfEitherByteOrderIsReadAndOtherBytesAreRefusedWithTheReason) {
    const struct {
        const char* file;
        const char *first, *second; // the first record's fields
        std::vector<std::string> values;
    } read[] = {
        {"utf16be-with-bom.csv", "file_Name", "file_City", {"M\xC3\xBCller", "K\xC3\xB6ln"}},
        {"utf32le-with-bom.csv", "file_id", "file_name", {"1", "Alpha"}},
    };
    for (const auto& r : read) {
        CAllDataBase_SQLite print;
        const auto path = dir / r.file;
        write_file(path, testsupport::read_file(std::string(ZM_TEST_DATA "/") + r.file));
        auto* db = static_cast<CEachDataBase_File*>(print.NewEachDataBase_Base(6));
        db->alias = "U";
        db->first_row_names = 1;
        db->get_setting_from_wizard(path.string(), ",");
        CEachTable* t = nullptr;
        ASSERT_EQ(db->create_table(TableInfo{r.file, "TABLE", ""}, "file", &t), 0);
        ASSERT_EQ(print.open(), 0);
        int rows = 0, columns = 0;
        ASSERT_EQ(print.build_data(&rows, &columns), 0) << print.local_cache.database.error_text;
        ASSERT_GE(rows, 1) << r.file;
        unsigned counter = 1;
        print.first(&counter, rows, columns);
        std::string first, second;
        EXPECT_EQ(print.get_field_value(&first, r.first), 0) << r.file;
        EXPECT_EQ(print.get_field_value(&second, r.second), 0) << r.file;
        EXPECT_EQ((std::vector<std::string>{first, second}), r.values);
        print.close();
    }
    const std::string unmarked =
        "it is UTF-16 text without a byte-order mark; save it as UTF-8, or as UTF-16 with its mark";
    const std::pair<const char*, std::string> refused[] = {
        {"gzip-named.csv", "it is a gzip archive, not text"},
        {"binary/table.csv.zst", "it is not a text file but binary data, such as a workbook"},
        {"utf16le-no-bom-chinese.csv", unmarked},
        {"utf16le-no-mark-long-cjk.csv", unmarked},
    };
    for (const auto& [file, why] : refused) {
        CAllDataBase_SQLite print;
        const auto path = dir / "named.csv";
        write_file(path, testsupport::read_file(std::string(ZM_TEST_DATA "/") + file));
        auto* db = static_cast<CEachDataBase_File*>(print.NewEachDataBase_Base(6));
        db->alias = "R";
        db->first_row_names = 1;
        db->get_setting_from_wizard(path.string(), ",");
        CEachTable* t = nullptr;
        ASSERT_EQ(db->create_table(TableInfo{"named.csv", "TABLE", ""}, "file", &t), 0);
        EXPECT_TRUE(t->fields.empty()) << file;
        EXPECT_EQ(db->read_failure(), path.string() + ": " + why);
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
}

// A file read by the older rules (a separator holding quotes) whose line starts and ends with a
// byte that no text holds, read as U+FFFD: the cache holds the values without those characters,
// valid text.
TEST_F(CacheFill, TheOlderRulesLeaveWholeCharactersInTheCache) {
    add_file("Old", "file", testsupport::read_file(ZM_TEST_DATA "/old-rule-half-character.txt"), "\",\"", 0);
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.local_cache.database.error_text;
    ASSERT_EQ(rows, 1);
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    std::vector<std::string> values;
    for (const char* field : {"file_Field1", "file_Field2"}) {
        std::string value = "<absent>";
        EXPECT_EQ(set.get_field_value(&value, field), 0) << field;
        values.push_back(value);
    }
    EXPECT_EQ(values, (std::vector<std::string>{"e", ""}));
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
}

// A cache folder that cannot take the cache: the message names the cache file, SQLite's reason and
// the system's. A full disk, or one without a file left, is a small file system of its own where the
// system allows one without the superuser (a user namespace), and a limit of file sizes
// (RLIMIT_FSIZE) everywhere.
TEST_F(CacheFill, AFullCacheFolderSaysTheSystemsReason) {
    std::string content = "id,text\n";
    for (int i = 0; i < 400; ++i) content += std::to_string(i) + "," + std::string(1000, 'v') + "\n";
    auto* db = add_file("A", "t", content);
    // The file and its backup copy as of long ago: the filling reads the file and writes no copy.
    std::filesystem::last_write_time(db->source, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    GridSize size;
    db->get_table_gridsize(&size);
    ASSERT_EQ(size.rows, 400);
    const std::filesystem::path full = dir / "full";
    std::filesystem::create_directory(full);
    const std::string cache = (full / "cache.db3").string();
    // The filling in the child: "<AddRecord's message>" or why it could not be tried.
    auto fill = [&](auto&& prepare) {
        return testsupport::in_child([&]() -> std::string {
            if (const std::string why = prepare(); !why.empty()) return "skip: " + why;
            set.local_cache.use_cache_file(cache);
            if (set.open() != 0) return "not opened: " + set.local_cache.failure_reason();
            int rows = 0, columns = 0;
            if (set.build_data(&rows, &columns) == 0) return "filled";
            return messages.messages.empty() ? std::string("no message") : messages.messages.front().text;
        });
    };
    const std::string full_disk = fill([&] {
        return testsupport::small_file_system(full, 256 * 1024) ? std::string() : std::string("no user namespace here");
    });
    if (full_disk.rfind("skip: ", 0) != 0) {
        EXPECT_EQ(full_disk.rfind("AddRecord failed!\n" + cache + ":\n[SQLite]", 0), 0u) << full_disk;
        EXPECT_EQ(full_disk.substr(full_disk.rfind('\n') + 1), std::strerror(ENOSPC)) << full_disk;
    }
    // The file system's root is its one file: no cache file can be made ("connect failed").
    const std::string no_file = fill([&] {
        return testsupport::small_file_system(full, 256 * 1024, 1) ? std::string()
                                                                   : std::string("no user namespace here");
    });
    if (no_file.rfind("skip: ", 0) != 0) {
        EXPECT_EQ(no_file.rfind("not opened: " + cache + ":\n[SQLite]", 0), 0u) << no_file;
        EXPECT_EQ(no_file.substr(no_file.rfind('\n') + 1), std::strerror(ENOSPC)) << no_file;
    }
    const std::string too_large = fill([] {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of ending the process
        const rlimit limit{256 * 1024, 256 * 1024};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? std::string() : std::string(std::strerror(errno));
    });
    EXPECT_EQ(too_large.rfind("AddRecord failed!\n" + cache + ":\n[SQLite]", 0), 0u) << too_large;
    EXPECT_EQ(too_large.substr(too_large.rfind('\n') + 1), std::strerror(EFBIG)) << too_large;
}

// A cache that cannot grow says why and where.
TEST_F(CacheFill, FullCacheSaysWhyAndWhere) {
    std::string content = "id,text\n";
    for (int i = 0; i < 400; ++i) content += std::to_string(i) + "," + std::string(1000, 'v') + "\n";
    add_file("A", "t", content);
    ASSERT_EQ(set.open(), 0);
    // The cache file may grow by no page: as a full disk, SQLite's own "full" error.
    ASSERT_EQ(set.local_cache.database.ApplySetting("PRAGMA max_page_count=3"), 1);
    int rows = 0, columns = 0;
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    ASSERT_FALSE(messages.messages.empty());
    const std::string& text = messages.messages.front().text;
    EXPECT_EQ(text.rfind("AddRecord failed!\n" + CCtrlDatasource_SQLite::cache_file_path() + ":\n", 0), 0u) << text;
    EXPECT_NE(text.find("full"), std::string::npos) << text;
}

namespace {

#ifdef __SANITIZE_ADDRESS__
// The growth of the heap (every allocation of the process: ours, the driver's and SQLite's) while
// a measure runs, and its peak.
struct HeapMeter {
    static inline std::atomic<bool> on{false};
    static inline std::atomic<long long> live{0}, peak{0};
    static void on_malloc(const volatile void*, std::size_t size) {
        if (!on.load(std::memory_order_relaxed)) return;
        const long long now = live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
        for (long long p = peak.load(); now > p && !peak.compare_exchange_weak(p, now);) {}
    }
    static void on_free(const volatile void* ptr) {
        if (on.load(std::memory_order_relaxed))
            live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(ptr)));
    }
    // The peak growth of the heap while `body` runs.
    template <class F> static long long peak_of(F&& body) {
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&on_malloc, &on_free) != 0;
        if (!installed) return -1;
        live = 0;
        peak = 0;
        on = true;
        body();
        on = false;
        return peak;
    }
};

// A file of `rows` records of eight values and a header.
std::filesystem::path rows_file(const std::filesystem::path& dir, int rows) {
    auto path = dir / ("rows" + std::to_string(rows) + ".csv");
    std::ofstream out(path, std::ios::binary);
    out << "c1,c2,c3,c4,c5,c6,c7,c8\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 8; ++c) out << (c > 1 ? "," : "") << "value" << r << "_" << c;
        out << "\n";
    }
    return path;
}
#endif

} // namespace

// The cache is filled from a text file record by record, and the print loop reads it back the
// same way: the memory that takes does not grow with the file. A batch sent in parts is still one
// transaction: a row refused at the end leaves none of the file's rows in the cache.
TEST_F(CacheFill, MemoryFollowsTheRecordsNotTheFile) {
#ifndef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the heap is measured through AddressSanitizer's allocation hooks";
#else
    auto fill_and_read = [&](const std::filesystem::path& file, int expected) -> long long {
        CAllDataBase_SQLite print;
        auto* db = static_cast<CEachDataBase_File*>(print.NewEachDataBase_Base(6));
        db->alias = "Rows";
        db->first_row_names = 1;
        db->get_setting_from_wizard(file.string(), ",");
        CEachTable* t = nullptr;
        EXPECT_EQ(db->create_table(TableInfo{file.filename().string(), "TABLE", ""}, "file", &t), 0);
        if (print.open() != 0) return -1;
        int rows = 0, columns = 0, right = 0;
        const long long peak = HeapMeter::peak_of([&] {
            EXPECT_EQ(print.build_data(&rows, &columns), 0) << print.local_cache.database.error_text;
            unsigned counter = 1;
            print.first(&counter, rows, columns);
            std::string value;
            for (; counter <= static_cast<unsigned>(rows); ++counter) {
                print.get_field_value(&value, "file_c8");
                right += value == "value" + std::to_string(counter) + "_8";
                print.next(&counter, rows, columns);
            }
        });
        print.close();
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(right, expected);
        return peak;
    };
    fill_and_read(rows_file(dir.path(), 100), 100); // what is made once per process
    const auto small = rows_file(dir.path(), 15000), large = rows_file(dir.path(), 45000);
    const long long small_peak = fill_and_read(small, 15000), large_peak = fill_and_read(large, 45000);
    ASSERT_GT(small_peak, 0);
    // Three times the records, 3 MB more of file (some 20 MB more of memory when the file was held
    // as lines): the peak grows by less than 3 MB, as far as the buffers that have a bound (SQLite's
    // 2000 KiB of pages, the rows sent at a time) still grow.
    EXPECT_LT(large_peak - small_peak, 3 << 20) << small_peak << " and " << large_peak << " bytes at most";

    // The last row is refused after the rows before it were sent.
    add_file("Last", "t", testsupport::read_file(small) + "refused\n");
    ASSERT_EQ(set.open(), 0);
    ASSERT_EQ(set.local_cache.database.Execute("create table [Last](\"t_c1\" TEXT CHECK(t_c1 <> 'refused'),"
                                               "t_c2,t_c3,t_c4,t_c5,t_c6,t_c7,t_c8);"),
              1);
    CEachDataBase_Base* last = set.GetEachDataBase_Base("Last");
    EXPECT_EQ(last->put_data_to_local_database(set.local_cache, last->source), 1);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().text.rfind("AddRecord failed!\n", 0), 0u) << messages.messages.back().text;
    EXPECT_NE(messages.messages.back().text.find("CHECK constraint failed"), std::string::npos);
    EXPECT_EQ(set.local_cache.database.GetRecordCount_with_multitable("select count(*) from [Last]"), 0);
#endif
}

// Headers whose names meet in the cache (blank cells, "name" and "Name") or that no SQL text can
// name (a NUL inside) name their fields as a workbook's do: a blank one "F<n>", each unique without
// case, a NUL left out; every record is cached and read back by those names, and a search on a
// renamed field keeps its own column's records.
TEST_F(CacheFill, HeaderNamesThatMeetAreMadeUnique) {
    struct Case {
        const char* file;
        std::vector<std::string> fields;
        std::vector<std::string> records; // the fields' values of each record, "|" between them
        std::size_t searched;             // the field whose second record's value is searched
        const char* value;
    } cases[] = {
        {"blank-headers.csv",
         {"id", "name", "F3", "city", "F5"},
         {"1|Alpha|x1|Oslo|y1", "2|Beta|x2|Bergen|y2"},
         2,
         "x2"},
        {"name-and-Name.csv", {"id", "name", "Name3", "city"}, {"1|Alpha|x1|Oslo", "2|Beta|x2|Bergen"}, 2, "x2"},
        {"nul-in-header.csv", {"Name", "Code"}, {"item-1|C1", "item-2|C2"}, 0, "item-2"},
    };
    for (const Case& c : cases) {
        CAllDataBase_SQLite print;
        auto* db = static_cast<CEachDataBase_File*>(print.NewEachDataBase_Base(6));
        db->alias = "Text1";
        db->first_row_names = 1;
        // A copy: the backup copy is written beside the file.
        write_file(dir / c.file, testsupport::read_file(std::string(ZM_TEST_DATA "/") + c.file));
        db->get_setting_from_wizard((dir / c.file).string(), ",");
        CEachTable* t = nullptr;
        ASSERT_EQ(db->create_table(TableInfo{c.file, "TABLE", ""}, "file", &t), 0);
        std::vector<std::string> fields;
        for (const auto& f : t->fields) fields.push_back(f->name);
        EXPECT_EQ(fields, c.fields) << c.file;
        for (int searched = 0; searched < 2; ++searched) {
            if (searched) {
                CSearch_condition* s = t->searches.NewSearch_condition();
                s->field = c.fields[c.searched];
                s->operate = "=";
                s->value = c.value;
                s->connective = "end";
            }
            ASSERT_EQ(print.open(), 0);
            int rows = 0, columns = 0;
            ASSERT_EQ(print.build_data(&rows, &columns), 0) << c.file << " " << print.last_status();
            std::vector<std::string> records;
            unsigned counter = 1;
            print.first(&counter, rows, columns);
            for (int r = 0; r < rows; ++r) {
                std::string record;
                for (const std::string& f : c.fields) {
                    std::string value = "<absent>";
                    EXPECT_EQ(print.get_field_value(&value, "file_" + f), 0) << c.file << " " << f;
                    record += (record.empty() ? "" : "|") + value;
                }
                records.push_back(record);
                print.next(&counter, rows, columns);
            }
            print.close();
            EXPECT_EQ(records, searched ? std::vector<std::string>{c.records[1]} : c.records) << c.file;
        }
    }
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
    EXPECT_TRUE(messages.dialogs.empty());
}

// A cache file that another connection holds a read on (its select has rows left to read): the
// records are refused within the busy timeout, in one message that names the file and SQLite's
// reason, instead of waiting on the other connection; the holder reads on.
TEST_F(CacheFill, ACacheFileAnotherConnectionHoldsIsRefusedAtOnceWithTheReason) {
    add_file("Items", "Items", "Id\nA1\nA2\nA3\n");
    const std::string file = (dir / "held.db3").string();
    CAllDataBase_SQLite holder;
    set.copy(holder);
    holder.local_cache.use_cache_file(file);
    ASSERT_EQ(holder.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(holder.build_data(&rows, &columns), 0);
    ASSERT_EQ(rows, 3);

    set.local_cache.use_cache_file(file);
    ASSERT_EQ(set.open(), 0);
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    EXPECT_TRUE(set.cache_busy());
    EXPECT_TRUE(messages.dialogs.empty());
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string text = messages.messages.back().text;
    const std::string head = "The records for printing cannot be prepared: the local cache file is locked by another "
                             "connection. Close the program that uses it and print again.\n" +
                             file + ":\n";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text.find("database is locked"), std::string::npos) << text;

    unsigned counter = 1;
    holder.first(&counter, rows, columns);
    std::string id;
    EXPECT_EQ(holder.get_field_value(&id, "Items_Id"), 0);
    EXPECT_EQ(id, "A1");
    holder.close();
}

// Every statement of a job on its cache ends with its work: a select of no rows, and the job's
// last select once the cache is closed, leave the file to another connection at once.
TEST_F(CacheFill, AnEmptySelectHoldsNoReadOnTheCacheFile) {
    add_file("Items", "Items", "Id\n");
    const std::string file = (dir / "empty.db3").string();
    CAllDataBase_SQLite first;
    set.copy(first);
    first.local_cache.use_cache_file(file);
    ASSERT_EQ(first.open(), 0);
    ASSERT_EQ(first.local_cache.setup_recordset("create table t(a)"), 0);
    ASSERT_EQ(first.local_cache.setup_recordset("insert into t values(1)"), 0);
    ASSERT_EQ(first.local_cache.setup_recordset("select * from t where a = 2"), 0);
    // Another connection changes the file while the first still holds its empty result.
    CCtrlDatasource_SQLite second;
    second.use_cache_file(file);
    ASSERT_EQ(second.setup_connection(), 0);
    EXPECT_EQ(second.setup_recordset("drop table t"), 0) << second.failure_reason();
    EXPECT_FALSE(second.busy());
    second.cut_connection();
    first.close();
}
