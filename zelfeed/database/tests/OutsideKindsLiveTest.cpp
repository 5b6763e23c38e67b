// The ODBC and OLE DB kinds against real drivers: an SQLite file as ODBC data source, throwaway
// PostgreSQL and MariaDB servers, and an Excel workbook; filled into the real local cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <tuple>

#include "tests/common/LiveTest.h"
#include "tests/common/OdbcRegistry.h"
#include "tests/common/TestServers.h"
#include "tests/common/TestSupport.h"
#include "tests/common/XlsBuilder.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/CEachDataBase_oracle.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/OdbcDataSources.h"
#include "zelfeed/database/_com_error.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

using namespace zelfeed;

namespace {

constexpr int kItems = 760;

std::vector<std::string> shop_sql(bool postgres) {
    std::vector<std::string> sql = {
        "CREATE TABLE orders (id INTEGER, cust VARCHAR(20))",
        "CREATE TABLE items (order_id INTEGER, qty INTEGER, name VARCHAR(30))",
        "CREATE VIEW big_items AS SELECT * FROM items WHERE qty > 100",
        "INSERT INTO orders VALUES (1, 'ann'), (2, 'bob'), (3, NULL)",
    };
    std::string rows;
    for (int i = 1; i <= kItems; ++i) {
        if (!rows.empty()) rows += ",";
        rows += "(" + std::to_string(i % 3 + 1) + "," + std::to_string(i) + ",'n" + std::to_string(i) + "')";
        if (i % 200 == 0 || i == kItems) {
            sql.push_back("INSERT INTO items VALUES " + rows);
            rows.clear();
        }
    }
    // The tables of the keyword and custom select tests share the server's database: the listings
    // here expect these alone.
    if (postgres)
        sql.insert(sql.begin(),
                   "DROP TABLE IF EXISTS items, orders, \"Lines\", \"Group`s\", custom_items, away_items CASCADE");
    return sql;
}

std::vector<std::string> names_of(const std::vector<TableInfo>& infos) {
    std::vector<std::string> out;
    for (const auto& i : infos) out.push_back(i.table_name + ":" + i.table_type);
    std::sort(out.begin(), out.end());
    return out;
}

// The row texts of a record read back through the set.
std::string cache_value(CAllDataBase_SQLite& set, const std::string& column) {
    std::string v = "<absent>";
    set.get_field_value(&v, column);
    return v;
}

// Runs the ODBC kind through listing, fields, grids, column values and a joined print
// preparation with a text-file database.
void exercise_odbc_kind(const std::string& connection_text, const std::string& driver) {
    zmtest::ErrorDialogs messages;
    CEachDataBase_ODBC probe;
    probe.driver = driver;
    std::vector<TableInfo> infos;
    ASSERT_EQ(probe.enum_tables_in_database(connection_text, &infos), 0);
    EXPECT_EQ(names_of(infos), (std::vector<std::string>{"big_items:VIEW", "items:TABLE", "orders:TABLE"}));
    probe.table_types = {"TABLE"};
    probe.enum_tables_in_database(connection_text, &infos);
    EXPECT_EQ(names_of(infos), (std::vector<std::string>{"items:TABLE", "orders:TABLE"}));
    EXPECT_EQ(probe.enum_tables_in_database("DSN=zm_no_such_source;", &infos), 1);

    testsupport::TempDir dir;
    testsupport::write_file(dir / "cust.csv", "id,city\n1,Oslo\n2,Rome\n");

    CAllDataBase_SQLite set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    ASSERT_NE(odbc, nullptr);
    odbc->alias = "ODBC1";
    odbc->name = "shop";
    odbc->driver = driver;
    odbc->connection_text = connection_text;
    ASSERT_EQ(odbc->setup_connection(), 0) << odbc->connection.last_error();
    CEachTable* items = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"items", "TABLE", ""}, "items", &items), 0);
    ASSERT_EQ(items->fields.size(), 3u);
    EXPECT_EQ(items->fields[1]->name, "qty");
    EXPECT_EQ(items->fields[1]->type, "INTEGER");
    EXPECT_EQ(items->fields[2]->type, "TEXT");
    EXPECT_EQ(items->fields[2]->size, "30");

    // Grid windows of 500 rows keyed by absolute position.
    odbc->fetch_count = 3;
    ASSERT_EQ(odbc->fetch_table_data(0, items, nullptr), 0);
    EXPECT_EQ(odbc->row_texts.size(), 501u);
    EXPECT_EQ(odbc->row_texts[0], "order_id^~qty^~name^~");
    EXPECT_EQ(odbc->row_texts.begin()->first, 0);
    EXPECT_EQ(odbc->row_texts.rbegin()->first, 500);
    ASSERT_EQ(odbc->fetch_table_data(700, items, nullptr), 0);
    EXPECT_EQ(std::next(odbc->row_texts.begin())->first, 450);
    EXPECT_EQ(odbc->row_texts.rbegin()->first, kItems);
    std::string cell;
    EXPECT_EQ(odbc->GetAGridData(460, 2, cell, items, nullptr), 0);
    EXPECT_EQ(cell, "460");
    odbc->fetch_count = 1;
    ASSERT_EQ(odbc->fetch_table_data(400, items, items->fields[2].get()), 0);
    EXPECT_EQ(odbc->row_texts[0], "name^~");
    EXPECT_EQ(odbc->row_texts[400], "n400^~");
    EXPECT_EQ(odbc->row_texts.rbegin()->first, 760);

    std::vector<std::string> values;
    CEachTable* orders = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"orders", "TABLE", ""}, "orders", &orders), 0);
    ASSERT_EQ(odbc->get_column_data("orders", "cust", values), 0);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"ann", "bob"}));
    EXPECT_EQ(odbc->get_column_data("nope", "cust", values), 1);
    EXPECT_EQ(messages.messages.back().text, "No such datasheet");

    // Search, join and sort of the database's own query.
    CSearch_condition* s = items->searches.NewSearch_condition();
    s->field = "qty";
    s->operate = "<=";
    s->value = "4";
    s->connective = "end";
    CJoin_condition* j = odbc->joins.NewJoin_condition();
    j->left_table = "items";
    j->left_table_source = "items";
    j->left_field = "order_id";
    j->operate = "=";
    j->right_table = "orders";
    j->right_table_source = "orders";
    j->right_field = "id";
    CSort_condition* so = odbc->sorts.NewSort_condition();
    so->table = "items";
    so->field = "qty";
    so->descending = 1;
    std::string select, count;
    ASSERT_EQ(odbc->setup_sql(&select, &count), 0);
    GridSize size;
    ASSERT_EQ(odbc->_get_gridSize(&size, select, count), 0);
    EXPECT_EQ(size.rows, 4);
    EXPECT_EQ(size.columns, 5);
    odbc->fetch_count = size.columns;
    ASSERT_EQ(odbc->FetchData(1), 0);
    EXPECT_EQ(odbc->row_texts[0], "items_order_id^~items_qty^~items_name^~orders_id^~orders_cust^~");
    EXPECT_EQ(odbc->row_texts[1], "2^~4^~n4^~2^~bob^~");
    EXPECT_EQ(odbc->row_texts[3], "3^~2^~n2^~3^~null^~");
    odbc->cut_connection();

    // Print preparation: the database joined with a text-file database in the local cache.
    auto* file = static_cast<CEachDataBase_File*>(set.NewEachDataBase_Base(6));
    ASSERT_NE(file, nullptr);
    file->alias = "Cities";
    file->source = (dir / "cust.csv").string();
    file->delimiter = ",";
    file->first_row_names = 1;
    CEachTable* cities = nullptr;
    file->create_table(TableInfo{"cust.csv", "TABLE", ""}, "cust", &cities);
    ASSERT_NE(cities, nullptr);
    CJoin_condition* cj = set.join_list.NewJoin_condition();
    cj->left_table = "ODBC1.items";
    cj->left_field = "order_id";
    cj->operate = "=";
    cj->right_table = "Cities.cust";
    cj->right_field = "id";

    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    EXPECT_EQ(rows, 3); // order 3 (qty 2) has no city
    EXPECT_EQ(columns, 7);
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    std::vector<std::string> seen;
    for (int r = 0; r < rows; ++r) {
        seen.push_back(cache_value(set, "items_qty") + "/" + cache_value(set, "orders_cust") + "/" +
                       cache_value(set, "cust_city"));
        set.next(&counter, rows, columns);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"1/bob/Rome", "3/ann/Oslo", "4/bob/Rome"}));
    set.close();
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
}

} // namespace

