#include <gtest/gtest.h>

#include "platform/archive/Archive.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CAllDataBase.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/CEachDataBase_access.h"
#include "zelfeed/database/CEachDataBase_excel.h"

using namespace zelfeed;

namespace {

CEachDataBase_File* add_file_db(CAllDataBase_SQLite& set, const std::string& alias) {
    auto* db = static_cast<CEachDataBase_File*>(set.NewEachDataBase_Base(6));
    db->alias = alias;
    return db;
}

CEachTable* add_table(CEachDataBase_Base* db, const std::string& name, std::vector<std::string> fields) {
    auto* t = new CEachTable;
    t->name = name;
    t->info.table_name = name + "_src";
    for (auto& f : fields) {
        auto* fl = new CEachField;
        fl->name = fl->second_name = f;
        fl->type = "TEXT";
        fl->size = "64";
        t->fields.emplace_back(fl);
    }
    db->tables.emplace_back(t);
    return t;
}

CJoin_condition* join(CAllDataBase_SQLite& set, const std::string& left, const std::string& right) {
    CJoin_condition* j = set.join_list.NewJoin_condition();
    j->left_table = left;
    j->left_field = "ID";
    j->operate = "=";
    j->right_table = right;
    j->right_field = "ID";
    return j;
}

} // namespace

TEST(DatabaseSet, KindsAndInstanceNumbers) {
    CAllDataBase_SQLite set;
    CEachDataBase_Base* a = set.NewEachDataBase_Base(6);
    CEachDataBase_Base* b = set.NewEachDataBase_Base(6);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->kind, 6);
    EXPECT_EQ(a->name, "textfile");
    EXPECT_EQ(a->instance, 1);
    EXPECT_EQ(b->instance, 2);
    EXPECT_EQ(set.NewEachDataBase_Base(7), nullptr);
    EXPECT_EQ(set.NewEachDataBase_Base(-1), nullptr);
    // A delete does not renumber: the next database of the kind may repeat a number.
    set.DeleteEachDataBase_Base(a);
    EXPECT_EQ(set.NewEachDataBase_Base(6)->instance, 2);
    EXPECT_EQ(set.GetEachDatabaseCount(), 2);
}

TEST(DatabaseSet, UniqueNames) {
    CAllDataBase_SQLite set;
    auto* db = add_file_db(set, "Text");
    add_file_db(set, "Text1");
    add_file_db(set, "text2");
    add_table(db, "owner_table", {});
    add_table(db, "T9", {});
    add_table(db, "2009", {});

    struct Case {
        const char* proposed;
        const char* expected;
    };
    const Case aliases[] = {{"Text", "Text2"}, {"text", "text"}, {"Other", "Other"}, {"text2", "text3"}};
    for (const auto& c : aliases) {
        std::string out;
        EXPECT_EQ(set.modify_database_name(c.proposed, out), 0);
        EXPECT_EQ(out, c.expected) << c.proposed;
    }
    const Case tables[] = {
        {"owner.table", "owner_table1"}, {"new.table", "new_table"}, {"T9", "T10"}, {"2009", "2010"}, {"t9", "t9"}};
    for (const auto& c : tables) {
        std::string out;
        EXPECT_EQ(set.modify_table_name(c.proposed, &out), 0);
        EXPECT_EQ(out, c.expected) << c.proposed;
    }
    std::string field;
    set.modify_table_name_to_field("a b`c'd$e.f", &field);
    EXPECT_EQ(field, "a_b_c_d_e.f");
}

TEST(DatabaseSet, JoinCompleteness) {
    CAllDataBase_SQLite set;
    EXPECT_EQ(set._judge_join_condition_is_rounded(), 0);
    add_file_db(set, "A");
    EXPECT_EQ(set._judge_join_condition_is_rounded(), 0);
    add_file_db(set, "B");
    EXPECT_EQ(set._judge_join_condition_is_rounded(), kJoinsIncomplete);
    join(set, "A.t", "B.u");
    EXPECT_EQ(set._judge_join_condition_is_rounded(), 0);
    add_file_db(set, "C");
    EXPECT_EQ(set._judge_join_condition_is_rounded(), kJoinsIncomplete);
    join(set, "C", "Ct"); // no "." : names no database
    EXPECT_EQ(set._judge_join_condition_is_rounded(), kJoinsIncomplete);
    join(set, "a.t", "C.x");
    EXPECT_EQ(set._judge_join_condition_is_rounded(), 0);
}

