#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

using namespace zelfeed;

namespace {

std::string value_or_none(const _variant_t& v) {
    std::string s = "<none>";
    if (!v.is_empty_or_null()) v.to_text(s);
    return s;
}

} // namespace

TEST(JetDataBase, CacheFileTablesAreCreatedOnceAndDropped) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    CCtrlDatasource jet;
    ASSERT_EQ(jet.create_mdb(), 0);
    ASSERT_EQ(jet.setup_connection("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + jet.mdb_path), 0);
    std::vector<std::unique_ptr<CEachField>> fields;
    for (auto [n, t] : {std::pair{"A", "TEXT"}, std::pair{"two words", "INTEGER"}}) {
        auto f = std::make_unique<CEachField>();
        f->name = f->second_name = n;
        f->type = t;
        f->size = "50";
        fields.push_back(std::move(f));
    }
    EXPECT_EQ(jet.create_table("T", fields), 0);
    EXPECT_EQ(jet.create_table("T", fields), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "The table already exists.");
    ASSERT_EQ(jet.setup_recordset("Select * From [T]"), 0);
    EXPECT_EQ(jet.recordset->GetField(1).Name, "two words");
    jet.cut_recordset();
    EXPECT_EQ(jet.delete_table("T"), 0);
    EXPECT_EQ(jet.delete_table("T"), 0);
    EXPECT_EQ(messages.messages.back().text, "Table to be deleted does not exist.");
    EXPECT_TRUE(messages.dialogs.empty());
    jet.cut_connection();
    jet.delete_mdb(jet.mdb_path);
}

TEST(JetDataBase, OdbcAndTextFileDatabasesJoinedInTheJetCache) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    zmtest::make_sqlite_dsn("zm_jet", {"CREATE TABLE items (order_id INTEGER, name VARCHAR(20))",
                                       "INSERT INTO items VALUES (1, 'bolt'), (2, 'nut'), (2, 'washer'), (3, 'pin')"});
    testsupport::TempDir dir;
    testsupport::write_file(dir / "cust.csv", "id,city\n1,Oslo\n2,Rome\n");

    CAllDataBase set;
    auto* odbc = static_cast<CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    ASSERT_NE(odbc, nullptr);
    odbc->alias = "ODBC1";
    odbc->driver = "SQLite3";
    odbc->connection_text = "DSN=zm_jet;";
    ASSERT_EQ(odbc->setup_connection(), 0);
    CEachTable* items = nullptr;
    odbc->create_table(TableInfo{"items", "TABLE", ""}, "items", &items);
    odbc->cut_connection();
    auto* file = static_cast<CEachDataBase_File*>(set.NewEachDataBase_Base(6));
    file->alias = "Cities";
    file->source = (dir / "cust.csv").string();
    file->delimiter = ",";
    file->first_row_names = 1;
    CEachTable* cities = nullptr;
    file->create_table(TableInfo{"cust.csv", "TABLE", ""}, "cust", &cities);
    CJoin_condition* j = set.join_list.NewJoin_condition();
    j->left_table = "ODBC1.items";
    j->left_field = "order_id";
    j->operate = "=";
    j->right_table = "Cities.cust";
    j->right_field = "id";

    ASSERT_EQ(set.open(), 0);
    EXPECT_TRUE(std::filesystem::exists(set.jet.mdb_path));
    int rows = 0, columns = 0;
    ASSERT_EQ(set.build_data(&rows, &columns), 0);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 4);
    std::vector<std::string> seen;
    for (unsigned counter = 1; counter <= static_cast<unsigned>(rows); ++counter) {
        set.get_record(&counter, rows, columns);
        _variant_t name, city;
        set.get_field_value(&name, _variant_t("items_name"));
        set.get_field_value(&city, _variant_t("cust_city"));
        seen.push_back(value_or_none(name) + "/" + value_or_none(city));
        set.next(&counter, rows, columns);
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"bolt/Oslo", "nut/Rome", "washer/Rome"}));
    set.cut_recordset();

    ASSERT_EQ(set.FetchData(1), 0);
    EXPECT_EQ(set.row_texts[0], "items_order_id^~items_name^~cust_id^~cust_city^~");
    EXPECT_EQ(set.row_texts.size(), 4u);
    std::string cell;
    EXPECT_EQ(set.get_data(cell, 2, 0), 0);
    EXPECT_EQ(cell, "2");

    // clear closes the open joined result before the cache connection.
    ASSERT_EQ(set.setup_recordset("Select * From [ODBC1]"), 0);
    set.clear();
    EXPECT_EQ(set.GetRecordsetPtr()->State(), AdoRecordset::adStateClosed);
    EXPECT_EQ(set.jet.connection->State(), AdoConnection::adStateClosed);

    std::string jet_file = set.jet.mdb_path;
    set.close();
    EXPECT_FALSE(std::filesystem::exists(jet_file));
    EXPECT_TRUE(messages.dialogs.empty()) << messages.dialogs.front();
}