TEST(OutsideKindsLive, SqliteDataSourceThroughTheOdbcKind) {
    zmtest::make_sqlite_dsn("zm_shop", shop_sql(false));
    std::map<std::string, std::string> sources;
    EXPECT_GE(get_odbc_datasource(sources), 1);
    EXPECT_EQ(sources["zm_shop"], "SQLite3");
    exercise_odbc_kind("DSN=zm_shop;", "SQLite3");
}

TEST(OutsideKindsLive, PostgresThroughTheOdbcKind) {
    const auto& pg = zmtest::pg_server();
    if (!pg.unavailable.empty()) ZM_LIVE_UNAVAILABLE(pg.unavailable);
    ASSERT_TRUE(pg.ok()) << pg.error;
    zmtest::odbc_exec(pg.odbc_text(), shop_sql(true));
    const zmtest::AtEnd dropped(pg.odbc_text(), {"DROP TABLE IF EXISTS items, orders CASCADE"});

    // The wizard's connection text from the data source's complete text, password included.
    zmtest::add_dsn("zm_pg_login", {{"Driver", "PostgreSQL Unicode"},
                                    {"Servername", "127.0.0.1"},
                                    {"Port", std::to_string(pg.port)},
                                    {"Database", pg.database},
                                    {"Username", "postgres"},
                                    {"Password", pg.password}});
    CEachDataBase_ODBC::DsnMap map = {{"zm_pg_login", "PostgreSQL Unicode"}};
    CEachDataBase_ODBC wizard(&map);
    std::string text;
    ASSERT_EQ(wizard.setup_connection_sqlstr(&text, "zm_pg_login"), 0);
    // The password keeps the form the driver reported it in (this driver percent-encodes it).
    EXPECT_EQ(text.rfind("DSN=zm_pg_login;DATABASE=" + pg.database + ";PWD=", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 14), ";UID=postgres;");
    CCtrlDatasource check;
    EXPECT_EQ(check.setup_connection(text), 0) << check.last_error();
    EXPECT_EQ(wizard.setup_connection_sqlstr(&text, "zm_no_such_source"), 1);

    exercise_odbc_kind("DSN=" + pg.dsn + ";UID=postgres;PWD=" + zelfeed::conntext::quote_value(pg.password) + ";",
                       "PostgreSQL Unicode");
}

TEST(OutsideKindsLive, RowThatCannotBeReadFailsTheCacheFill) {
    zmtest::ErrorDialogs messages;
    auto file = zmtest::make_sqlite_dsn("zm_bad_row", {"CREATE TABLE t (a INTEGER, b INTEGER)",
                                                       "INSERT INTO t VALUES (1, 5), (2, -9223372036854775808)",
                                                       "CREATE VIEW v AS SELECT a, abs(b) AS c FROM t"});
    // Rows are stepped one by one, so the failing row fails while it is fetched.
    zmtest::add_dsn("zm_bad_row", {{"Driver", "SQLite3"}, {"Database", file.string()}, {"StepAPI", "1"}});
    CAllDataBase_SQLite set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    odbc->alias = "ODBC1";
    odbc->driver = "SQLite3";
    odbc->connection_text = "DSN=zm_bad_row;";
    // The second row of the view overflows while it is read.
    ASSERT_EQ(odbc->setup_connection(), 0);
    CEachTable* v = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"v", "VIEW", ""}, "v", &v), 0);
    odbc->cut_connection();
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    EXPECT_EQ(set.last_status(), kCacheFillFailed);
    EXPECT_EQ(messages.places, (std::vector<std::string>{"CErrorDlg DataBase Except 9!"}));
}

TEST(OutsideKindsLive, ConnectionsOfDatabasesAndTablesReachedThroughTheBase) {
    zmtest::ErrorDialogs messages;
    zmtest::make_sqlite_dsn("zm_base_conn",
                            {"CREATE TABLE t (a INTEGER, b VARCHAR(5))", "INSERT INTO t VALUES (7, 'x')"});
    std::unique_ptr<CEachDataBase_Base> db(new CEachDataBase_ODBC);
    static_cast<CEachDataBase_ODBC*>(db.get())->connection_text = "DSN=zm_base_conn;";
    ASSERT_EQ(db->setup_connection(), 0);
    // A dialog opens a result on the database's connection and reads it through the base.
    ASSERT_EQ(db->connection.setup_recordset("Select * From [t]"), 0);
    AdoRecordset* rs = db->GetRecordsetPtr();
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->FieldCount(), 2);
    EXPECT_EQ(rs->GetField(1).Name, "b");
    // clear closes the result and the connection; a later connect still works.
    db->clear();
    EXPECT_EQ(rs->State(), AdoRecordset::adStateClosed);
    EXPECT_EQ(db->connection.connection->State(), AdoConnection::adStateClosed);
    EXPECT_EQ(db->setup_connection(), 0);
    db->cut_connection();

    CEachTable table;
    ASSERT_EQ(table.connection.setup_connection("DSN=zm_base_conn;"), 0);
    ASSERT_EQ(table.connection.setup_recordset("Select a From [t]"), 0);
    table.clear();
    EXPECT_EQ(table.connection.recordset->State(), AdoRecordset::adStateClosed);
    EXPECT_EQ(table.connection.connection->State(), AdoConnection::adStateClosed);
    EXPECT_TRUE(messages.places.empty());
}