TEST(DatabaseSet, FindAndDeleteTables) {
    CAllDataBase_SQLite set;
    auto* a = add_file_db(set, "A");
    auto* b = add_file_db(set, "B");
    add_table(a, "T1", {"x"});
    add_table(b, "T2", {"y"});
    CEachTable* t = reinterpret_cast<CEachTable*>(1);
    EXPECT_EQ(set.GetEachDataBase_Base("T2", &t), b);
    EXPECT_EQ(t, b->tables[0].get());
    EXPECT_EQ(set.GetEachDataBase_Base("t2", &t), nullptr);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(set.GetEachDataBase_Base(std::string("B")), b);
    EXPECT_EQ(set.delete_table("T2"), 0);
    EXPECT_EQ(b->GetEachTableCount(), 0);
    EXPECT_EQ(set.delete_table("none"), 0);
    EXPECT_EQ(a->GetEachTableCount(), 1);
}

TEST(DatabaseSet, CopyDeepCopiesIntoItsArgument) {
    CAllDataBase_SQLite src;
    auto* db = add_file_db(src, "Text1");
    db->source = "/data/a.txt";
    db->delimiter = ";";
    db->first_row_names = 1;
    CEachTable* t = add_table(db, "file", {"a", "b"});
    auto* s = t->searches.NewSearch_condition();
    s->field = "a";
    s->operate = "=";
    join(src, "Text1.file", "Other.x");

    CAllDataBase_SQLite dst;
    add_file_db(dst, "Old1");
    add_file_db(dst, "Old2");
    src.copy(&dst);
    ASSERT_EQ(dst.GetEachDatabaseCount(), 1);
    auto* copy = dynamic_cast<CEachDataBase_File*>(dst.database_list[0].get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, db);
    EXPECT_EQ(copy->alias, "Text1");
    EXPECT_EQ(copy->source, "/data/a.txt");
    EXPECT_EQ(copy->delimiter, ";");
    EXPECT_EQ(copy->first_row_names, 1);
    ASSERT_EQ(copy->GetEachTableCount(), 1);
    EXPECT_NE(copy->tables[0].get(), t);
    EXPECT_EQ(copy->tables[0]->fields.size(), 2u);
    EXPECT_EQ(copy->tables[0]->searches.GetArraySize(), 1);
    ASSERT_EQ(dst.join_list.GetArraySize(), 1);
    copy->tables[0]->fields[0]->name = "changed";
    EXPECT_EQ(t->fields[0]->name, "a");

    CAllDataBase_SQLite empty;
    empty.copy(&dst);
    EXPECT_EQ(dst.GetEachDatabaseCount(), 0);
    EXPECT_EQ(dst.join_list.GetArraySize(), 0);
}

TEST(DatabaseSet, ArchiveRoundTrip) {
    CAllDataBase_SQLite set;
    auto* a = add_file_db(set, "Text1");
    a->source = "/d/a.txt";
    a->delimiter = ",";
    a->first_row_names = 1;
    CEachTable* t = add_table(a, "file", {"ID", "Name"});
    t->info.table_type = "TABLE";
    auto* s = t->searches.NewSearch_condition();
    s->field = "ID";
    s->operate = ">";
    s->value = "5";
    s->connective = "end";
    auto* b = add_file_db(set, "Text2");
    b->delimiter = "\t";
    add_table(b, "file1", {"ID"});
    join(set, "Text1.file", "Text2.file1");

    platform::CArchive out(platform::CArchive::store);
    set.Serialize(out);
    const std::string bytes = out.GetBuffer();
    // No class record of the set: it starts with the cache's two texts.
    ASSERT_GT(bytes.size(), 2u);
    std::string first_text(bytes.data() + 1, static_cast<unsigned char>(bytes[0]));
    EXPECT_EQ(first_text, set.local_cache.program_folder);

    platform::CArchive in(bytes, "label.sav");
    CAllDataBase_SQLite back;
    back.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_EQ(back.GetEachDatabaseCount(), 2);
    auto* a2 = dynamic_cast<CEachDataBase_File*>(back.database_list[0].get());
    auto* b2 = dynamic_cast<CEachDataBase_File*>(back.database_list[1].get());
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(a2->alias, "Text1");
    EXPECT_EQ(a2->name, "textfile");
    EXPECT_EQ(a2->source, "/d/a.txt");
    EXPECT_EQ(a2->first_row_names, 1);
    EXPECT_EQ(a2->instance, 1);
    EXPECT_EQ(b2->instance, 2);
    EXPECT_EQ(b2->delimiter, "\t");
    EXPECT_EQ(a2->table_types, (std::vector<std::string>{"TABLE", "VIEW", "SYNONYM"}));
    ASSERT_EQ(a2->GetEachTableCount(), 1);
    const CEachTable& t2 = *a2->tables[0];
    EXPECT_EQ(t2.get_content_for_template(), "file,file_src,,TABLE;");
    ASSERT_EQ(t2.fields.size(), 2u);
    EXPECT_EQ(t2.fields[1]->get_content_for_template(), "Name,Name,64,TEXT;");
    std::vector<std::string> searches;
    t2.get_search_for_template(searches);
    EXPECT_EQ(searches, std::vector<std::string>{"ID,large,5,end;"});
    ASSERT_EQ(back.join_list.GetArraySize(), 1);
    EXPECT_EQ(back.join_list.list[0]->right_table, "Text2.file1");

    // The same bytes again when stored a second time.
    platform::CArchive again(platform::CArchive::store);
    back.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), bytes);
}

