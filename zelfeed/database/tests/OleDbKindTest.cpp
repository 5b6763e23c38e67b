/*
 * Checks that the OLE DB kinds (Access, Excel, SQL Server, Oracle and the generic one) build the
 * right SQL, survive archive and template round trips, and read live sources through ODBC. The
 * first tests work on objects filled by hand: add_table puts tables in memory and select_of turns
 * them into a statement, so no connection is opened. The Live tests call use_outside_databases
 * first, then go from connection text to tables, fields and rows, and two of them on to the local
 * cache. That path has an order: connection text, tables, open, build_data, then first and next
 * over the records.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/CEachDataBase_SqlServer.h"
#include "zelfeed/database/CEachDataBase_access.h"
#include "zelfeed/database/CEachDataBase_excel.h"
#include "zelfeed/database/CEachDataBase_oracle.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

using namespace zelfeed;

namespace {

// Builds the table without a connection, every field a TEXT of size 64. The returned pointer is
// borrowed: db.tables owns the table through a unique_ptr, so it stays valid when later tables
// make the vector grow.
CEachTable* add_table(CEachDataBase_Base& db, const std::string& source, const std::string& name,
                      const std::vector<std::string>& fields, const std::string& schema = {}) {
    auto t = std::make_unique<CEachTable>();
    t->name = name;
    t->info = TableInfo{source, "TABLE", schema};
    for (const auto& n : fields) {
        auto f = std::make_unique<CEachField>();
        f->name = f->second_name = n;
        f->type = "TEXT";
        f->size = "64";
        t->fields.push_back(std::move(f));
    }
    db.tables.push_back(std::move(t));
    return db.tables.back().get();
}

// A failure comes back as its code in digits, so a test can compare a refused select with
// std::to_string(kJoinsIncomplete) just as it compares a good one with its SQL.
std::string select_of(CEachDataBase_OLEDB& db) {
    std::string select, count;
    int r = db.setup_sql(&select, &count);
    return r ? std::to_string(r) : select;
}

const std::string kExcelText =
    "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" ZM_TEST_DATA "/stock.xls;Extended Properties=Excel 8.0";

} // namespace

TEST(OleDbKinds, ProvidersKindsAndArchiveRecords) {
    struct Case {
        CEachDataBase_OLEDB* db;
        int kind;
        const char* provider;
        const char* cls;
    } cases[] = {
        {new CEachDataBase_access, 0, "Access", "CEachDataBase_access"},
        {new CEachDataBase_excel, 1, "Excel", "CEachDataBase_excel"},
        {new CEachDataBase_SqlServer, 2, "Sql Server", "CEachDataBase_SqlServer"},
        {new CEachDataBase_oracle, 3, "OraOLEDB.Oracle", "CEachDataBase_oracle"},
        {new CEachDataBase_OLEDB, 4, "", "CEachDataBase_OLEDB"},
    };
    for (auto& c : cases) {
        std::unique_ptr<CEachDataBase_OLEDB> db(c.db);
        EXPECT_EQ(db->kind, c.kind);
        EXPECT_EQ(db->provider, c.provider);
        EXPECT_TRUE(db->IsKindOf(RUNTIME_CLASS(CEachDataBase_OLEDB)));
        db->alias = "A";
        db->name = "N";
        db->source = "S";
        db->custom_sql = "Select * From [x]";
        db->connection_text = "Provider=SQLOLEDB.1;Password=\"a;b\";User ID=sa;Initial Catalog=C;Data Source=D";
        db->provider = "stored provider";
        add_table(*db, "T", "T", {"a"});
        db->sorts.NewSort_condition()->table = "T";

        platform::CArchive out(platform::CArchive::store);
        out.WriteObject(db.get());
        EXPECT_NE(out.GetBuffer().find(c.cls), std::string::npos);
        // After the base record (ending with kind and instance): connection text, provider, custom SQL.
        std::string tail = std::string(1, char(c.kind)) + std::string(7, '\0') + char(db->connection_text.size()) +
                           db->connection_text + "\x0fstored provider" + "\x11Select * From [x]";
        // The tail is built byte by byte: the kind's low byte, seven zeros for the rest of it and
        // a zero instance, then each text after a one-byte length. The connection text has 77
        // bytes, "stored provider" 15 (0x0f) and the custom SQL 17 (0x11). A change in the order
        // or width of these fields fails here.
        EXPECT_NE(out.GetBuffer().find(tail), std::string::npos) << c.cls;
        platform::CArchive in(out.GetBuffer(), "mem");
        // The base class is asked for, but the class name in the record decides what is built, so
        // a derived kind comes back as itself.
        std::unique_ptr<platform::CObject> obj(in.ReadObject(RUNTIME_CLASS(CEachDataBase_OLEDB)));
        auto* back = dynamic_cast<CEachDataBase_OLEDB*>(obj.get());
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->GetRuntimeClass()->m_lpszClassName, c.cls);
        EXPECT_EQ(back->kind, c.kind);
        EXPECT_EQ(back->provider, "stored provider"); // read back over the constructor's
        EXPECT_EQ(back->connection_text, db->connection_text);
        EXPECT_EQ(back->custom_sql, db->custom_sql);
        EXPECT_EQ(back->sorts.list.size(), 1u);
        EXPECT_EQ(back->tables.size(), 1u);
        // A member that is written but not read would show up as remaining bytes.
        EXPECT_EQ(in.BytesLeft(), 0u);

        CEachDataBase_Base* copy = nullptr;
        // clone hands over a new object through the out pointer, and the caller gives it back with
        // ReleaseSelf.
        back->clone(&copy);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->GetRuntimeClass()->m_lpszClassName, c.cls);
        EXPECT_EQ(static_cast<CEachDataBase_OLEDB*>(copy)->connection_text, db->connection_text);
        copy->ReleaseSelf();
    }
}

// The source is the Initial Catalog when the text has one, otherwise the Data Source: the first
// case gives Sales, not SRV. The database name is that value without its folder and last
// extension, so C:\db\a.b.fdb gives a.b, and the dot in the folder v1.2 does not cut
// /data/v1.2/book.xls, which gives book.
TEST(OleDbKinds, NamesFromConnectionTexts) {
    struct Case {
        const char* text;
        const char* source;
        const char* database;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Integrated Security=SSPI;Initial Catalog=Sales;Data Source=SRV", "Sales", "Sales"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;Data Source=C:\\data\\stock.mdb",
         "C:\\data\\stock.mdb", "stock"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/v1.2/book.xls;Extended Properties=Excel 8.0",
         "/data/v1.2/book.xls", "book"},
        {"Provider=MSDAORA;Password=p;User ID=u;Data Source=SERVER1;Persist Security Info=True", "SERVER1", "SERVER1"},
        {"Provider=X;Initial Catalog=C:\\db\\a.b.fdb", "C:\\db\\a.b.fdb", "a.b"},
    };
    for (const auto& c : cases) {
        CEachDataBase_OLEDB db;
        db.connection_text = c.text;
        db.get_setting_from_wizard({}, {});
        EXPECT_EQ(db.source, c.source) << c.text;
        std::string name;
        CEachDataBase_OLEDB::get_database_from_connStr(&name, c.text);
        EXPECT_EQ(name, c.database) << c.text;
    }
}

TEST(OleDbKinds, SelectFormsFollowTheProvider) {
    testsupport::RecordingMessages messages;
    CEachDataBase_oracle ora;
    add_table(ora, "EMP", "EMP", {"ENAME"}, "SCOTT");
    EXPECT_EQ(select_of(ora), "Select * From \"SCOTT\".\"EMP\" ");

    CEachDataBase_excel excel;
    add_table(excel, "Sheet1$", "Sheet1", {"Name"});
    EXPECT_EQ(select_of(excel), "Select * From [Sheet1$] ");
    CEachDataBase_oracle ora_sheet;
    add_table(ora_sheet, "Sheet1$", "Sheet1", {"Name"});
    EXPECT_EQ(select_of(ora_sheet), "Select * From [Sheet1$] "); // "$" keeps the brackets

    CEachDataBase_access text;
    add_table(text, "data.csv", "data", {"a"});
    // The dot of a file name becomes "#" within the brackets: data.csv is selected as [data#csv].
    EXPECT_EQ(select_of(text), "Select * From [data#csv] ");
    add_table(text, "more.csv", "more", {"a"});
    // Two tables without a join between them are refused instead of giving every pairing of their
    // rows; select_of then returns the code.
    EXPECT_EQ(select_of(text), std::to_string(kJoinsIncomplete));
    EXPECT_EQ(messages.messages.back().text, "Fail to connect to datadase: \\nConnection condition is not complete.");

    CEachDataBase_SqlServer sql;
    CEachTable* t = add_table(sql, "Items", "Items", {"Qty"});
    CSort_condition* s = sql.sorts.NewSort_condition();
    s->table = "Items";
    s->field = "Qty";
    CSearch_condition* c = t->searches.NewSearch_condition();
    c->field = "Qty";
    c->operate = "=";
    c->value = "x'y";
    // "end" marks the last of the table's own conditions; a join, when there is one, is still
    // added after it with And.
    c->connective = "end";
    // The quote in x'y is doubled so that it does not close the literal, and the blanks between
    // the clauses are part of the comparison.
    EXPECT_EQ(select_of(sql), "Select * From [Items]  Where [Items].[Qty]='x''y'   Order By  [Items].[Qty] ASC ");

    CEachDataBase_OLEDB custom;
    custom.custom_sql = "Select * From T Order By A";
    // count starts with a text so that the test sees it emptied: a custom select is handed on as
    // typed and gets no count statement.
    std::string select, count = "stale";
    custom.setup_sql(&select, &count);
    EXPECT_EQ(select, custom.custom_sql);
    EXPECT_EQ(count, "");

    CEachDataBase_OLEDB tmpl;
    // The third item decides the order: "desc;" and "ASC;" both load as descending (1), and the
    // "asc" with another item behind it loads as 0.
    tmpl.pending_sort_texts = {"Items1,Price,desc;", "Items1,Price,ASC;", "Items1,Price,asc,x;"};
    tmpl.analysizalltable();
    ASSERT_EQ(tmpl.sorts.list.size(), 3u);
    EXPECT_EQ(tmpl.sorts.list[0]->descending, 1);
    EXPECT_EQ(tmpl.sorts.list[1]->descending, 1);
    EXPECT_EQ(tmpl.sorts.list[2]->descending, 0);
    // The list is replaced, not added to: with "stale" kept there would be four texts.
    std::vector<std::string> texts = {"stale"};
    tmpl.get_sort_for_template(texts);
    EXPECT_EQ(texts.size(), 3u);
}

TEST(OleDbKinds, OracleNamesAreQuotedAndValuesKeptWhole) {
    testsupport::RecordingMessages messages;
    // Names as a label file may hold them (blanks, quotes, brackets) and a value with brackets,
    // through the Oracle kind and an ODBC data source of an Oracle driver.
    CEachDataBase_oracle ole;
    CEachDataBase_ODBC odbc;
    // For ODBC the dialect comes from the driver's name, so this source has to produce the same
    // SQL as the Oracle kind.
    odbc.driver = "Oracle in OraClient";
    for (CEachDataBase_Sql* db : {static_cast<CEachDataBase_Sql*>(&ole), static_cast<CEachDataBase_Sql*>(&odbc)}) {
        CEachTable* emp = add_table(*db, "Emp [Main]", "Emp", {"Last Name", "Say \"Hi\""}, "SCOTT");
        add_table(*db, "Dept", "Dept", {"No]"}, "SCOTT");
        CSearch_condition* c = emp->searches.NewSearch_condition();
        c->field = "Last Name";
        c->operate = "=";
        c->value = "[x] 'y' `z`";
        c->connective = "end";
        // Without a join the two tables would be refused. It names each table twice: left_table is
        // the name the conditions use, left_table_source the one that goes into the SQL, here Emp
        // and Emp [Main].
        CJoin_condition* j = db->joins.NewJoin_condition();
        j->left_table = "Emp";
        j->left_table_source = "Emp [Main]";
        j->left_field = "Say \"Hi\"";
        j->operate = "=";
        j->right_table = "Dept";
        j->right_table_source = "Dept";
        j->right_field = "No]";
        CSort_condition* s = db->sorts.NewSort_condition();
        s->table = "Emp";
        s->field = "Last Name";
        s->descending = 1;

        std::string select, count;
        ASSERT_EQ(db->setup_sql(&select, &count), 0);
        // Inside a name a double quote is doubled and brackets stay; inside a value only the
        // single quotes are doubled, so [x] 'y' `z` becomes '[x] ''y'' `z`'. The search comes
        // before the join.
        const std::string where = " Where \"Emp [Main]\".\"Last Name\"='[x] ''y'' `z`'   And "
                                  "\"Emp [Main]\".\"Say \"\"Hi\"\"\"=\"Dept\".\"No]\" ";
        EXPECT_EQ(select, "Select * From \"SCOTT\".\"Emp [Main]\",\"SCOTT\".\"Dept\" " + where +
                              " Order By  \"Emp [Main]\".\"Last Name\" DESC ");
        // The count has the same tables and conditions but no Order By, which would not change the
        // number.
        EXPECT_EQ(count, "Select Count(*) From \"SCOTT\".\"Emp [Main]\",\"SCOTT\".\"Dept\" " + where);
    }
    const OutsideQuery::Dialect oracle{.family = &sql_dialect_family("Oracle")};
    const CEachTable& emp = *ole.tables[0];
    EXPECT_EQ(OutsideQuery::table_select(emp.info, oracle), "Select * From \"SCOTT\".\"Emp [Main]\"");
    EXPECT_EQ(OutsideQuery::column_select(emp.info, emp.fields[1]->second_name, oracle),
              "Select \"Say \"\"Hi\"\"\" From \"SCOTT\".\"Emp [Main]\"");

    // SQL Server's forms keep names whole in brackets, and values as they stand.
    CEachDataBase_SqlServer sql;
    CEachTable* items = add_table(sql, "Items", "Items", {"Q`ty"});
    CSearch_condition* c = items->searches.NewSearch_condition();
    c->field = "Q`ty";
    c->operate = "=";
    c->value = "a`b";
    c->connective = "end";
    EXPECT_EQ(select_of(sql), "Select * From [Items]  Where [Items].[Q`ty]='a`b'  ");
    EXPECT_TRUE(messages.messages.empty());
}

TEST(OleDbKinds, TemplatesRoundTrip) {
    testsupport::RecordingMessages messages;
    CEachDataBase_excel a;
    a.alias = "Excel1";
    a.name = "stock";
    a.source = "/d/s.xls";
    a.connection_text = kExcelText;
    EXPECT_EQ(a.get_database_subtypeascii(), "Excel1^~stock^~Excel^~/d/s.xls^~" + kExcelText + "^~");
    CEachDataBase_excel b;
    b.set_message(0, "Excel");
    b.set_message(1, a.get_database_subtypeascii());
    b.set_message(2, "");
    b.set_message(3, a.get_source_for_template());
    EXPECT_EQ(b.kind, 1);
    EXPECT_EQ(b.connection_text, kExcelText);
    // The source ends as the connection text, not as the /d/s.xls that a holds.
    EXPECT_EQ(b.source, kExcelText);
    // A sixth part is one too many: the call returns 1 and leaves one message, yet the fifth part
    // has already been stored as the connection text.
    EXPECT_EQ(b.build_database_subtype("1^~2^~3^~4^~5^~6^~"), 1);
    EXPECT_EQ(b.connection_text, "5");
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(OleDbKindsLive, ExcelSheetsListedFilledAndCopied) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    CEachDataBase_excel probe;
    std::vector<TableInfo> infos;
    ASSERT_EQ(probe.enum_tables_in_database(kExcelText, &infos), 0);
    std::vector<std::string> names;
    for (const auto& i : infos) names.push_back(i.table_name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Prices$", "Stock$"}));

    CAllDataBase_SQLite set;
    auto* xls = static_cast<CEachDataBase_excel*>(set.NewEachDataBase_Base(1));
    ASSERT_NE(xls, nullptr);
    xls->alias = "Excel1";
    xls->connection_text = kExcelText;
    // Works from the connection text, so it has to come after that is set.
    xls->get_setting_from_wizard({}, {});
    ASSERT_EQ(xls->setup_connection(), 0) << xls->connection.last_error();
    CEachTable* stock = nullptr;
    ASSERT_EQ(xls->create_table(TableInfo{"Stock$", "TABLE", ""}, "Stock$", &stock), 0);
    ASSERT_EQ(stock->fields.size(), 3u);
    EXPECT_EQ(stock->fields[0]->name, "Code");
    EXPECT_EQ(stock->fields[0]->type, "TEXT");
    EXPECT_EQ(stock->fields[2]->type, "INTEGER"); // numbers are doubles, which cache as INTEGER
    xls->fetch_count = 3;
    ASSERT_EQ(xls->fetch_table_data(0, stock, nullptr), 0);
    EXPECT_EQ(xls->row_texts[0], "Code^~Name^~Qty^~");
    // An empty cell reads as null in the grid, while the cache below gives the same cell as an
    // empty text (A2=).
    EXPECT_EQ(xls->row_texts[2], "A2^~螺丝^~null^~");
    EXPECT_EQ(xls->row_texts[3], "B7^~Nut 'M6'^~3.5^~");
    xls->cut_connection();

    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0) << set.last_status();
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 3);
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    std::vector<std::string> seen;
    for (int r = 0; r < rows; ++r) {
        // The start value "<absent>" would show a field that was not delivered, which could not be
        // told from a null if it were empty.
        std::string code, qty = "<absent>";
        // The column's name in the cache is table, "_" and field, with "$" turned into "_": Stock$
        // and Code give Stock__Code.
        set.get_field_value(&code, "Stock__Code");
        set.get_field_value(&qty, "Stock__Qty");
        seen.push_back(code + "=" + qty);
        set.next(&counter, rows, columns);
    }
    std::sort(seen.begin(), seen.end());
    // B7 keeps 3.5 though its column is INTEGER, since a column type in SQLite is an affinity and
    // does not round a fraction.
    EXPECT_EQ(seen, (std::vector<std::string>{"A1=120", "A2=", "B7=3.5"}));
    set.close();
    EXPECT_TRUE(messages.dialogs.empty());
}

TEST(OleDbKindsLive, MissingDriversStopTheCacheFill) {
    zmtest::use_outside_databases();
    zmtest::ErrorDialogs messages;
    CAllDataBase_SQLite set;
    auto* ora = static_cast<CEachDataBase_oracle*>(set.NewEachDataBase_Base(3));
    ora->alias = "Oracle1";
    ora->connection_text = "Provider=MSDAORA;Password=secret;User ID=scott;Data Source=ORCL;Persist Security Info=True";
    // With no driver there is no connection to read columns from, so the table is put in by hand.
    add_table(*ora, "EMP", "EMP", {"ENAME"}, "SCOTT");
    EXPECT_EQ(ora->setup_connection(), 1);
    EXPECT_NE(ora->connection.last_error().find("Oracle"), std::string::npos);

    // Opening the set succeeds without the Oracle source, which is first needed by build_data.
    ASSERT_EQ(set.open(), 0);
    int rows = 0, columns = 0;
    EXPECT_EQ(set.build_data(&rows, &columns), 1);
    EXPECT_EQ(set.last_status(), kCacheFillFailed);
    ASSERT_FALSE(messages.places.empty());
    for (const auto& p : messages.places) EXPECT_EQ(p, "CErrorDlg Connect Database Failed!");
    // The dialog names what is missing, without the password.
    ASSERT_FALSE(messages.descriptions.empty());
    EXPECT_NE(messages.descriptions[0].find("No ODBC driver for Oracle is installed."), std::string::npos)
        << messages.descriptions[0];
    for (const auto& d : messages.descriptions) EXPECT_EQ(d.find("secret"), std::string::npos);
    for (const auto& m : messages.messages) EXPECT_EQ(m.text.find("secret"), std::string::npos);
}

TEST(OleDbKindsLive, OdbcSourceThroughTheGenericProvider) {
    zmtest::use_outside_databases();
    zmtest::make_sqlite_dsn("zm_generic",
                            {"CREATE TABLE t (a INTEGER, b VARCHAR(10))", "INSERT INTO t VALUES (1, 'x'), (2, 'y')"});
    CEachDataBase_OLEDB db;
    db.connection_text = "Provider=MSDASQL.1;Persist Security Info=False;Data Source=zm_generic";
    db.provider = "MSDASQL.1";
    std::vector<TableInfo> infos;
    ASSERT_EQ(db.enum_tables_in_database(db.connection_text, &infos), 0);
    ASSERT_EQ(infos.size(), 1u);
    ASSERT_EQ(db.setup_connection(), 0);
    CEachTable* t = nullptr;
    // get_column_data looks its table up among those of db, so the table has to be created first.
    ASSERT_EQ(db.create_table(infos[0], "t", &t), 0);
    std::vector<std::string> values;
    ASSERT_EQ(db.get_column_data("t", "b", values), 0);
    EXPECT_EQ(values, (std::vector<std::string>{"x", "y"}));
    db.cut_connection();
}