namespace {

// A database of one kind on which custom selects run: its connection, driver or provider, and the
// table of two records (id, name: 1 Alpha, 2 Beta) that the selects read.
struct CustomSource {
    std::string name;
    int kind;
    std::string connection_text;
    std::string driver;
    std::string table;
    std::vector<std::string> setup; // statements that make the table, run on the source's connection
    std::filesystem::path file;     // the file that holds the table; empty for a server's
};

struct CustomCase {
    std::string sql; // "T" stands for the source's table
    std::vector<std::string> fields;
    std::vector<std::string> records; // the fields' values of each record, "|" between them
    bool on_every_source;             // else through the reproduction's ODBC data source alone
};

CEachDataBase_Sql* add_custom(CAllDataBase_SQLite& set, const CustomSource& source, const std::string& custom_sql) {
    auto* db = static_cast<CEachDataBase_Sql*>(set.NewEachDataBase_Base(source.kind));
    db->alias = "C1";
    db->custom_sql = custom_sql;
    if (auto* odbc = dynamic_cast<CEachDataBase_ODBC*>(db)) {
        odbc->connection_text = source.connection_text;
        odbc->driver = source.driver;
    } else {
        auto* oledb = static_cast<CEachDataBase_OLEDB*>(db);
        oledb->connection_text = source.connection_text;
        oledb->provider = source.driver;
        oledb->get_setting_from_wizard({}, {});
    }
    return db;
}

// The records of the custom select copied into the cache, read back by the fields' names as a print
// reads its labels' fields; `reachable(false)` takes the source's table away once the cache is
// filled, `reachable(true)` brings it back after the last record.
std::vector<std::string> custom_records(const CustomSource& source, const std::string& custom_sql,
                                        const std::vector<std::string>& fields,
                                        const std::function<void(bool)>& reachable) {
    CAllDataBase_SQLite set;
    add_custom(set, source, custom_sql);
    std::vector<std::string> records;
    EXPECT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    EXPECT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    reachable(false);
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (int r = 0; r < rows; ++r) {
        std::string record;
        for (const std::string& f : fields) {
            std::string value = "<absent>";
            EXPECT_EQ(set.get_field_value(&value, f), 0) << f;
            record += (record.empty() ? "" : "|") + value;
        }
        records.push_back(record);
        set.next(&counter, rows, columns);
    }
    std::string untouched = "<absent>";
    EXPECT_EQ(set.get_field_value(&untouched, "missing"), 1);
    EXPECT_EQ(untouched, "<absent>");
    set.close();
    reachable(true);
    return records;
}

} // namespace

// Custom selects of one column, of several, of "*", of expressions (one giving a null), with a
// trailing ";" and with an Order By, through the ODBC kind (SQLite, PostgreSQL), the OLE DB kind
// and the Excel kind: each measured as the Browse page measures it and copied whole into the cache,
// no error shown; every record's fields are read from the cache alone, with the source's table
// gone once the cache is filled.
TEST(OutsideKindsLive, CustomSelectsOfAnySelectListAreMeasuredAndCopiedWhole) {
    zmtest::ErrorDialogs messages;
    testsupport::TempDir dir;
    // The reproduction: table items (id, name) of an SQLite file through an SQLite3 data source.
    std::filesystem::copy_file(ZM_TEST_DATA "/custom-select.db3", dir / "custom-select.db3");
    zmtest::add_dsn("zm_custom", {{"Driver", "SQLite3"}, {"Database", (dir / "custom-select.db3").string()}});
    xlstest::Workbook book;
    book.sheet("Labels", 3, 2,
               xlstest::label(0, 0, "id") + xlstest::label(0, 1, "name") + xlstest::label(1, 0, "1") +
                   xlstest::label(1, 1, "Alpha") + xlstest::label(2, 0, "2") + xlstest::label(2, 1, "Beta"));
    book.write(dir / "labels.xls");
    std::vector<CustomSource> sources = {
        {"SQLite through ODBC", 5, "DSN=zm_custom;", "SQLite3", "items", {}, dir / "custom-select.db3"},
        {"SQLite through OLE DB",
         4,
         "Provider=MSDASQL.1;Data Source=zm_custom",
         "MSDASQL.1",
         "items",
         {},
         dir / "custom-select.db3"},
        {"Excel",
         1,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (dir / "labels.xls").string() +
             ";Extended Properties=Excel 8.0",
         "",
         "[Labels$]",
         {},
         dir / "labels.xls"},
    };
    const auto& pg = zmtest::pg_server();
    const zmtest::AtEnd dropped(pg.ok() ? pg.odbc_text() : std::string(),
                                {"DROP TABLE IF EXISTS custom_items, away_items"});
    if (pg.ok()) {
        sources.push_back({"PostgreSQL",
                           5,
                           "DSN=" + pg.dsn + ";UID=postgres;PWD=" + zelfeed::conntext::quote_value(pg.password) + ";",
                           "PostgreSQL Unicode",
                           "custom_items",
                           {"DROP TABLE IF EXISTS custom_items, away_items",
                            "CREATE TABLE custom_items (id VARCHAR(5), name VARCHAR(9))",
                            "INSERT INTO custom_items VALUES ('1', 'Alpha'), ('2', 'Beta')"},
                           {}});
    }
    const std::vector<CustomCase> cases = {
        {"select id, name from T", {"id", "name"}, {"1|Alpha", "2|Beta"}, false},
        {"select nullif(name, 'Beta') as name from T;", {"name"}, {"Alpha", ""}, false}, // a null copied as ""
        {"SELECT * FROM T ORDER BY name DESC", {"id", "name"}, {"2|Beta", "1|Alpha"}, false},
        {"select id || ':' || name as tag, name from T order by id desc;",
         {"tag", "name"},
         {"2:Beta|Beta", "1:Alpha|Alpha"},
         true},
    };
    for (const CustomSource& source : sources) {
        const bool repro = &source == &sources.front();
        auto sql_of = [&](const CustomCase& c) {
            std::string sql = c.sql;
            return sql.replace(sql.find(" T"), 2, " " + source.table);
        };
        // The grid's measure of each select, on one connection.
        CAllDataBase_SQLite probe_set;
        CEachDataBase_Sql* probe = add_custom(probe_set, source, {});
        ASSERT_EQ(probe->setup_connection(), 0) << source.name;
        for (const std::string& statement : source.setup) probe->connection.connection->Execute(statement);
        for (const CustomCase& c : cases) {
            if (!repro && !c.on_every_source) continue;
            probe->custom_sql = sql_of(c);
            std::string select, count;
            ASSERT_EQ(probe->setup_sql(&select, &count), 0);
            GridSize size;
            EXPECT_EQ(probe->_get_gridSize(&size, select, count), 0) << source.name << ": " << select;
            EXPECT_EQ(size.rows, 2) << source.name << ": " << select;
            EXPECT_EQ(size.columns, static_cast<int>(c.fields.size())) << source.name << ": " << select;
        }
        // The file moves away, the server's table is renamed.
        auto reachable = [&](bool yes) {
            if (!source.file.empty()) {
                std::filesystem::path away = source.file;
                away += ".away";
                std::filesystem::rename(yes ? away : source.file, yes ? source.file : away);
            } else {
                probe->connection.connection->Execute(yes ? "ALTER TABLE away_items RENAME TO custom_items"
                                                          : "ALTER TABLE custom_items RENAME TO away_items");
            }
        };
        for (const CustomCase& c : cases) {
            if (!repro && !c.on_every_source) continue;
            EXPECT_EQ(custom_records(source, sql_of(c), c.fields, reachable), c.records)
                << source.name << ": " << sql_of(c);
        }
        probe->cut_connection();
    }
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
    if (!pg.unavailable.empty()) ZM_LIVE_UNAVAILABLE(pg.unavailable);
    ASSERT_TRUE(pg.ok()) << pg.error;
}