TEST(JetDataBase, JoinsAcrossOneDatabaseAndIncompleteJoinsAreRefused) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    CAllDataBase set;
    set.NewEachDataBase_Base(6)->alias = "A";
    set.NewEachDataBase_Base(6)->alias = "B";
    std::string select, count;
    EXPECT_EQ(set.setup_sql(&select, &count), kJoinsIncomplete);
    const std::string where = "\nJoins between databases are made in Database Setup, under \"Multi-Database Joins\".";
    EXPECT_EQ(messages.messages.back().text,
              "Fail to connect to datadase: \\nConnection condition is not complete.\nTables joined to no other "
              "database: A, B." +
                  where);
    CJoin_condition* j = set.join_list.NewJoin_condition();
    j->left_table = "A.t";
    j->left_field = "x";
    j->operate = "=";
    j->right_table = "A.u";
    j->right_field = "y";
    EXPECT_EQ(set.setup_sql(&select, &count), kJoinsIncomplete); // B is joined by nothing
    EXPECT_EQ(messages.messages.back().text,
              "Fail to connect to datadase: \\nConnection condition is not complete.\nTables joined to no other "
              "database: B." +
                  where);
    j->right_table = "B.u";
    EXPECT_EQ(set.setup_sql(&select, &count), 0);
    EXPECT_EQ(select, "Select * From [A],[B] Where [A].`t_x`=[B].`u_y`");
    j->right_table = "A.u";
    CJoin_condition* k = set.join_list.NewJoin_condition();
    k->left_table = "B.v";
    k->left_field = "x";
    k->operate = "=";
    k->right_table = "A.t";
    k->right_field = "z";
    EXPECT_EQ(set.setup_sql(&select, &count), kJoinInOneDatabase);
    EXPECT_EQ(messages.messages.back().text, "Fail to add  connecting conditions in the same database");
}

TEST(JetDataBase, RecordIsTheCachePathsThenDatabasesAndJoins) {
    zmtest::use_outside_databases();
    CAllDataBase a;
    a.jet.mdb_path = "/w/temp.mdb";
    a.jet.ldb_path = "/w/temp.ldb";
    auto* o = static_cast<CEachDataBase_ODBC*>(a.NewEachDataBase_Base(5));
    o->alias = "ODBC1";
    o->connection_text = "DSN=x;";
    a.NewEachDataBase_Base(1)->alias = "Excel1";
    a.join_list.NewJoin_condition()->left_table = "ODBC1.t";
    platform::CArchive out(platform::CArchive::store);
    a.Serialize(out);
    EXPECT_EQ(out.GetBuffer().substr(0, 26), std::string("\x0b/w/temp.mdb\x0b/w/temp.ldb\x02\x00", 26));
    platform::CArchive in(out.GetBuffer(), "mem");
    CAllDataBase b;
    b.Serialize(in);
    EXPECT_NE(b.jet.mdb_path, "/w/temp.mdb"); // the stored path is not used
    ASSERT_EQ(b.database_list.size(), 2u);
    EXPECT_EQ(b.database_list[0]->kind, 5);
    EXPECT_EQ(static_cast<CEachDataBase_ODBC*>(b.database_list[0].get())->connection_text, "DSN=x;");
    EXPECT_EQ(b.database_list[1]->kind, 1);
    EXPECT_EQ(b.join_list.list.size(), 1u);
    EXPECT_EQ(in.BytesLeft(), 0u);

    CAllDataBase c;
    c.NewEachDataBase_Base(6);
    a.copy(&c);
    ASSERT_EQ(c.database_list.size(), 2u);
    EXPECT_EQ(c.database_list[1]->alias, "Excel1");
    EXPECT_EQ(c.database_list[0]->kind, 5);
}

