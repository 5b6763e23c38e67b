#include <gtest/gtest.h>

#include <tuple>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/OdbcDataSources.h"
#include "zelfeed/database/OutsideQuery.h"
#include "zelfeed/database/SqlText.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

using namespace zelfeed;

namespace {

CEachTable* add_table(CEachDataBase_Base& db, const std::string& source, const std::string& name,
                      std::vector<std::pair<std::string, std::string>> fields) {
    auto t = std::make_unique<CEachTable>();
    t->name = name;
    t->info.table_name = source;
    t->info.table_type = "TABLE";
    for (auto& [n, type] : fields) {
        auto f = std::make_unique<CEachField>();
        f->name = f->second_name = n;
        f->type = type;
        f->size = "20";
        t->fields.push_back(std::move(f));
    }
    db.tables.push_back(std::move(t));
    return db.tables.back().get();
}

// A search of the table's field, the last of its conditions.
void add_search(CEachTable* table, const std::string& field, const std::string& op, const std::string& value) {
    CSearch_condition* s = table->searches.NewSearch_condition();
    s->field = field;
    s->operate = op;
    s->value = value;
    s->connective = "end";
}

std::pair<int, std::pair<std::string, std::string>> sql_of(CEachDataBase_ODBC& db) {
    std::string select = "untouched", count = "untouched";
    int r = db.setup_sql(&select, &count);
    return {r, {select, count}};
}

} // namespace