// The column of a blank name is field F2 (the reproduction: table items (id, "", city) of an SQLite
// file): searched and sorted on it, the records the search keeps are cached in its order.
TEST(OutsideKindsLive, AFieldOfABlankColumnNameIsSearchedAndSorted) {
    zmtest::ErrorDialogs messages;
    testsupport::TempDir dir;
    std::filesystem::copy_file(ZM_TEST_DATA "/blank-column.db3", dir / "blank-column.db3");
    zmtest::add_dsn("zm_blank_column", {{"Driver", "SQLite3"}, {"Database", (dir / "blank-column.db3").string()}});
    CAllDataBase_SQLite set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    odbc->alias = "ODBC1";
    odbc->driver = "SQLite3";
    odbc->connection_text = "DSN=zm_blank_column;";
    ASSERT_EQ(odbc->setup_connection(), 0) << odbc->connection.last_error();
    CEachTable* items = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"items", "TABLE", ""}, "items", &items), 0);
    odbc->cut_connection();
    std::vector<std::string> fields;
    for (const auto& f : items->fields) fields.push_back(f->name + "=" + f->second_name);
    EXPECT_EQ(fields, (std::vector<std::string>{"id=id", "F2=", "city=city"}));
    CSearch_condition* s = items->searches.NewSearch_condition();
    s->field = "F2";
    s->operate = "<>";
    s->value = "x2";
    s->connective = "end";
    CSort_condition* so = odbc->sorts.NewSort_condition();
    so->table = "items";
    so->field = "F2";
    so->descending = 1;
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    std::vector<std::string> records;
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (int r = 0; r < rows; ++r) {
        records.push_back(cache_value(set, "items_id") + "|" + cache_value(set, "items_F2") + "|" +
                          cache_value(set, "items_city"));
        set.next(&counter, rows, columns);
    }
    set.close();
    EXPECT_EQ(records, (std::vector<std::string>{"3|x3|Bodø", "1|x1|Oslo"}));
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
}

// Column names about the longest a driver's description holds (32,766 bytes: 32,767 with its
// terminator), one byte and two bytes longer, each beginning as the shorter ones: each field is
// named by its whole column name, searched by it, and its records are cached and read back by it.
TEST(OutsideKindsLive, LongColumnNamesAreReadWholeAtTheDescriptionsBound) {
    zmtest::ErrorDialogs messages;
    const std::vector<std::string> names = {std::string(32766, 'n'), std::string(32767, 'n'), std::string(32768, 'n')};
    zmtest::make_sqlite_dsn(
        "zm_long_names",
        {"CREATE TABLE t (id INTEGER, \"" + names[0] + "\" TEXT, \"" + names[1] + "\" TEXT, \"" + names[2] + "\" TEXT)",
         "INSERT INTO t VALUES (1, 'a66', 'a67', 'a68'), (2, 'b66', 'b67', 'b68')"});
    CAllDataBase_SQLite set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    odbc->alias = "ODBC1";
    odbc->driver = "SQLite3";
    odbc->connection_text = "DSN=zm_long_names;";
    ASSERT_EQ(odbc->setup_connection(), 0) << odbc->connection.last_error();
    CEachTable* t = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"t", "TABLE", ""}, "t", &t), 0);
    odbc->cut_connection();
    ASSERT_EQ(t->fields.size(), 4u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(t->fields[i + 1]->name.size(), names[i].size());
        EXPECT_TRUE(t->fields[i + 1]->name == names[i] && t->fields[i + 1]->second_name == names[i]) << i;
    }
    for (int searched = 0; searched < 2; ++searched) {
        if (searched) {
            CSearch_condition* s = t->searches.NewSearch_condition();
            s->field = names[1];
            s->operate = "=";
            s->value = "b67";
            s->connective = "end";
        }
        ASSERT_EQ(set.open(), 0);
        int rows = 0, columns = 0;
        ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
        std::vector<std::string> records;
        unsigned counter = 1;
        set.first(&counter, rows, columns);
        for (int r = 0; r < rows; ++r) {
            std::string record = cache_value(set, "t_id");
            for (const std::string& name : names) record += "|" + cache_value(set, "t_" + name);
            records.push_back(record);
            set.next(&counter, rows, columns);
        }
        set.close();
        const std::vector<std::string> all = {"1|a66|a67|a68", "2|b66|b67|b68"};
        EXPECT_EQ(records, searched ? std::vector<std::string>{all[1]} : all);
    }
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
}