TEST(DatabaseSet, ArchiveRejectsOtherSchema) {
    CAllDataBase_SQLite set;
    add_file_db(set, "A");
    platform::CArchive out(platform::CArchive::store);
    set.Serialize(out);
    std::string bytes = out.GetBuffer();
    std::size_t tag = bytes.find("CEachDataBase_File");
    ASSERT_NE(tag, std::string::npos);
    bytes[tag - 4] = 2; // schema word before the name length
    platform::CArchive in(bytes, "x");
    CAllDataBase_SQLite back;
    try {
        back.Serialize(in);
        FAIL() << "no archive error";
    } catch (const platform::CArchiveException& e) {
        EXPECT_EQ(e.m_cause, platform::CArchiveException::badSchema);
    }
}

TEST(DatabaseTemplates, TypeNamesAndCacheTypes) {
    const char* names[] = {"Access", "Excel", "SQLServer", "Oracle", "OleDB", "ODBC", "TextFile"};
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(CEachDataBase_Base::get_table_typeascii(k), names[k]);
        EXPECT_EQ(CEachDataBase_Base::get_table_type(names[k]), k);
    }
    EXPECT_EQ(CEachDataBase_Base::get_table_typeascii(7), "");
    EXPECT_EQ(CEachDataBase_Base::get_table_type("textfile"), -1);
    EXPECT_EQ(CEachDataBase_Base::get_type(5), "INTEGER");
    EXPECT_EQ(CEachDataBase_Base::get_type(135), "timestamp");
    EXPECT_EQ(CEachDataBase_Base::get_type(205), "BLOB");
    EXPECT_EQ(CEachDataBase_Base::get_type(202), "TEXT");
    EXPECT_EQ(CEachDataBase_Base::get_type(999), "TEXT");
}

