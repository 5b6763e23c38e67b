// Every archive record of the database classes against golden bytes: a set holding one database of
// every kind (and a bare base database), with tables, fields, searches, joins and sorts, all
// members set to distinct values.
#include <gtest/gtest.h>

#include <string>

#include "platform/archive/Archive.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_OLEDB.h"

using namespace zelfeed;

namespace {

std::string golden(const char* name) { return testsupport::read_file(std::string(ZM_TEST_DATA "/") + name); }

// Names are built from `tag`, so a value stored in the wrong place shows in the bytes: for K0 the
// second table is K0_T2, its first field K0_T2_F1, and that field's second name "K0_T2_F1 col".
void fill_base(CEachDataBase_Base& db, const std::string& tag) {
    db.source = tag + " source";
    db.name = tag + " name";
    db.alias = tag;
    db.table_types = {"TABLE", tag};
    for (int t = 1; t <= 2; ++t) {
        auto* table = new CEachTable;
        table->name = tag + "_T" + std::to_string(t);
        table->info = TableInfo{tag + "_src" + std::to_string(t), "TABLE", "dbo"};
        for (int f = 1; f <= 2; ++f) {
            auto* field = new CEachField;
            field->name = table->name + "_F" + std::to_string(f);
            field->second_name = field->name + " col";
            // Field 1 is an INTEGER of size "10", field 2 a TEXT of size "20"; sizes are kept as
            // text.
            field->type = f == 1 ? "INTEGER" : "TEXT";
            field->size = std::to_string(10 * f);
            table->fields.emplace_back(field);
        }
        CSearch_condition* s = table->searches.NewSearch_condition();
        s->field = table->name + "_F1";
        s->operate = ">=";
        s->value = "7";
        s->connective = "end";
        db.tables.emplace_back(table);
    }
    // The join names the two tables made in the loop above and the first field of each, so these
    // texts must follow the same pattern as the names there.
    CJoin_condition* j = db.joins.NewJoin_condition();
    j->left_table = tag + "_T1";
    j->left_table_source = tag + "_src1";
    j->left_field = tag + "_T1_F1";
    j->operate = "=";
    j->right_table = tag + "_T2";
    j->right_table_source = tag + "_src2";
    j->right_field = tag + "_T2_F1";
}

// Only the first sort sets `descending`; the second keeps what NewSort_condition gives it.
void add_sorts(CSort_conditionArray& sorts, const std::string& tag) {
    CSort_condition* a = sorts.NewSort_condition();
    a->table = tag + "_T1";
    a->field = tag + "_T1_F2";
    a->descending = 1;
    CSort_condition* b = sorts.NewSort_condition();
    b->table = tag + "_T2";
    b->field = tag + "_T2_F1";
}

// One database of each kind 0-6 and a bare base database, then two cross-database joins.
template <class Set> void fill_set(Set& set) {
    for (int kind = 0; kind <= 6; ++kind) {
        CEachDataBase_Base* db = set.NewEachDataBase_Base(kind);
        // ASSERT_NE returns from this helper only, not from the test that called it: the caller
        // goes on with a set filled in part.
        ASSERT_NE(db, nullptr);
        const std::string tag = "K" + std::to_string(kind);
        fill_base(*db, tag);
        // The class of the object made, not its number, decides which further members are filled.
        if (auto* o = dynamic_cast<CEachDataBase_OLEDB*>(db)) {
            o->connection_text = "Provider=P" + tag + ";Data Source=" + tag;
            o->provider = "provider " + tag;
            // Only kind 4 gets a query here; it selects from K4_src1, the source fill_base gives
            // that database's first table.
            o->custom_sql = kind == 4 ? "Select * From [K4_src1]" : "";
            add_sorts(o->sorts, tag);
        } else if (auto* d = dynamic_cast<CEachDataBase_ODBC*>(db)) {
            d->connection_text = "DSN=" + tag + ";UID=u;";
            d->data_source_name = tag + " dsn";
            d->custom_sql = "Select a From b";
            d->driver = "SQLite3";
            add_sorts(d->sorts, tag);
        } else if (auto* f = dynamic_cast<CEachDataBase_File*>(db)) {
            f->delimiter = ";";
            f->first_row_names = 1;
        }
    }
    auto* base = new CEachDataBase_Base;
    fill_base(*base, "B");
    // This database is not made by NewEachDataBase_Base, so its kind and instance are set by hand,
    // to a kind outside the 0 to 6 of the loop.
    base->kind = 9;
    base->instance = 3;
    set.database_list.emplace_back(base);
    // A join across databases names its tables as alias and table: K5.K5_T1 is the first table of
    // the database whose alias is K5, K6.K6_T2 the second one of K6.
    for (const char* right : {"K5.K5_T1", "K6.K6_T2"}) {
        CJoin_condition* j = set.join_list.NewJoin_condition();
        j->left_table = "K0.K0_T1";
        j->left_field = "K0_T1_F1";
        j->operate = "<>";
        j->right_table = right;
        j->right_field = "x";
    }
}

// Takes the object by non-const reference because the same Serialize also reads; the archive's
// mode decides the direction.
std::string stored(platform::CObject& object) {
    platform::CArchive out(platform::CArchive::store);
    object.Serialize(out);
    return out.GetBuffer();
}

} // namespace

TEST(ArchiveRecords, DatabaseSetOfEveryKindMatchesItsGoldenBytes) {
    CAllDataBase_SQLite set;
    fill_set(set);
    set.local_cache.program_folder = "/prog";
    set.local_cache.cache_path = "/prog/sqlitedbtest.db3";
    // The golden bytes serve twice, as what storing must give and as the input read below, so
    // reading is tested even where storing goes wrong.
    const std::string bytes = golden("database_set.bin");
    EXPECT_EQ(stored(set), bytes);

    // Read back and written again, the same bytes: every field is read where it was written.
    platform::CArchive in(bytes, "label.sav");
    CAllDataBase_SQLite back;
    back.Serialize(in);
    // A reader that stops short of the record's end would leave bytes here.
    EXPECT_EQ(in.BytesLeft(), 0u);
    // Seven kinds and the bare base database make 8; the assertion also keeps the loop below from
    // indexing past the list.
    ASSERT_EQ(back.GetEachDatabaseCount(), 8);
    EXPECT_EQ(stored(back), bytes);
    // In list order: kinds 0 to 6 as fill_set made them, then the base database, so each index is
    // also the kind up to 6.
    const char* classes[] = {"CEachDataBase_access", "CEachDataBase_excel", "CEachDataBase_SqlServer",
                             "CEachDataBase_oracle", "CEachDataBase_OLEDB", "CEachDataBase_ODBC",
                             "CEachDataBase_File",   "CEachDataBase_Base"};
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(back.database_list[i]->GetRuntimeClass()->m_lpszClassName, classes[i]);
}

// The same databases and joins in a CAllDataBase, with the paths of its `jet` member set in place
// of a local cache.
TEST(ArchiveRecords, JetSetMatchesItsGoldenBytes) {
    CAllDataBase set;
    fill_set(set);
    set.jet.mdb_path = "/work/temp.mdb";
    set.jet.ldb_path = "/work/temp.ldb";
    const std::string bytes = golden("jet_database_set.bin");
    EXPECT_EQ(stored(set), bytes);

    platform::CArchive in(bytes, "label.sav");
    CAllDataBase back;
    back.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    back.jet.mdb_path = "/work/temp.mdb"; // the stored paths are read past
    back.jet.ldb_path = "/work/temp.ldb";
    EXPECT_EQ(stored(back), bytes);
}