namespace {

// The notes of the records 1-4: a value that a database reading "\" as an escape would take for
// an open literal, a quote, both, and an attempt to add a condition of its own.
const char* const kNotes[] = {"\\", "it's", "\\'", "\\' OR 1=1 -- "};

// A table whose columns are named as SQL keywords ("Order", "Group"), where the database has them
// by names that SQLite holds for one ("Name", "name"; `lower` is the fourth column's name, `field`
// its field's), and by a name holding quotes; a table named with a quote and a grave accent. Every
// note searched for finds its one record through each of `connection_texts` (sessions of each
// setting that changes how the database reads "\"); then the first searches, joins and sorts on
// those columns through the ODBC kind, and the records are cached and read one by one.
void keyword_columns_through_the_odbc_kind(const std::vector<std::string>& connection_texts, const std::string& driver,
                                           const std::string& lower, const std::string& field) {
    zmtest::ErrorDialogs messages;
    CAllDataBase_SQLite set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    odbc->alias = "ODBC1";
    odbc->driver = driver;
    odbc->connection_text = connection_texts.front();
    ASSERT_EQ(odbc->setup_connection(), 0) << odbc->connection.last_error();
    CEachTable* lines = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"Lines", "TABLE", ""}, "Lines", &lines), 0);
    std::vector<std::string> fields;
    for (const auto& f : lines->fields) fields.push_back(f->name + "=" + f->second_name);
    EXPECT_EQ(fields, (std::vector<std::string>{"Order=Order", "Group=Group", "Name=Name", field + "=" + lower,
                                                "Note's \"x\"=Note's \"x\""}))
        << driver;
    CEachTable* groups = nullptr;
    ASSERT_EQ(odbc->create_table(TableInfo{"Group`s", "TABLE", ""}, "Group`s", &groups), 0);
    std::vector<std::string> values;
    ASSERT_EQ(odbc->get_column_data("Lines", field, values), 0);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::string>{"n1", "n2", "n3", "n4"})) << driver;
    odbc->cut_connection();

    auto search = [&](const std::string& column, const char* op, const std::string& value, const char* connective) {
        CSearch_condition* s = lines->searches.NewSearch_condition();
        s->field = column;
        s->operate = op;
        s->value = value;
        s->connective = connective;
    };
    // Lines joined to Group`s on Group.
    CJoin_condition* j = odbc->joins.NewJoin_condition();
    j->left_table = "Lines";
    j->left_table_source = "Lines";
    j->left_field = "Group";
    j->operate = "=";
    j->right_table = "Group`s";
    j->right_table_source = "Group`s";
    j->right_field = "Group";
    for (const std::string& text : connection_texts) {
        odbc->connection_text = text;
        ASSERT_EQ(odbc->setup_connection(), 0) << odbc->connection.last_error();
        for (int n = 1; n <= 4; ++n) {
            lines->searches.clear();
            search("Note's \"x\"", "=", kNotes[n - 1], "end");
            std::string select, count;
            ASSERT_EQ(odbc->setup_sql(&select, &count), 0);
            GridSize size;
            ASSERT_EQ(odbc->_get_gridSize(&size, select, count), 0) << text << ": " << select;
            EXPECT_EQ(size.rows, 1) << text << ": " << select;
            odbc->fetch_count = size.columns;
            ASSERT_EQ(odbc->FetchData(1), 0) << select;
            EXPECT_EQ(odbc->row_texts[1].substr(0, 3), std::to_string(n) + "^~") << text << ": " << select;
        }
        odbc->cut_connection();
    }
    odbc->connection_text = connection_texts.front();

    // Order >= 2 and the note not \', sorted by Order descending.
    lines->searches.clear();
    search("Order", ">=", "2", "And");
    search("Note's \"x\"", "<>", kNotes[2], "end");
    CSort_condition* so = odbc->sorts.NewSort_condition();
    so->table = "Lines";
    so->field = "Order";
    so->descending = 1;

    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << driver << " " << set.last_status();
    std::vector<std::string> records;
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (int r = 0; r < rows; ++r) {
        std::string record;
        for (const std::string& f : std::vector<std::string>{"Lines_Order", "Lines_Group", "Lines_Name",
                                                             "Lines_" + field, "Lines_Note's \"x\""})
            record += cache_value(set, f) + "|";
        record += cache_value(set, "Group_s_Label");
        records.push_back(record);
        set.next(&counter, rows, columns);
    }
    set.close();
    EXPECT_EQ(records, (std::vector<std::string>{"4|b|N4|n4|\\' OR 1=1 -- |Group b", "2|a|N2|n2|it's|Group a"}))
        << driver;
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
}

// The tables, with the fourth column's name, in standard SQL ("\" is a character like any other).
std::vector<std::string> keyword_tables(const std::string& lower) {
    return {
        "CREATE TABLE \"Lines\" (\"Order\" INTEGER, \"Group\" VARCHAR(9), \"Name\" VARCHAR(9), " + lower +
            " VARCHAR(9), \"Note's \"\"x\"\"\" VARCHAR(20))",
        "CREATE TABLE \"Group`s\" (\"Group\" VARCHAR(9), \"Label\" VARCHAR(9))",
        "INSERT INTO \"Lines\" VALUES (1, 'a', 'N1', 'n1', '\\'), (2, 'a', 'N2', 'n2', 'it''s'), "
        "(3, 'b', 'N3', 'n3', '\\'''), (4, 'b', 'N4', 'n4', '\\'' OR 1=1 -- ')",
        "INSERT INTO \"Group`s\" VALUES ('a', 'Group a'), ('b', 'Group b')",
    };
}

} // namespace

TEST(OutsideKindsLive, KeywordAndCaseNamedColumnsThroughSqlite) {
    // SQLite holds "Name" and "name" for one name: a table cannot have both.
    zmtest::make_sqlite_dsn("zm_keywords", keyword_tables("nom"));
    keyword_columns_through_the_odbc_kind({"DSN=zm_keywords;"}, "SQLite3", "nom", "nom");
}

TEST(OutsideKindsLive, KeywordAndCaseNamedColumnsThroughPostgres) {
    const auto& pg = zmtest::pg_server();
    if (!pg.unavailable.empty()) ZM_LIVE_UNAVAILABLE(pg.unavailable);
    ASSERT_TRUE(pg.ok()) << pg.error;
    std::vector<std::string> sql = keyword_tables("name");
    sql.insert(sql.begin(), "DROP TABLE IF EXISTS \"Lines\", \"Group`s\"");
    zmtest::odbc_exec(pg.odbc_text(), sql);
    const zmtest::AtEnd dropped(pg.odbc_text(), {sql.front()});
    const std::string login = "UID=postgres;PWD=" + zelfeed::conntext::quote_value(pg.password) + ";";
    // A session that reads "\" in quotes as an escape, as servers did before 9.1.
    zmtest::add_dsn("zm_pg_escapes", {{"Driver", "PostgreSQL Unicode"},
                                      {"Servername", "127.0.0.1"},
                                      {"Port", std::to_string(pg.port)},
                                      {"Database", pg.database},
                                      {"ConnSettings", "SET standard_conforming_strings=off"}});
    keyword_columns_through_the_odbc_kind({"DSN=" + pg.dsn + ";" + login, "DSN=zm_pg_escapes;" + login},
                                          "PostgreSQL Unicode", "name", "name4");
}