TEST(OdbcConnectionText, WizardRulesOnReportedTexts) {
    struct Case {
        const char* reported;
        const char* driver;
        int result;
        const char* text;
    } cases[] = {
        {"DSN=Stock;UID=;Trusted_Connection=Yes;APP=x;WSID=y;DATABASE=Goods", "SQL Server", 0,
         "DSN=Stock;DATABASE=Goods;Trusted_Connection=yes"},
        {"DSN=pg;DATABASE=zm;SERVER=h;UID=sa;PWD=s;", "PostgreSQL Unicode", 0, "DSN=pg;DATABASE=zm;PWD=s;UID=sa;"},
        {"DSN=pg;DATABASE=zm;UID=sa;PWD={a;b};", "PostgreSQL Unicode", 0, "DSN=pg;DATABASE=zm;PWD={a;b};UID=sa;"},
        {"DSN=Srv;UID=sa;PWD=x;", "SQL Server", 0, "DSN=Srv;DATABASE=master;PWD=x;UID=sa;"},
        {"DSN=Srv;UID=sa;PWD=x;", "FreeTDS", kConnectionTextUnknown, ""},
        {"DATABASE=Goods;WSID=pc;UID=u;PWD=p", "SQL Server", 0, "DSN=SQL Server;DATABASE=Goods;PWD=p;UID=u;"},
        {"DBQ=C:\\d\\a.mdb;DriverId=25;FIL=MS Access", "Microsoft Access Driver (*.mdb)", 0,
         "Driver={Microsoft Access Driver (*.mdb)};DBQ=C:\\d\\a.mdb;\"\";\"\""},
        {"DBQ=/d/a;b.mdb", "MDBTools", 0, "Driver={MDBTools};DBQ=/d/a;\"\";\"\""},
        {"FILEDSN=/x/f.dsn;DBQ=/d/a.mdb;Driver={MDBTools};UID=u;PWD=p", "", 0,
         "Driver={MDBTools};DBQ=/d/a.mdb;UID=u;PWD=p"},
        {"DefaultDir=/data;Driver={Text}", "Text Driver", 0, "Driver={Text Driver};DBQ=/data;\"\";\"\""},
        // Keys in any case, as drivers report them.
        {"DSN=lite;Database=/tmp/x.db;StepAPI=0", "SQLite3", 0, "DSN=lite;DATABASE=/tmp/x.db;Trusted_Connection=yes"},
        {"dsn=a;database=b;uid=u;pwd=p", "x", 0, "DSN=a;DATABASE=b;PWD=p;UID=u;"},
        {"StepAPI=0;Timeout=100", "SQLite3", kConnectionTextUnknown, ""},
        // Keys are whole keys: no "DATABASE" in "SalesDatabase" or in a password, no "DSN" in
        // "FILEDSN"; a file data source is named by its file.
        {"DSN=SalesDatabase;UID=bob;PWD=pw", "SQL Server", 0, "DSN=SalesDatabase;DATABASE=master;PWD=pw;UID=bob;"},
        {"DSN=Srv;UID=sa;PWD={x;DATABASE=other}", "SQL Server", 0,
         "DSN=Srv;DATABASE=master;PWD={x;DATABASE=other};UID=sa;"},
        {"FILEDSN=/x/f.dsn;DSN=;Database=/tmp/x.db;StepAPI=;PWD=", "", 0,
         "FILEDSN=/x/f.dsn;DATABASE=/tmp/x.db;Trusted_Connection=yes"},
        {"FILEDSN=/x/s.dsn;DRIVER={FreeTDS};SERVER=h;DATABASE=Goods;UID=sa;PWD=p", "", 0,
         "FILEDSN=/x/s.dsn;DATABASE=Goods;PWD=p;UID=sa;"},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        EXPECT_EQ(CEachDataBase_ODBC::build_connection_sqlstr(c.reported, c.driver, &out), c.result) << c.reported;
        EXPECT_EQ(out, c.result ? "untouched" : c.text) << c.reported;
    }
    // A text that names no database (MariaDB's driver reports "DSN=x;" alone) takes the database the
    // connection is in; a text that names one, or a file, keeps it.
    struct CatalogCase {
        const char* reported;
        const char* driver;
        const char* catalog;
        int result;
        const char* text;
    } with_catalog[] = {
        {"DSN=maria;", "MariaDB Unicode", "shop", 0, "DSN=maria;DATABASE=shop;Trusted_Connection=yes"},
        {"DSN=maria;UID=u;PWD=p;", "MariaDB Unicode", "shop", 0, "DSN=maria;DATABASE=shop;PWD=p;UID=u;"},
        {"DSN=maria;", "MariaDB Unicode", "", kConnectionTextUnknown, ""},
        {"DSN=Srv;UID=sa;PWD=x;", "SQL Server", "Goods", 0, "DSN=Srv;DATABASE=Goods;PWD=x;UID=sa;"},
        {"DSN=pg;DATABASE=zm;", "PostgreSQL Unicode", "other", 0, "DSN=pg;DATABASE=zm;Trusted_Connection=yes"},
        {"DSN=a;DBQ=/d/a.mdb", "MDBTools", "a", 0, "Driver={MDBTools};DBQ=/d/a.mdb;\"\";\"\""},
        {"StepAPI=0", "SQLite3", "main", kConnectionTextUnknown, ""},
    };
    for (const auto& c : with_catalog) {
        std::string out = "untouched";
        EXPECT_EQ(CEachDataBase_ODBC::build_connection_sqlstr(c.reported, c.driver, &out, c.catalog), c.result)
            << c.reported;
        EXPECT_EQ(out, c.result ? "untouched" : c.text) << c.reported;
    }
}

