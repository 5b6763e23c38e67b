// SQLite files as outside data sources, reached the way the wizard and the data pages reach them:
// a file data source, a custom select written in upper case, and names that only double quotes
// carry to SQLite and its driver.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

using namespace zelfeed;

// The wizard's text for a file data source names the file, and opens.
TEST(SqliteSourcesLive, FileDataSourceGivesATextThatOpens) {
    zmtest::ErrorDialogs messages;
    const auto db = zmtest::make_sqlite_dsn("zm_file_source", {"CREATE TABLE t (a INTEGER)"});
    const auto dsn = zmtest::odbc_folder() / "source.dsn";
    std::ofstream(dsn) << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << db.string() << "\n";

    CEachDataBase_ODBC wizard;
    std::string text;
    ASSERT_EQ(wizard.setup_connection_sqlstr(&text, "FILEDSN=" + dsn.string()), 0);
    EXPECT_EQ(text, "FILEDSN=" + dsn.string() + ";DATABASE=" + db.string() + ";Trusted_Connection=yes");
    std::vector<TableInfo> tables;
    ASSERT_EQ(wizard.enum_tables_in_database(text, &tables), 0);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].table_name, "t");
    wizard.connection_text = text;
    wizard.get_setting_from_wizard({}, {});
    EXPECT_EQ(wizard.source, db.string());
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
}

// A custom select is counted and browsed whatever the case of its keywords, and a word that only
// holds a keyword ("OrderNo", "FromCity") is no keyword.
TEST(SqliteSourcesLive, CustomSelectsInAnyCaseAreCountedAndBrowsed) {
    zmtest::make_sqlite_dsn("zm_custom_case", {"CREATE TABLE t (OrderNo INTEGER, FromCity VARCHAR(9))",
                                               "INSERT INTO t VALUES (3, 'Oslo'), (1, 'Rome'), (2, 'Lima')"});
    struct Case {
        const char* sql;
        const char* first; // the first browsed value
    } cases[] = {
        {"SELECT OrderNo FROM t ORDER BY OrderNo", "1"},
        {"select FromCity\nfrom t\norder by FromCity desc", "Rome"},
        {"Select OrderNo From t Where FromCity <> 'Order' Order By OrderNo", "1"},
    };
    for (int kind : {4, 5}) {
        for (const Case& c : cases) {
            zmtest::ErrorDialogs messages;
            std::unique_ptr<CEachDataBase_Base> db;
            if (kind == 4) {
                auto* o = new CEachDataBase_OLEDB;
                o->connection_text = "Provider=MSDASQL.1;Data Source=zm_custom_case";
                db.reset(o);
            } else {
                auto* o = new CEachDataBase_ODBC;
                o->connection_text = "DSN=zm_custom_case;";
                o->driver = "SQLite3";
                db.reset(o);
            }
            db->custom_sql = c.sql;
            ASSERT_EQ(db->setup_connection(), 0);
            auto* sql_db = static_cast<CEachDataBase_Sql*>(db.get());
            std::string select, count;
            ASSERT_EQ(sql_db->setup_sql(&select, &count), 0);
            // The Browse page: the size of the grid, then its rows.
            GridSize size;
            ASSERT_EQ(sql_db->_get_gridSize(&size, select, count), 0) << kind << " " << count;
            EXPECT_EQ(size.rows, 3) << kind << " " << count;
            EXPECT_EQ(size.columns, 1) << kind << " " << count;
            EXPECT_TRUE(messages.places.empty()) << kind << " " << count;
            db->fetch_count = size.columns;
            ASSERT_EQ(db->FetchData(1), 0) << kind << " " << c.sql;
            ASSERT_EQ(db->row_texts.size(), 4u) << kind << " " << c.sql;
            EXPECT_EQ(db->row_texts[1].substr(0, db->row_texts[1].find("^~")), c.first) << kind << " " << c.sql;
            db->cut_connection();
        }
    }
}

// Tables and fields whose names hold "]", ";", "?" or braces are chosen, browsed and printed.
TEST(SqliteSourcesLive, NamesHoldingBracketsAndMarkersAreChosenBrowsedAndPrinted) {
    zmtest::ErrorDialogs messages;
    zmtest::make_sqlite_dsn("zm_awkward", {"CREATE TABLE \"a]b;c\" (\"id]\" INTEGER, \"n?{x}\" VARCHAR(9))",
                                           "INSERT INTO \"a]b;c\" VALUES (1, 'one'), (2, 'two')"});
    CAllDataBase_SQLite set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    odbc->alias = "ODBC1";
    odbc->driver = "SQLite3";
    odbc->connection_text = "DSN=zm_awkward;";
    ASSERT_EQ(odbc->setup_connection(), 0);
    CEachTable* t = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"a]b;c", "TABLE", ""}, "a]b;c", &t), 0);
    ASSERT_EQ(t->fields.size(), 2u);
    EXPECT_EQ(t->fields[1]->name, "n?{x}");
    odbc->fetch_count = 1; // the Browse page's column count
    ASSERT_EQ(odbc->fetch_table_data(1, t, t->fields[1].get()), 0);
    EXPECT_EQ(odbc->row_texts[2], "two^~");
    std::vector<std::string> column;
    ASSERT_EQ(odbc->get_column_data("a]b;c", "n?{x}", column), 0);
    EXPECT_EQ(column, (std::vector<std::string>{"one", "two"}));
    odbc->cut_connection();

    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0);
    ASSERT_EQ(rows, 2);
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    std::string id = "<absent>", name = "<absent>";
    EXPECT_EQ(set.get_field_value(&id, "a]b;c_id]"), 0);
    EXPECT_EQ(set.get_field_value(&name, "a]b;c_n?{x}"), 0);
    EXPECT_EQ(id, "1");
    EXPECT_EQ(name, "one");
    set.close();
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
}