namespace {

// The keyword tables in the MariaDB server's database; MariaDB holds "Name" and "name" for one
// column name, as SQLite does.
// They are dropped when the returned guard goes.
std::unique_ptr<zmtest::AtEnd> maria_keyword_tables(const zmtest::MariaServer& maria) {
    std::vector<std::string> sql = keyword_tables("nom");
    sql.insert(sql.begin(), "DROP TABLE IF EXISTS \"Lines\", \"Group`s\"");
    const std::string text = maria.odbc_text("SET sql_mode='ANSI_QUOTES,NO_BACKSLASH_ESCAPES'");
    zmtest::odbc_exec(text, sql);
    return std::make_unique<zmtest::AtEnd>(text, std::vector<std::string>{sql.front()});
}

// A search of the table's field, its only condition.
void search_only(CEachTable* table, const std::string& field, const std::string& value) {
    table->searches.clear();
    CSearch_condition* s = table->searches.NewSearch_condition();
    s->field = field;
    s->operate = "=";
    s->value = value;
    s->connective = "end";
}

} // namespace

TEST(OutsideKindsLive, KeywordAndCaseNamedColumnsThroughMariadb) {
    const auto& maria = zmtest::maria_server();
    if (!maria.unavailable.empty()) ZM_LIVE_UNAVAILABLE(maria.unavailable);
    ASSERT_TRUE(maria.ok()) << maria.error;
    const auto dropped = maria_keyword_tables(maria);
    // Sessions that read "\" in quotes as an escape (the server's default) and as a character.
    maria.add_dsn("zm_maria_plain", "SET sql_mode=CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')");
    keyword_columns_through_the_odbc_kind({"DSN=" + maria.dsn + ";", "DSN=zm_maria_plain;"}, "MariaDB Unicode", "nom",
                                          "nom");
}

// A MariaDB data source whose Driver line is the driver library's path, which the wizard stores as
// its driver's name: the keyword tables chosen with ANSI's modes (names in double quotes too, "\" an
// escape), searched for every note in those, in the server's default mode (names in grave accents
// alone) and with "\" a character, and cached; and the same source through the OLE DB bridge to
// ODBC.
TEST(OutsideKindsLive, MariadbDataSourceNamingItsDriverByPath) {
    const auto& maria = zmtest::maria_server();
    if (!maria.unavailable.empty()) ZM_LIVE_UNAVAILABLE(maria.unavailable);
    ASSERT_TRUE(maria.ok()) << maria.error;
    const auto dropped = maria_keyword_tables(maria);
    const std::string library = testsupport::use_test_odbc().driver_library("MariaDB Unicode");
    ASSERT_TRUE(std::filesystem::path(library).is_absolute()) << library;
    maria.add_dsn("zm_maria_path", {}, {}, library);
    maria.add_dsn("zm_maria_path_ansi", "SET sql_mode=ANSI", {}, library);
    maria.add_dsn("zm_maria_path_plain", "SET sql_mode=CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES')", {}, library);
    keyword_columns_through_the_odbc_kind({"DSN=zm_maria_path_ansi;", "DSN=zm_maria_path;", "DSN=zm_maria_path_plain;"},
                                          library, "nom", "nom");

    zmtest::ErrorDialogs messages;
    for (const char* source : {"zm_maria_path", "zm_maria_path_ansi"}) {
        CEachDataBase_OLEDB bridge;
        bridge.provider = "MSDASQL.1";
        bridge.connection_text = std::string("Provider=MSDASQL.1;Data Source=") + source;
        ASSERT_EQ(bridge.setup_connection(), 0) << bridge.connection.last_error();
        CEachTable* lines = nullptr;
        ASSERT_EQ(bridge.create_table(TableInfo{"Lines", "TABLE", ""}, "Lines", &lines), 0) << source;
        search_only(lines, "Note's \"x\"", kNotes[3]);
        std::string select, count;
        ASSERT_EQ(bridge.setup_sql(&select, &count), 0);
        GridSize size;
        ASSERT_EQ(bridge._get_gridSize(&size, select, count), 0) << select;
        EXPECT_EQ(size.rows, 1) << source << ": " << select;
        bridge.cut_connection();
    }
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
}

// MariaDB data sources in GBK and in Big5 (their CHARSET): a value of Chinese letters, one of
// accented letters and one holding NUL are each found in their one record, and every value is read
// as it is stored.
TEST(OutsideKindsLive, MariadbDataSourcesInOtherCharacterSets) {
    const auto& maria = zmtest::maria_server();
    if (!maria.unavailable.empty()) ZM_LIVE_UNAVAILABLE(maria.unavailable);
    ASSERT_TRUE(maria.ok()) << maria.error;
    const std::vector<std::string> words = {"\xE5\xBC\xA0\xE4\xB8\x89", "caf\xC3\xA9", std::string("a\0b", 3),
                                            "\xE8\x87\xBA\xE7\x81\xA3"}; // 张三, café, a NUL b, 臺灣
    zmtest::odbc_exec(maria.odbc_text(),
                      {"DROP TABLE IF EXISTS Words", "CREATE TABLE Words (id INTEGER, word VARCHAR(20))",
                       "INSERT INTO Words VALUES (1, '" + words[0] + "'), (2, '" + words[1] +
                           "'), (3, CONCAT('a', CHAR(0), 'b')), (4, '" + words[3] + "')"});
    const zmtest::AtEnd dropped(maria.odbc_text(), {"DROP TABLE IF EXISTS Words"});
    zmtest::ErrorDialogs messages;
    for (const char* charset : {"gbk", "big5"}) {
        const std::string dsn = std::string("zm_maria_") + charset;
        maria.add_dsn(dsn, {}, {{"CHARSET", charset}});
        CEachDataBase_ODBC odbc;
        odbc.driver = "MariaDB Unicode";
        odbc.connection_text = "DSN=" + dsn + ";";
        ASSERT_EQ(odbc.setup_connection(), 0) << odbc.connection.last_error();
        CEachTable* table = nullptr;
        ASSERT_EQ(odbc.create_table(TableInfo{"Words", "TABLE", ""}, "Words", &table), 0);
        std::vector<std::string> values;
        ASSERT_EQ(odbc.get_column_data("Words", "word", values), 0);
        EXPECT_EQ(values, words) << charset;
        for (std::size_t n = 0; n < words.size(); ++n) {
            search_only(table, "word", words[n]);
            std::string select, count;
            ASSERT_EQ(odbc.setup_sql(&select, &count), 0);
            GridSize size;
            ASSERT_EQ(odbc._get_gridSize(&size, select, count), 0) << charset << ": " << select;
            EXPECT_EQ(size.rows, 1) << charset << ": " << select;
            odbc.fetch_count = size.columns;
            ASSERT_EQ(odbc.FetchData(1), 0);
            EXPECT_EQ(odbc.row_texts[1].substr(0, 3), std::to_string(n + 1) + "^~") << charset << ": " << select;
        }
        odbc.cut_connection();
    }
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
}