TEST(OdbcConnectionText, DriverPatternsSourcesAndDriverLookup) {
    std::string p;
    CEachDataBase_ODBC::get_driver_postfix("Microsoft Access Driver (*.mdb)", &p);
    EXPECT_EQ(p, "*.mdb");
    p.clear();
    CEachDataBase_ODBC::get_driver_postfix("Microsoft Access Driver (*.mdb, *.accdb)", &p);
    EXPECT_EQ(p, "*.mdb*.accdb");
    p.clear();
    CEachDataBase_ODBC::get_driver_postfix("*.x driver *.y", &p);
    EXPECT_EQ(p, ""); // a "*" at the start and one without terminator add nothing

    struct Case {
        const char* text;
        const char* source;
    } cases[] = {
        {"DSN=Stock;DATABASE=Goods;Trusted_Connection=yes", "Goods"},
        {"Driver={MDBTools};DBQ=/d/stock.mdb;UID=u;PWD=p", "/d/stock.mdb"},
        {"Driver={MDBTools};DBQ={/d/a;b.mdb};", "/d/a;b.mdb"},
        {"Driver={X};DefaultDir=/data;", "/data"},
        {"DSN=Stock;DATABASE=Goods", "Goods"},        // the last key
        {"DSN=SalesDatabase;PWD={a;DBQ=x};", "kept"}, // no such keys, only such texts
        {"DSN=Stock;", "kept"},
    };
    for (const auto& c : cases) {
        CEachDataBase_ODBC db;
        db.source = "kept";
        db.connection_text = c.text;
        db.get_setting_from_wizard({}, {});
        EXPECT_EQ(db.source, c.source) << c.text;
    }

    CEachDataBase_ODBC::DsnMap map = {{"Stock", "SQL Server"}};
    CEachDataBase_ODBC with(&map), without;
    without.driver = "Own";
    std::string d = "caller";
    with.get_driver("Other", &d);
    EXPECT_EQ(d, "caller");
    with.get_driver("Stock", &d);
    EXPECT_EQ(d, "SQL Server");
    without.get_driver("Stock", &d);
    EXPECT_EQ(d, "Own");
}

TEST(OdbcSelect, TextsForTablesConditionsAndDrivers) {
    testsupport::RecordingMessages messages;
    // A table's "." is "#" for Microsoft's file drivers, which name such tables so, and stays for
    // any other driver, whose table has that name.
    CEachDataBase_ODBC jet;
    jet.driver = "Microsoft Text Driver (*.txt; *.csv)";
    add_table(jet, "a.b.txt", "T", {{"id", "INTEGER"}});
    EXPECT_EQ(sql_of(jet), std::make_pair(0, std::make_pair(std::string("Select * From [a#b#txt] "),
                                                            std::string("Select Count(*) From [a#b#txt] "))));
    CEachDataBase_ODBC db;
    db.driver = "SQLite3";
    add_table(db, "a.b.txt", "T", {{"id", "INTEGER"}, {"name", "TEXT"}});
    EXPECT_EQ(sql_of(db), std::make_pair(0, std::make_pair(std::string("Select * From \"a.b.txt\" "),
                                                           std::string("Select Count(*) From \"a.b.txt\" "))));

    CEachTable* items = add_table(db, "Items", "Items", {{"Qty", "INTEGER"}, {"OrderID", "INTEGER"}});
    EXPECT_EQ(sql_of(db).first, kJoinsIncomplete);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Fail to connect to datadase: \\nConnection condition is not complete.=");

    // The example: SQL Server driver, one search and one join; every name in brackets.
    CEachDataBase_ODBC ex;
    ex.driver = "SQL Server";
    add_table(ex, "Orders", "Orders", {{"ID", "INTEGER"}});
    CEachTable* it = add_table(ex, "Items", "Items", {{"Qty", "INTEGER"}, {"OrderID", "INTEGER"}, {"Name", "TEXT"}});
    CSearch_condition* s = it->searches.NewSearch_condition();
    s->field = "Qty";
    s->operate = ">";
    s->value = "5";
    s->connective = "end";
    CJoin_condition* j = ex.joins.NewJoin_condition();
    j->left_table = "Orders";
    j->left_table_source = "Orders";
    j->left_field = "ID";
    j->operate = "=";
    j->right_table = "Items";
    j->right_table_source = "Items";
    j->right_field = "OrderID";
    auto r = sql_of(ex);
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.second.first,
              "Select * From [Orders],[Items]  Where [Items].[Qty]>5   And [Orders].[ID]=[Items].[OrderID] ");
    EXPECT_EQ(r.second.second,
              "Select Count(*) From [Orders],[Items]  Where [Items].[Qty]>5   And [Orders].[ID]=[Items].[OrderID] ");

    // Values are quoted: TEXT fields always, other fields unless the value is a plain number.
    s->field = "Name";
    s->value = "O'Brien";
    EXPECT_NE(sql_of(ex).second.first.find("[Items].[Name]>'O''Brien' "), std::string::npos);
    s->field = "Qty";
    s->value = "5 or 1=1";
    EXPECT_NE(sql_of(ex).second.first.find("[Items].[Qty]>'5 or 1=1' "), std::string::npos);
    s->operate = "; drop table x;";
    EXPECT_EQ(sql_of(ex).first, 1);
    s->operate = " > ";
    // A name changes nothing the select does.
    it->fields[2]->second_name = "Art.Nr.] or 1=1";
    s->field = "Name";
    s->value = "x";
    EXPECT_NE(sql_of(ex).second.first.find("[Items].[Art.Nr.]] or 1=1] > 'x' "), std::string::npos)
        << sql_of(ex).second.first;
    it->fields[2]->second_name = "Name";
    s->field = "Qty";
    // Sorts: in the select only; a missing field gives 1.
    CSort_condition* so = ex.sorts.NewSort_condition();
    so->table = "Items";
    so->field = "Qty";
    so->descending = 1;
    r = sql_of(ex);
    EXPECT_EQ(r.second.first.substr(r.second.first.size() - 30), " Order By  [Items].[Qty] DESC ");
    EXPECT_EQ(r.second.second.find("Order By"), std::string::npos);
    so->field = "Nope";
    EXPECT_EQ(sql_of(ex).first, 1);

    // Oracle: owner-qualified, names in double quotes.
    CEachDataBase_ODBC ora;
    ora.driver = "Oracle in OraClient";
    CEachTable* t = add_table(ora, "T", "T", {{"A", "TEXT"}});
    t->info.table_schema = "S";
    EXPECT_EQ(sql_of(ora).second.first, "Select * From \"S\".\"T\" ");

    // Custom SQL: the select as stored, no count text (grid_size counts its rows).
    CEachDataBase_ODBC custom;
    custom.custom_sql = "Select a, b From t Order By a;";
    EXPECT_EQ(sql_of(custom).second, std::make_pair(custom.custom_sql, std::string()));
    (void)items;
}