TEST(JetDataBase, KindsCopyIntoTheJetFileThroughTheBase) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    zmtest::make_sqlite_dsn("zm_jet_base",
                            {"CREATE TABLE t (a INTEGER, b VARCHAR(5))", "INSERT INTO t VALUES (1, 'x'), (2, NULL)"});
    CAllDataBase set;
    auto* db = static_cast<CEachDataBase_OLEDB*>(set.NewEachDataBase_Base(4));
    ASSERT_NE(db, nullptr);
    db->alias = "OleDB1";
    db->provider = "MSDASQL.1";
    db->connection_text = "Provider=MSDASQL.1;Data Source=zm_jet_base";
    ASSERT_EQ(db->setup_connection(), 0);
    CEachTable* t = nullptr;
    ASSERT_EQ(db->create_table(TableInfo{"t", "TABLE", ""}, "t", &t), 0);
    ASSERT_EQ(set.open(), 0);
    ASSERT_EQ(set.create_table("OleDB1"), 0);

    CEachDataBase_Base* base = db;
    EXPECT_EQ(base->put_data_to_local_database(set.jet, base->source), 0);
    CEachDataBase_Base plain;
    EXPECT_EQ(plain.put_data_to_local_database(set.jet, ""), 0); // nothing to copy

    ASSERT_EQ(set.setup_recordset("Select * From [OleDB1] Order By t_a"), 0);
    std::vector<std::string> seen;
    while (!set.GetRecordsetPtr()->EndOfFile()) {
        seen.push_back(value_or_none(set.GetRecordsetPtr()->GetCollect(0L)) + "/" +
                       value_or_none(set.GetRecordsetPtr()->GetCollect(1L)));
        set.GetRecordsetPtr()->MoveNext();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1/x", "2/<none>"}));
    db->cut_connection();
    set.close();
    EXPECT_TRUE(messages.dialogs.empty()) << messages.dialogs.front();
}

TEST(JetDataBase, TextFileCopiesItsKeptLinesIntoTheJetFile) {
    zmtest::use_outside_databases();
    testsupport::RecordingMessages messages;
    testsupport::TempDir dir;
    testsupport::write_file(dir / "parts.txt", "code;qty\nA1;5\nB2;\nC3;7;extra\n");
    CAllDataBase set;
    auto* file = static_cast<CEachDataBase_File*>(set.NewEachDataBase_Base(6));
    file->alias = "Parts";
    file->source = (dir / "parts.txt").string();
    file->delimiter = ";";
    file->first_row_names = 1;
    CEachTable* t = nullptr;
    file->create_table(TableInfo{"parts.txt", "TABLE", ""}, "parts", &t);
    ASSERT_NE(t, nullptr);
    CSearch_condition* c = t->searches.NewSearch_condition();
    c->field = "code";
    c->operate = "<>";
    c->value = "A1";
    c->connective = "end";
    ASSERT_EQ(set.open(), 0);
    ASSERT_EQ(set.create_table("Parts"), 0);

    CEachDataBase_Base* base = file;
    EXPECT_EQ(base->put_data_to_local_database(set.jet, base->source), 0);
    ASSERT_EQ(set.setup_recordset("Select * From [Parts] Order By parts_code"), 0);
    std::vector<std::string> seen;
    for (AdoRecordset* rs = set.GetRecordsetPtr(); !rs->EndOfFile(); rs->MoveNext())
        seen.push_back(value_or_none(rs->GetCollect(0L)) + "/" + value_or_none(rs->GetCollect(1L)));
    EXPECT_EQ(seen, (std::vector<std::string>{"B2/<none>", "C3/7"}));
    set.cut_recordset();

    // A cache table that is missing is a failed copy, not a success.
    set.jet.delete_table("Parts");
    EXPECT_NE(base->put_data_to_local_database(set.jet, base->source), 0);
    set.close();
}

TEST(JetDataBase, UniqueNamesWithLongTrailingNumbersDoNotThrow) {
    CAllDataBase set;
    CEachDataBase_Base* db = set.NewEachDataBase_Base(6);
    ASSERT_TRUE(db);
    db->alias = "T123456789012345678901234";
    std::string out;
    EXPECT_NO_THROW(set.modify_database_name(db->alias, out));
    EXPECT_NE(out, db->alias);
    EXPECT_NO_THROW(set.modify_database_name("Other7", out));
    EXPECT_EQ(out, "Other7");
}

TEST(JetDataBase, SetWithANullDatabaseLoadsWithoutIt) {
    const std::string bytes = testsupport::read_file(ZM_TEST_DATA "/null_database_set.bin");
    platform::CArchive in(bytes, "label.sav");
    CAllDataBase set;
    set.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(set.GetEachDatabaseCount(), 0);
    std::string select, count;
    EXPECT_EQ(set.setup_sql(&select, &count), 0);
    std::vector<std::string> columns;
    EXPECT_EQ(set._setup_column_name_array(columns), 0);
    EXPECT_EQ(set.put_database_to_local_database(), 0x30015);
}