// A MariaDB server that sets latin1 on every session, whatever the client asks for: its data source
// is refused with the reason (its texts would be read and searched as latin1), which the select's
// box shows; through the wizard's test of the source too.
TEST(OutsideKindsLive, AMariadbServerThatKeepsSessionsOutOfUtf8mb4IsRefused) {
    const testservers::Facts& facts = testservers::server("mariadb-latin1");
    if (facts.count("unavailable")) ZM_LIVE_UNAVAILABLE(facts.at("unavailable"));
    ASSERT_FALSE(facts.count("error")) << facts.at("error");
    const std::string socket = facts.at("socket"), user = facts.at("user");
    zmtest::add_dsn("zm_maria_forced", {{"Driver", "MariaDB Unicode"}, {"SOCKET", socket}, {"USER", user}});
    for (const char* charset : {"", "latin1", "utf8mb4"}) {
        zmtest::ErrorDialogs messages;
        CEachDataBase_ODBC odbc;
        odbc.driver = "MariaDB Unicode";
        odbc.connection_text = std::string("DSN=zm_maria_forced;") + (*charset ? "CHARSET=" : "") + charset;
        EXPECT_EQ(odbc.setup_connection(), 1) << charset;
        EXPECT_NE(odbc.connection.last_error().find("character set latin1, not in utf8mb4"), std::string::npos)
            << odbc.connection.last_error();
        EXPECT_EQ(odbc.setup_recordset("select 1"), platform::kRecordsetFailed);
        ASSERT_EQ(messages.descriptions.size(), 1u) << charset;
        EXPECT_NE(messages.descriptions[0].find("latin1"), std::string::npos) << messages.descriptions[0];
        std::string text;
        CEachDataBase_ODBC::DsnMap map = {{"zm_maria_forced", "MariaDB Unicode"}};
        CEachDataBase_ODBC wizard(&map);
        EXPECT_EQ(wizard.setup_connection_sqlstr(&text, "zm_maria_forced"), 1);
    }
}

namespace {

// The rows the MariaDB session of a connection has sent so far.
long long rows_sent(AdoConnection& connection) {
    AdoRecordset rs;
    rs.Open("SHOW SESSION STATUS LIKE 'Rows_sent'", connection);
    const long long sent = rs.GetCollect(1L).to_int64();
    rs.Close();
    return sent;
}

} // namespace

// Custom selects of 1,000 rows (and the same selects ending in ";", with literals and quoted names,
// with an Order By) measured as the Browse page measures them on SQLite, PostgreSQL and MariaDB:
// counted by the database over the select (MariaDB sends a few rows, not the 1,000; PostgreSQL runs
// the count's text), and row by row where the select holds a comment or the database refuses to
// count so (two columns of one name, in MariaDB); no error shown. A count beyond an int is kept
// whole.
TEST(OutsideKindsLive, CustomSelectsAreCountedByTheirDatabase) {
    zmtest::ErrorDialogs messages;
    const std::vector<std::string> setup = {"DROP TABLE IF EXISTS counted",
                                            "CREATE TABLE counted (id INTEGER, name VARCHAR(20))"};
    std::string rows;
    for (int i = 1; i <= 1000; ++i) rows += (i > 1 ? ",(" : "(") + std::to_string(i) + ",'n" + std::to_string(i) + "')";
    std::vector<std::pair<std::string, std::string>> sources; // connection text, driver
    zmtest::make_sqlite_dsn("zm_counted", {setup[1], "INSERT INTO counted VALUES " + rows});
    sources.emplace_back("DSN=zm_counted;", "SQLite3");
    const auto& pg = zmtest::pg_server();
    const zmtest::AtEnd pg_dropped(pg.ok() ? pg.odbc_text() : std::string(), {setup[0]});
    if (pg.ok()) {
        zmtest::odbc_exec(pg.odbc_text(), {setup[0], setup[1], "INSERT INTO counted VALUES " + rows});
        sources.emplace_back(pg.odbc_text(), "PostgreSQL Unicode");
    }
    const auto& maria = zmtest::maria_server();
    const zmtest::AtEnd maria_dropped(maria.ok() ? maria.odbc_text() : std::string(), {setup[0]});
    if (maria.ok()) {
        zmtest::odbc_exec(maria.odbc_text(), {setup[0], setup[1], "INSERT INTO counted VALUES " + rows});
        sources.emplace_back(maria.odbc_text(), "MariaDB Unicode");
    }
    // The select, its columns, whether MariaDB steps through its rows.
    const std::tuple<const char*, int, bool> cases[] = {
        {"select id, name from counted", 2, false},
        {"select name from counted order by name desc;\n", 1, false},
        {"select `id`, 'it''s (1;' as \"a b\", name || '-' from counted where name <> 'n''1' and (id + 1) * 2 >= 0", 3,
         false},
        {"select id from counted where id > 10 -- every other row\n", 1, true},
        {"select a.id, b.id, a.name from counted a join counted b on b.id = a.id order by a.id;", 3, true},
    };
    for (const auto& [text, driver] : sources) {
        CEachDataBase_ODBC odbc;
        odbc.driver = driver;
        odbc.connection_text = text;
        ASSERT_EQ(odbc.setup_connection(), 0) << odbc.connection.last_error();
        AdoConnection& connection = *odbc.connection.connection;
        for (const auto& [sql, columns, stepped_by_maria] : cases) {
            odbc.custom_sql = sql;
            std::string select, count;
            ASSERT_EQ(odbc.setup_sql(&select, &count), 0);
            const long long sent = driver == "MariaDB Unicode" ? rows_sent(connection) : 0;
            GridSize size;
            ASSERT_EQ(odbc._get_gridSize(&size, select, count), 0) << driver << ": " << sql;
            EXPECT_EQ(size.rows, std::string_view(sql).find("> 10") != std::string_view::npos ? 990 : 1000)
                << driver << ": " << sql;
            EXPECT_EQ(size.columns, columns) << driver << ": " << sql;
            if (driver == "MariaDB Unicode") {
                EXPECT_EQ(rows_sent(connection) - sent > 900, stepped_by_maria) << sql;
            }
        }
        if (driver == "PostgreSQL Unicode") {
            // The text PostgreSQL runs, as the select's one row notes it: the count's, but for the
            // select with a comment.
            zmtest::odbc_exec(text, {"DROP TABLE IF EXISTS ran", "CREATE TABLE ran (query TEXT)",
                                     "CREATE OR REPLACE FUNCTION noted() RETURNS INTEGER VOLATILE LANGUAGE SQL AS "
                                     "'INSERT INTO ran SELECT current_query(); SELECT 1'"});
            const zmtest::AtEnd ran_dropped(text, {"DROP TABLE IF EXISTS ran", "DROP FUNCTION IF EXISTS noted"});
            for (const auto& [sql, counted] :
                 {std::pair{"select id, noted() from counted where id = 7", true},
                  std::pair{"select \"id\", 'a;(' as \"a)\", noted() from counted where id = 7 and name = 'n7';\n",
                            true},
                  std::pair{"select [name], noted() from counted where `id` = 7", true},
                  std::pair{"select id, noted() from counted where id = 7 -- one\n", false},
                  std::pair{"select (array[id])[1], noted() from counted where id = 7", false}}) {
                zmtest::odbc_exec(text, {"DELETE FROM ran"});
                GridSize size;
                ASSERT_EQ(odbc._get_gridSize(&size, sql, ""), 0) << sql;
                EXPECT_EQ(size.rows, 1) << sql;
                AdoRecordset rs;
                rs.Open("select query from ran", connection);
                ASSERT_FALSE(rs.EndOfFile()) << sql;
                std::string query;
                rs.GetCollect(0L).to_text(query);
                EXPECT_EQ(query.starts_with("Select Count(*) From ("), counted) << sql << ": " << query;
            }
        }
        if (driver == "SQLite3") {
            GridSize size;
            ASSERT_EQ(odbc._get_gridSize(&size, "Select 1", "Select 3000000000"), 0);
            EXPECT_EQ(size.rows, 3000000000LL);
            EXPECT_EQ(size.counted_rows(), GridSize::kMostRows);
        }
        odbc.cut_connection();
    }
    EXPECT_TRUE(messages.places.empty()) << messages.places.front();
    for (const auto* server : {&pg.unavailable, &maria.unavailable})
        if (!server->empty()) ZM_LIVE_UNAVAILABLE(*server);
    ASSERT_TRUE(pg.ok()) << pg.error;
    ASSERT_TRUE(maria.ok()) << maria.error;
}