// One row per family of drivers and providers: how it quotes a name and writes a value, writes a
// table's "." and names the fields, found by the driver's name, and by the name the database gives
// itself.
TEST(OdbcSelect, DialectsOfDriverFamilies) {
    // A value holding "\" is written so that it reads the same whether the database takes "\" in
    // quotes as an escape or not (MySQL's NO_BACKSLASH_ESCAPES, PostgreSQL's
    // standard_conforming_strings); one without is the standard literal everywhere.
    constexpr const char* kStandard = "'a\\b''c'";
    constexpr const char* kEscapeString = "E'a\\\\b''c'";
    constexpr const char* kHexString = "_utf8mb4 X'615C622763'";
    struct Case {
        const char* driver;
        const char* family;
        const char* quoted;  // the name  a]b"c`d
        const char* literal; // the value  a\b'c
        bool hash, catalog;
    } cases[] = {
        {"SQLite3", "SQLite", "\"a]b\"\"c`d\"", kStandard, false, true},
        {"SQLite", "SQLite", "\"a]b\"\"c`d\"", kStandard, false, true},
        {"PostgreSQL Unicode", "PostgreSQL", "\"a]b\"\"c`d\"", kEscapeString, false, false},
        {"PostgreSQL ANSI", "PostgreSQL", "\"a]b\"\"c`d\"", kEscapeString, false, false},
        {"MySQL ODBC 8.0 Unicode Driver", "MySQL", "`a]b\"c``d`", kHexString, false, false},
        {"MariaDB Unicode", "MySQL", "`a]b\"c``d`", kHexString, false, false},
        {"SQL Server", "SQL Server", "[a]]b\"c`d]", kStandard, false, false},
        {"ODBC Driver 18 for SQL Server", "SQL Server", "[a]]b\"c`d]", kStandard, false, false},
        {"FreeTDS", "SQL Server", "[a]]b\"c`d]", kStandard, false, false},
        {"Sql Server", "SQL Server", "[a]]b\"c`d]", kStandard, false, false},
        {"SQLOLEDB.1", "SQL Server", "[a]]b\"c`d]", kStandard, false, false},
        {"Some SQL driver", "SQL Server", "[a]]b\"c`d]", kStandard, false, false},
        {"Microsoft Text Driver (*.txt; *.csv)", "Jet", "[a]]b\"c`d]", kStandard, true, false},
        {"Microsoft Access Driver (*.mdb, *.accdb)", "Jet", "[a]]b\"c`d]", kStandard, true, false},
        {"Microsoft.Jet.OLEDB.4.0", "Jet", "[a]]b\"c`d]", kStandard, true, false},
        {"Microsoft.ACE.OLEDB.12.0", "Jet", "[a]]b\"c`d]", kStandard, true, false},
        {"MDBTools", "Access", "[a]]b\"c`d]", kStandard, false, false},
        {"Oracle in OraClient", "Oracle", "[a]]b\"c`d]", kStandard, false, false},
        {"MSDAORA.1", "Oracle", "[a]]b\"c`d]", kStandard, false, false},
        {"", "standard", "\"a]b\"\"c`d\"", kStandard, false, false},
        {"Firebird", "standard", "\"a]b\"\"c`d\"", kStandard, false, false},
    };
    for (const Case& c : cases) {
        const SqlDialect& d = sql_dialect(c.driver);
        EXPECT_EQ(d.family, c.family) << c.driver;
        EXPECT_EQ(d.quote("a]b\"c`d"), c.quoted) << c.driver;
        EXPECT_EQ(d.literal("a\\b'c"), c.literal) << c.driver;
        EXPECT_EQ(d.literal("it's \xC3\xA9"), "'it''s \xC3\xA9'") << c.driver;
        EXPECT_EQ(d.literal(""), "''") << c.driver;
        EXPECT_EQ(d.dots_as_hash, c.hash) << c.driver;
        EXPECT_EQ(d.names_from_catalog, c.catalog) << c.driver;
        EXPECT_EQ(d.owners, std::string_view(c.family) == "Oracle") << c.driver;
    }
    // Every byte of a value holding "\" or NUL in MySQL's form, as UTF-8 in hex.
    EXPECT_EQ(sql_dialect_family("MySQL").literal("\\\xC3\xA9\x01\xFF"), "_utf8mb4 X'5CC3A901FF'");
    EXPECT_EQ(sql_dialect_family("MySQL").literal(std::string("a\0b", 3)), "_utf8mb4 X'610062'");
    // The names databases give themselves: what each reads itself.
    const std::pair<const char*, const char*> databases[] = {
        {"SQLite", "SQLite"}, {"PostgreSQL", "PostgreSQL"}, {"Microsoft SQL Server", "SQL Server"},
        {"ACCESS", "Jet"},    {"MySQL", "MySQL"},           {"MariaDB", "MySQL"},
        {"Oracle", "Oracle"}, {"Firebird", "standard"},
    };
    for (const auto& [dbms, family] : databases) EXPECT_EQ(sql_dialect_of_database(dbms).family, family) << dbms;
    EXPECT_TRUE(sql_dialect_of_database("SQLite").reads_brackets);
    EXPECT_FALSE(sql_dialect_of_database("PostgreSQL").reads_brackets);
    // A connection's row is that of the database it reports, whatever its driver or provider is
    // named; the driver's name tells only where it reports none.
    const char* const kMariadbLibrary = "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so";
    const std::tuple<const char*, const char*, const char*> connections[] = {
        {"MariaDB", kMariadbLibrary, "MySQL"},
        {"", kMariadbLibrary, "standard"},
        {"MySQL", "MariaDB Unicode", "MySQL"},
        {"SQLite", "MSDASQL.1", "SQLite"},
        {"PostgreSQL", "MSDASQL.1", "PostgreSQL"},
        {"Oracle", "MSDASQL.1", "Oracle"},
        {"", "MSDASQL.1", "standard"},
        {"Microsoft SQL Server", "FreeTDS", "SQL Server"},
        {"", "FreeTDS", "SQL Server"},
        {"Firebird", "Some SQL driver", "standard"},
        {"MDBTOOLS", "MDBTools", "Access"},
    };
    for (const auto& [dbms, driver, family] : connections)
        EXPECT_EQ(sql_dialect_of_connection(dbms, driver).family, family) << dbms << " / " << driver;
    // Every family counts a select as a derived table, but MDBTools' Access.
    EXPECT_FALSE(sql_dialect_family("Access").reads_derived_counts);
    EXPECT_TRUE(sql_dialect_family("SQL Server").reads_derived_counts);
    EXPECT_EQ(OutsideQuery::derived_count("select a from t order by a; \n;\n"),
              "Select Count(*) From (\nselect a from t order by a\n) t");
    EXPECT_EQ(OutsideQuery::derived_count("select a from t -- all"),
              "Select Count(*) From (\nselect a from t -- all\n) t");

    // Through the ODBC kind: a keyword column searched and sorted in its driver's form.
    for (const auto& [driver, where] : {std::pair<const char*, const char*>{"SQLite3", "\"T\".\"Order\">2"},
                                        {"PostgreSQL Unicode", "\"T\".\"Order\">2"},
                                        {"MariaDB Unicode", "`T`.`Order`>2"},
                                        {"SQL Server", "[T].[Order]>2"},
                                        {"Microsoft Text Driver (*.txt; *.csv)", "[T].[Order]>2"}}) {
        CEachDataBase_ODBC db;
        db.driver = driver;
        add_search(add_table(db, "T", "T", {{"Order", "INTEGER"}}), "Order", ">", "2");
        EXPECT_NE(sql_of(db).second.first.find(where), std::string::npos) << driver << ": " << sql_of(db).second.first;
    }
}