TEST(DatabaseTemplates, FileSubTypeRoundTripAndMalformedTexts) {
    testsupport::RecordingMessages messages;
    CEachDataBase_File db;
    db.alias = "Text1";
    db.delimiter = ",";
    db.first_row_names = 1;
    db.source = "C:\\d.txt";
    const std::string text = db.get_database_subtypeascii();
    EXPECT_EQ(text, "Text1^~textfile^~,^~yes^~C:\\d.txt^~");

    CEachDataBase_File back;
    back.name.clear();
    EXPECT_EQ(back.build_database_subtype(text), 0);
    EXPECT_EQ(back.get_database_subtypeascii(), text);
    EXPECT_TRUE(messages.messages.empty());

    CEachDataBase_File six;
    EXPECT_EQ(six.build_database_subtype(text + "extra^~"), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(six.source, "C:\\d.txt");

    CEachDataBase_File partial;
    partial.source = "kept";
    EXPECT_EQ(partial.build_database_subtype("A^~n^~;^~"), 0);
    EXPECT_EQ(partial.delimiter, ";");
    EXPECT_EQ(partial.first_row_names, 0);
    EXPECT_EQ(partial.source, "kept");

    // A lone "^" loses the text collected before it.
    CEachDataBase_File lone;
    lone.build_database_subtype("ab^cd^~");
    EXPECT_EQ(lone.alias, "cd");

    CEachDataBase_Base base;
    base.alias = "A";
    base.name = "n";
    base.source = "s";
    EXPECT_EQ(base.get_database_subtypeascii(), "A;n^~s^~");
}

TEST(DatabaseTemplates, SetMessageAndJoinTexts) {
    testsupport::RecordingMessages messages;
    CEachDataBase_Base db;
    db.set_message(0, "TextFile");
    EXPECT_EQ(db.kind, 6);
    db.set_message(0, "nonsense");
    EXPECT_EQ(db.kind, -1);
    db.set_message(2, "select 1");
    db.set_message(3, "/src");
    EXPECT_EQ(db.custom_sql, "select 1");
    EXPECT_EQ(db.source, "/src");

    db.pending_join_texts.push_back("T1,S1,a,equal,T2,S2,b;T1,S1,c,less,T2,S2,d;");
    db.pending_join_texts.push_back("T1,S1,e,odd,T2,S2,f;");
    db.analysizalltable();
    ASSERT_EQ(db.joins.GetArraySize(), 3);
    EXPECT_EQ(db.joins.list[0]->operate, " = ");
    EXPECT_EQ(db.joins.list[1]->operate, " < ");
    EXPECT_EQ(db.joins.list[2]->operate, "odd");
    EXPECT_EQ(db.joins.list[1]->right_table_source, "S2");
    EXPECT_EQ(db.pending_join_texts.size(), 2u);
    EXPECT_TRUE(messages.messages.empty());

    CEachDataBase_Base bad;
    bad.pending_join_texts.push_back("1,2,3,equal,5,6,7,8;");
    bad.analysizalltable();
    ASSERT_EQ(bad.joins.GetArraySize(), 1);
    EXPECT_EQ(bad.joins.list[0]->right_field, "7");
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(DatabaseTemplates, ContentTexts) {
    testsupport::RecordingMessages messages;
    CEachTable t;
    t.info.table_type = "kept";
    t.build_content_from_template("n,src,own,TABLE;ignored");
    EXPECT_EQ(t.get_content_for_template(), "n,src,own,TABLE;");
    CEachTable u;
    u.info.table_type = "kept";
    u.build_content_from_template("n,src,own,VIEW");
    EXPECT_EQ(u.info.table_type, "kept");
    EXPECT_TRUE(messages.messages.empty());
    CEachTable v;
    v.build_content_from_template("a,b,c,d,e;");
    EXPECT_EQ(messages.messages.size(), 1u);

    CEachField f;
    f.name = "Name";
    f.second_name = "col name";
    f.size = "64";
    f.type = "TEXT";
    CEachField g;
    g.set_message(0, f.get_content_for_template());
    EXPECT_EQ(g.name + "|" + g.second_name + "|" + g.size + "|" + g.type, "Name|col name|64|TEXT");

    CEachTable lookup;
    auto* fl = new CEachField;
    fl->name = "label";
    fl->second_name = "column";
    lookup.fields.emplace_back(fl);
    EXPECT_EQ(lookup.GetEachField("label"), fl);
    EXPECT_EQ(lookup.GetEachField("column"), nullptr);
    EXPECT_EQ(lookup.GetEachFieldFromName("column"), fl);
    EXPECT_EQ(lookup.GetEachFieldFromName("label"), nullptr);
}

TEST(DatabaseSet, TextFileRecordBytes) {
    CAllDataBase_SQLite set;
    auto* db = add_file_db(set, "A");
    db->source = "s";
    db->delimiter = ",";
    db->first_row_names = 1;
    platform::CArchive out(platform::CArchive::store);
    set.Serialize(out);
    const std::string& bytes = out.GetBuffer();
    // One database: its class record, then tables, joins, table types, source, name, alias,
    // kind, instance, delimiter and the header flag; then an empty join list.
    std::string expected("\x01\x00\xFF\xFF\x01\x00\x12\x00"
                         "CEachDataBase_File",
                         26);
    expected += std::string("\x00\x00"
                            "\x00\x00"
                            "\x03\x00"
                            "\x05"
                            "TABLE"
                            "\x04"
                            "VIEW"
                            "\x07"
                            "SYNONYM",
                            25);
    expected += std::string("\x01s\x08textfile\x01"
                            "A"
                            "\x06\x00\x00\x00\x01\x00\x00\x00\x01,\x01\x00\x00\x00",
                            27);
    expected += std::string("\x00\x00", 2);
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(bytes.substr(bytes.size() - expected.size()), expected);
}

TEST(DatabaseSet, CopyIntoAnObjectOfAnotherClassCopiesNothing) {
    CAllDataBase_SQLite set;
    add_file_db(set, "A");
    CAllDataBase jet_set;
    EXPECT_EQ(set.copy(&jet_set), 1);
    EXPECT_EQ(jet_set.GetEachDatabaseCount(), 0);
    EXPECT_EQ(set.copy(nullptr), 1);
    EXPECT_EQ(set.copy(&set), 0);
    EXPECT_EQ(set.GetEachDatabaseCount(), 1);

    // Each kind copies only into its own class; the providers of the OLE DB family are classes
    // of their own.
    CEachDataBase_ODBC odbc;
    odbc.alias = "ODBC1";
    CEachDataBase_File file;
    CEachDataBase_excel excel;
    excel.alias = "Excel1";
    CEachDataBase_access access;
    odbc.copy(&file);
    excel.copy(&access);
    EXPECT_EQ(file.alias, "");
    EXPECT_EQ(access.alias, "");
    EXPECT_EQ(access.kind, 0);
    CEachDataBase_excel other_excel;
    excel.copy(&other_excel);
    EXPECT_EQ(other_excel.alias, "Excel1");

    CJoin_condition join;
    join.left_table = "T";
    CSort_condition sort;
    join.copy(&sort);
    EXPECT_EQ(sort.table, "");
}