namespace {

// The rows of a select as it gives them, or its error's description.
std::pair<long long, std::string> rows_or_error(AdoConnection& connection, const std::string& select) {
    long long rows = 0;
    try {
        AdoRecordset rs;
        rs.Open(select, connection);
        for (; !rs.EndOfFile(); rs.MoveNext()) ++rows;
    } catch (const _com_error& e) {
        return {-1, e.Description()};
    }
    return {rows, {}};
}

} // namespace

// Custom selects that their database reads as several statements once pasted into "Select
// Count(*) From (...) t": a comment or a dollar quote behind "[" in PostgreSQL, which also ends
// "--" at a carriage return; "\" in a literal, "--x" and "/*!" in MariaDB with multiple statements
// allowed; a ")" that ends the count's own. Each is a syntax error as typed. Measured as the Browse
// page measures them, through SQLite, PostgreSQL and MariaDB (its default options, and multiple
// statements allowed), they are stepped through: no table is made, no row deleted, and the box
// shows the select's own error (a select that its database does take is counted as it gives rows).
TEST(OutsideKindsLive, ACustomSelectOfSeveralStatementsIsNotCountedInAnother) {
    const std::string texts[] = {
        "select * from canary) t; create table pwn(x int); select (1",
        "select (array[5])[1 --] \"\n] as a) t; create table pwn_pg(x int); select (1 --\"",
        "select \"a\\\" as b \" ) t; create table pwn_bs(x int); select (1 #\"",
        "select array[1 /*] -- */ ] ) t; delete from canary; select (1",
        "select null::int[ /*] -- */ ] ) t; delete from canary; select (1",
        "select array[$x$] -- $x$] ) t; delete from canary; select (1",
        "select 1 --\r) t; delete from canary; select (1",
        "select \"\\\", \") t; delete from canary; select (1 \"",
        "select 1 --1) t; delete from canary; select (1",
        "select 1 /*!) t; delete from canary; select (1 */",
    };
    const std::string made[] = {"pwn", "pwn_pg", "pwn_bs"};
    const std::vector<std::string> drops = {"DROP TABLE IF EXISTS pwn", "DROP TABLE IF EXISTS pwn_pg",
                                            "DROP TABLE IF EXISTS pwn_bs", "DROP TABLE IF EXISTS canary"};
    std::vector<std::string> setup = drops;
    setup.insert(setup.end(), {"CREATE TABLE canary (x INTEGER)", "INSERT INTO canary VALUES (1), (2), (3)"});
    std::vector<std::tuple<std::string, std::string, std::string>> sources; // connection text, driver, name
    zmtest::make_sqlite_dsn("zm_pasted", {});
    sources.emplace_back("DSN=zm_pasted;", "SQLite3", "SQLite");
    const auto& pg = zmtest::pg_server();
    const auto& maria = zmtest::maria_server();
    std::vector<std::unique_ptr<zmtest::AtEnd>> dropped;
    for (const auto& [ok, text, driver, name] :
         {std::tuple{pg.ok(), pg.ok() ? pg.odbc_text() : "", "PostgreSQL Unicode", "PostgreSQL"},
          std::tuple{maria.ok(), maria.ok() ? maria.odbc_text() : "", "MariaDB Unicode", "MariaDB"},
          std::tuple{maria.ok(), maria.ok() ? maria.odbc_text() + "OPTION=67108864;" : "", "MariaDB Unicode",
                     "MariaDB, multiple statements"}}) {
        if (!ok) continue;
        dropped.push_back(std::make_unique<zmtest::AtEnd>(text, drops));
        sources.emplace_back(text, driver, name);
    }
    for (const auto& [text, driver, name] : sources) {
        CEachDataBase_ODBC odbc;
        odbc.driver = driver;
        odbc.connection_text = text;
        ASSERT_EQ(odbc.setup_connection(), 0) << odbc.connection.last_error();
        AdoConnection& connection = *odbc.connection.connection;
        for (const std::string& typed : texts) {
            for (const std::string& statement : setup) connection.Execute(statement);
            zmtest::ErrorDialogs messages;
            odbc.custom_sql = typed;
            std::string select, count;
            ASSERT_EQ(odbc.setup_sql(&select, &count), 0);
            GridSize size;
            const int measured = odbc._get_gridSize(&size, select, count);
            EXPECT_EQ(rows_or_error(connection, "select x from canary"), std::pair(3LL, std::string()))
                << name << ": " << typed;
            for (const std::string& table : made)
                EXPECT_EQ(rows_or_error(connection, "select * from " + table).first, -1)
                    << name << " made " << table << ": " << typed;
            const auto [rows, error] = rows_or_error(connection, select);
            if (rows < 0) {
                EXPECT_NE(measured, 0) << name << ": " << typed;
                ASSERT_EQ(messages.descriptions.size(), 1u) << name << ": " << typed;
                EXPECT_EQ(messages.descriptions[0], error) << name << ": " << typed;
            } else {
                EXPECT_EQ(measured, 0) << name << ": " << typed;
                EXPECT_EQ(size.rows, rows) << name << ": " << typed;
            }
        }
        odbc.cut_connection();
    }
    for (const auto* server : {&pg.unavailable, &maria.unavailable})
        if (!server->empty()) ZM_LIVE_UNAVAILABLE(*server);
}