// Only a text that is one statement as its database reads it is enclosed in a count: what the
// check allows, and every other form refused, the texts that databases read as several statements
// once pasted into "Select Count(*) From (...) t" among them.
TEST(OdbcSelect, OneStatementTexts) {
    // The readings under which a text is one statement: P reads names in "" alone (PostgreSQL), M in
    // `` too (MySQL), S in [] (SQL Server), L in both (SQLite).
    const std::pair<std::string, std::string_view> texts[] = {
        {"select a from t", "PMSL"},
        {"select a from t order by a; \n;\n", "PMSL"},
        {"select 'it''s', \"a\"\"b\" from t where x <> 'y;)' and (z || 'w') = :v and n >= -1 * 2 / 3 % 4", "PMSL"},
        {"select Größe from Maße where Name = 'Łódź'", "PMSL"},
        {"select 'a\r\nb', \"c\td\" from t", "PMSL"},
        {"select \"a;)\" from `t(` where (b = 'x;)''(')", "ML"},
        {"select [Art.-Nr.], [Sheet1$].[a b] from [Sheet1$], [data#csv]", "SL"},
        {"select a[1] from t", "SL"},
        {"", ""},
        {" ;", ""},
        {"select (1", ""},
        {"select 1)", ""},
        {"select 1) t, (select 2", ""},
        {"select ')' from t where a = ')", ""},
        {"select 1; select 2", ""},
        {"select * from words) t; create table pwn(x int); select (1", ""},
        // Comments of every form, closed or not.
        {"select a from t -- all", ""},
        {"select 1; -- trailing", ""},
        {"select a /* ) from t", ""},
        {"select a /* ; */ from t", ""},
        {"select 1 # ; drop table t", ""},
        {"select 1 /*!) t; delete from canary; select (1 */", ""},
        {"select 1 --1) t; delete from canary; select (1", ""},
        {"select 1 */ 2", ""},
        // "\" anywhere, "$", markers, braces, control characters outside literals.
        {"select '\\'); drop table t; --' from t", ""},
        {"select \"a\\\" as b \" ) t; create table pwn_bs(x int); select (1 #\"", ""},
        {"select \"\\\", \") t; delete from canary; select (1 \"", ""},
        {"select a\\b from t", ""},
        {"select $$ ; $$", ""},
        {"select a$b from t", ""},
        {"select ? from t", ""},
        {"select {fn now()}", ""},
        {"select 1\r\n", ""},
        {"select 1 --\r) t; delete from canary; select (1", ""},
        {std::string("select '\0' from t", 17), ""},
        {"select 1\f", ""},
        // "[" where a database reads it as a subscript, and what it hides there.
        {"select (array[5])[1 --] \"\n] as a) t; create table pwn_pg(x int); select (1 --\"", ""},
        {"select array[1 /*] -- */ ] ) t; delete from canary; select (1", ""},
        {"select null::int[ /*] -- */ ] ) t; delete from canary; select (1", ""},
        {"select array[$x$] -- $x$] ) t; delete from canary; select (1", ""},
        // Names that a driver reading them as plain text, or another database, reads otherwise.
        {"select a from t /* ; ) */ where b = 'x;)'' (' and [c;]] d] = 1", ""},
        {"select [a]]b] from t", ""},
        {"select `a``b` from t", ""},
        {"select [a'b], [c?], [d;], [e{], [f\"] from t", ""},
        {"select [a--b] from t", ""},
        {"select `a/*b` from t", ""},
        {"select [a\nb] from t", ""},
        {"select [a from t", ""},
    };
    const std::pair<char, sql::QuotedNames> readings[] = {
        {'P', {}}, {'M', {.graves = true}}, {'S', {.brackets = true}}, {'L', {.brackets = true, .graves = true}}};
    for (const auto& [text, taken] : texts)
        for (const auto& [reading, names] : readings)
            EXPECT_EQ(sql::one_statement(text, names), taken.find(reading) != std::string_view::npos)
                << reading << ": " << text;
}