// A table and fields whose names hold dots, as a spreadsheet's header gives them, are listed,
// chosen, searched, browsed and printed by those names.
TEST(SqliteSourcesLive, NamesHoldingDotsAreListedSelectedAndPrintedAsTheyStand) {
    zmtest::ErrorDialogs messages;
    zmtest::make_sqlite_dsn("zm_dotted", {"CREATE TABLE \"Prices 2.0\" (\"No.\" INTEGER, \"Art.Nr.\" VARCHAR(9), "
                                          "\"Price (incl. VAT)\" VARCHAR(9), name VARCHAR(9))",
                                          "INSERT INTO \"Prices 2.0\" VALUES (1, 'A-001', '1.99', 'name 1'), "
                                          "(2, 'A-002', '2.99', 'name 2'), (3, 'A-003', '3.99', 'name 3')"});
    CAllDataBase_SQLite set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    odbc->alias = "ODBC1";
    odbc->driver = "SQLite3";
    odbc->connection_text = "DSN=zm_dotted;";
    std::vector<TableInfo> listed;
    ASSERT_EQ(odbc->enum_tables_in_database(odbc->connection_text, &listed), 0);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].table_name, "Prices 2.0");
    std::string name;
    set.modify_table_name(listed[0].table_name, &name);
    ASSERT_EQ(odbc->setup_connection(), 0);
    CEachTable* t = nullptr;
    ASSERT_EQ(odbc->create_table(listed[0], name, &t), 0);
    std::vector<std::string> fields;
    for (const auto& f : t->fields) fields.push_back(f->name + " " + f->second_name);
    EXPECT_EQ(fields, (std::vector<std::string>{"No. No.", "Art.Nr. Art.Nr.", "Price (incl. VAT) Price (incl. VAT)",
                                                "name name"}));
    std::vector<std::string> column;
    ASSERT_EQ(odbc->get_column_data(name, "Art.Nr.", column), 0);
    EXPECT_EQ(column, (std::vector<std::string>{"A-001", "A-002", "A-003"}));
    // A search on a dotted field: the records from the second on.
    CSearch_condition* c = t->searches.NewSearch_condition();
    c->field = "Art.Nr.";
    c->operate = ">";
    c->value = "A-001";
    c->connective = "end";
    odbc->cut_connection();

    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    ASSERT_EQ(rows, 2);
    std::string prefix;
    set.modify_table_name_to_field(name, &prefix);
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (const char* expected : {"2|A-002|2.99|name 2", "3|A-003|3.99|name 3"}) {
        std::string record;
        for (const char* f : {"No.", "Art.Nr.", "Price (incl. VAT)", "name"}) {
            std::string value = "<absent>";
            EXPECT_EQ(set.get_field_value(&value, prefix + "_" + f), 0) << f;
            record += (record.empty() ? "" : "|") + value;
        }
        EXPECT_EQ(record, expected);
        set.next(&counter, rows, columns);
    }
    set.close();
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
}

// A cache that cannot take an outside database's rows says why and where.
TEST(SqliteSourcesLive, FullCacheSaysWhyAndWhere) {
    zmtest::ErrorDialogs messages;
    zmtest::make_sqlite_dsn("zm_many_rows",
                            {"CREATE TABLE t (id INTEGER, text VARCHAR(1000))",
                             "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 400) "
                             "INSERT INTO t SELECT x, replace(hex(zeroblob(500)), '0', 'v') FROM n"});
    CAllDataBase_SQLite set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    odbc->alias = "ODBC1";
    odbc->driver = "SQLite3";
    odbc->connection_text = "DSN=zm_many_rows;";
    ASSERT_EQ(odbc->setup_connection(), 0);
    CEachTable* t = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"t", "TABLE", ""}, "t", &t), 0);
    odbc->cut_connection();
    ASSERT_EQ(set.open(), 0);
    // The cache file may grow by no page: SQLite's own "full" error, as on a full disk.
    ASSERT_EQ(set.local_cache.database.ApplySetting("PRAGMA max_page_count=3"), 1);
    int rows = 0, columns = 0;
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string& text = messages.messages.front().text;
    EXPECT_EQ(text.rfind("AddRecord failed!\n" + CCtrlDatasource_SQLite::cache_file_path() + ":\n", 0), 0u) << text;
    EXPECT_NE(text.find("full"), std::string::npos) << text;
}