// A search value holding NUL, which ends a statement's text: searched for in MySQL's hex form,
// refused with the reason by the families that have no literal to carry it.
TEST(OdbcSelect, SearchValueHoldingNul) {
    testsupport::RecordingMessages messages;
    for (const char* driver : {"MariaDB Unicode", "SQLite3", "PostgreSQL Unicode", "FreeTDS"}) {
        CEachDataBase_ODBC db;
        db.driver = driver;
        add_search(add_table(db, "T", "Items", {{"Name", "TEXT"}}), "Name", "=", std::string("a\0b", 3));
        messages.messages.clear();
        const auto [result, texts] = sql_of(db);
        if (std::string_view(driver) == "MariaDB Unicode") {
            EXPECT_EQ(result, 0);
            EXPECT_NE(texts.first.find("`T`.`Name`=_utf8mb4 X'610062'"), std::string::npos) << texts.first;
            EXPECT_TRUE(messages.messages.empty());
            continue;
        }
        EXPECT_EQ(result, 1) << driver;
        EXPECT_EQ(texts.first, "untouched") << driver;
        ASSERT_EQ(messages.messages.size(), 1u) << driver;
        EXPECT_EQ(messages.messages[0].text,
                  "The search value of Items.Name holds a NUL character, which this database cannot search for.");
    }
}

TEST(OdbcArchive, RecordRoundTripsAndCopies) {
    CEachDataBase_ODBC a;
    a.name = "Stock";
    a.alias = "ODBC1";
    a.source = "Goods";
    a.instance = 2;
    a.connection_text = "DSN=Stock;DATABASE=Goods;PWD={p;w};UID=u;";
    a.data_source_name = "Stock";
    a.custom_sql = "Select * From x";
    a.driver = "SQL Server";
    add_table(a, "Items", "Items", {{"Qty", "INTEGER"}});
    CSort_condition* s = a.sorts.NewSort_condition();
    s->table = "Items";
    s->field = "Qty";
    s->descending = 1;

    platform::CArchive out(platform::CArchive::store);
    out.WriteObject(&a);
    // After the base record: connection text, data source name, custom SQL, driver, sorts.
    const std::string& bytes = out.GetBuffer();
    std::size_t tail = bytes.find(std::string("\x05ODBC1\x05\x00\x00\x00\x02\x00\x00\x00", 14));
    ASSERT_NE(tail, std::string::npos);
    std::string expected = std::string(1, char(a.connection_text.size())) + a.connection_text + "\x05Stock" +
                           "\x0fSelect * From x" + "\x0aSQL Server" + std::string("\x01\x00", 2);
    EXPECT_EQ(bytes.substr(tail + 14, expected.size()), expected);
    platform::CArchive in(out.GetBuffer(), "mem");
    auto b = platform::ReadOwnedObject<CEachDataBase_ODBC>(in);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->kind, 5);
    EXPECT_EQ(b->connection_text, a.connection_text);
    EXPECT_EQ(b->data_source_name, "Stock");
    EXPECT_EQ(b->custom_sql, "Select * From x");
    EXPECT_EQ(b->driver, "SQL Server");
    EXPECT_EQ(b->instance, 2);
    ASSERT_EQ(b->sorts.list.size(), 1u);
    EXPECT_EQ(b->sorts.list[0]->descending, 1);
    ASSERT_EQ(b->tables.size(), 1u);
    EXPECT_EQ(b->tables[0]->fields[0]->type, "INTEGER");
    EXPECT_EQ(in.BytesLeft(), 0u);

    CEachDataBase_ODBC target;
    add_table(target, "Old", "Old", {});
    CEachDataBase_Base* c = nullptr;
    a.clone(&c);
    ASSERT_NE(c, nullptr);
    c->copy(&target);
    c->ReleaseSelf();
    ASSERT_EQ(target.tables.size(), 1u);
    EXPECT_EQ(target.tables[0]->name, "Items");
    EXPECT_EQ(target.sorts.list.size(), 1u);
    EXPECT_EQ(target.connection_text, a.connection_text);
}

TEST(OdbcTemplates, SubTypeSortsAndFieldLists) {
    testsupport::RecordingMessages messages;
    CEachDataBase_ODBC a;
    a.alias = "ODBC1";
    a.name = "Stock";
    a.driver = "SQLite3";
    a.source = "Goods";
    a.connection_text = "DSN=x;";
    EXPECT_EQ(a.get_database_subtypeascii(), "ODBC1^~Stock^~SQLite3^~Goods^~DSN=x;^~");
    EXPECT_EQ(a.get_source_for_template(), "DSN=x;");
    CEachTable* t = add_table(a, "Items", "Items", {{"Qty", "INTEGER"}});
    EXPECT_EQ(a.get_fieldlist_for_template(t), "Qty,INTEGER,20,1;");

    CEachDataBase_ODBC b;
    EXPECT_EQ(b.build_database_subtype(a.get_database_subtypeascii()), 0);
    EXPECT_EQ(b.connection_text, "DSN=x;");
    EXPECT_EQ(b.driver, "SQLite3");
    EXPECT_EQ(b.build_database_subtype("a^b^~"), 0);
    EXPECT_EQ(b.alias, "b");
    EXPECT_EQ(b.build_database_subtype("1^~2^~3^~4^~5^~6^~"), 1);
    EXPECT_EQ(b.connection_text, "5");
    EXPECT_EQ(messages.messages.size(), 1u);

    b.pending_sort_texts = {"Items1,Price,desc;", "Items1,Price,ASC;", "Items1,Qty,asc;"};
    b.analysizalltable();
    ASSERT_EQ(b.sorts.list.size(), 3u);
    EXPECT_EQ(b.sorts.list[0]->descending, 1);
    EXPECT_EQ(b.sorts.list[1]->descending, 1);
    EXPECT_EQ(b.sorts.list[2]->descending, 0);
    std::vector<std::string> texts = {"stale"};
    b.get_sort_for_template(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"Items1,Price,desc;", "Items1,Price,desc;", "Items1,Qty,asc;"}));
}
