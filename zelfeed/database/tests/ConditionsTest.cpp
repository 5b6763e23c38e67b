/*
 * Checks the join, search and sort conditions of a query in the forms they take: objects in an
 * array, template texts with commas between the parts, and archive bytes. Symbols such as >=
 * become names such as largeequal on the way to a template text, and CEachTable turns the names
 * back when it rebuilds its searches. The rebuilt symbols carry a blank on each side, a form the
 * conversion to names doesn't accept. No database is opened.
 */
#include <gtest/gtest.h>

#include "platform/archive/Archive.h"
#include "tests/common/TestSupport.h"
#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/CEachTable.h"
#include "zelfeed/database/CJoin_conditionArray.h"
#include "zelfeed/database/CSearch_conditionArray.h"
#include "zelfeed/database/CSort_conditionArray.h"

using namespace zelfeed;

namespace {

// Appends one join to the array and fills it through the returned pointer, which is the entry
// itself and not a copy.
CJoin_condition* add_join(CJoin_conditionArray& a, const char* lt, const char* lts, const char* lf, const char* op,
                          const char* rt, const char* rts, const char* rf) {
    CJoin_condition* j = a.NewJoin_condition();
    j->left_table = lt;
    j->left_table_source = lts;
    j->left_field = lf;
    j->operate = op;
    j->right_table = rt;
    j->right_table_source = rts;
    j->right_field = rf;
    return j;
}

} // namespace

TEST(Conditions, OperatorNamesBothWays) {
    struct Case {
        const char* op;
        const char* name;
        const char* padded;
    };
    const Case cases[] = {{"<", "less", " < "},  {"<=", "lessequal", " <= "},  {"=", "equal", " = "},
                          {">", "large", " > "}, {">=", "largeequal", " >= "}, {"<>", "notequal", " <> "}};
    for (const auto& c : cases) {
        std::string name = "untouched";
        EXPECT_EQ(CJoin_conditionArray::change_operate(c.op, name), 0);
        EXPECT_EQ(name, c.name);
        std::string op;
        EXPECT_EQ(CEachDataBase_Base::_convert_operate(c.name, op), 0);
        EXPECT_EQ(op, c.padded);
    }
    std::string name = "kept";
    // Only the bare symbol matches, so the padded form that _convert_operate yields can't be
    // passed back in. A failed match answers 1 and leaves the output alone; "Equal" fails below
    // because case counts.
    EXPECT_EQ(CJoin_conditionArray::change_operate(" = ", name), 1);
    EXPECT_EQ(name, "kept");
    std::string op = "kept";
    EXPECT_EQ(CEachDataBase_Base::_convert_operate("Equal", op), 1);
    EXPECT_EQ(op, "kept");
}

TEST(Conditions, TemplateTextsAppendAfterExistingEntries) {
    CJoin_conditionArray joins;
    std::vector<std::string> out{"before"};
    joins.get_joinstring(out);
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(joins.GetArraySize(), 0);

    add_join(joins, "Orders", "Orders", "ID", "=", "Items1", "Items", "OrderID");
    add_join(joins, "A", "a", "x", "<>", "B", "b", "y");
    joins.get_joinstring(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1], "Orders,Orders,ID,equal,Items1,Items,OrderID;");
    EXPECT_EQ(out[2], "A,a,x,notequal,B,b,y;");

    CSearch_conditionArray searches;
    CSearch_condition* s = searches.NewSearch_condition();
    s->field = "Price";
    s->operate = ">=";
    s->value = "10";
    s->connective = "And";
    std::vector<std::string> st;
    searches.get_searchstring(st);
    EXPECT_EQ(st, std::vector<std::string>{"Price,largeequal,10,And;"});

    CSort_conditionArray sorts;
    CSort_condition* d = sorts.NewSort_condition();
    d->table = "Items1";
    d->field = "Price";
    d->descending = 1;
    // With no table set and descending left at its default, the text becomes ",Name,asc;": an
    // empty part keeps its comma, so the later parts stay in position.
    sorts.NewSort_condition()->field = "Name";
    std::vector<std::string> so;
    sorts.get_sortstring(so);
    EXPECT_EQ(so, (std::vector<std::string>{"Items1,Price,desc;", ",Name,asc;"}));
}

TEST(Conditions, RenamesFollowTheirScope) {
    CJoin_conditionArray joins;
    add_join(joins, "T1", "", "Name", "=", "T2", "", "Name");
    // A join renames the field only on the side whose table matches, so the Name of T2 stays. The
    // sort array further down is given no table, and both its entries change.
    joins.modify_field_name("T1", "Name", "Title");
    EXPECT_EQ(joins.list[0]->left_field, "Title");
    EXPECT_EQ(joins.list[0]->right_field, "Name");
    joins.modify_table_alias("T2", "T3");
    EXPECT_EQ(joins.list[0]->right_table, "T3");
    EXPECT_EQ(joins.list[0]->left_table, "T1");

    CSort_conditionArray sorts;
    sorts.NewSort_condition()->table = "A";
    sorts.NewSort_condition()->table = "B";
    for (auto& s : sorts.list) s->field = "Name";
    sorts.modify_field_name("Name", "Title");
    EXPECT_EQ(sorts.list[0]->field, "Title");
    EXPECT_EQ(sorts.list[1]->field, "Title");
}

TEST(Conditions, CopyReplacesTargetWithIndependentClones) {
    CJoin_conditionArray src, dst;
    add_join(src, "a", "", "f", "=", "b", "", "g");
    add_join(dst, "old", "", "", "", "", "", "");
    // Two entries in the target against one in the source show that copy replaces the old list and
    // doesn't append to it.
    add_join(dst, "old2", "", "", "", "", "", "");
    src.copy(&dst);
    ASSERT_EQ(dst.GetArraySize(), 1);
    EXPECT_EQ(dst.list[0]->left_table, "a");
    dst.list[0]->left_table = "changed";
    EXPECT_EQ(src.list[0]->left_table, "a");
}

TEST(Conditions, ArchiveRecordsKeepFieldOrder) {
    CJoin_conditionArray joins;
    add_join(joins, "LT", "LS", "LF", "=", "RT", "RS", "RF");
    CSort_conditionArray sorts;
    sorts.NewSort_condition()->descending = 1;

    platform::CArchive out(platform::CArchive::store);
    joins.Serialize(out);
    sorts.Serialize(out);
    const std::string& bytes = out.GetBuffer();
    // Count, new-class tag, schema 1, name; then operate, left_table, right_table, left_field,
    // right_field, left_table_source, right_table_source.
    std::string expected_join("\x01\x00\xFF\xFF\x01\x00\x0F\x00"
                              "CJoin_condition",
                              23);
    // Each string has a length byte in front: 2 bytes for the operator and 3 for each of the six
    // others make 20. The 23 above has to be spelled out because that part holds zero bytes, at
    // which a plain literal would end.
    expected_join += std::string("\x01=\x02LT\x02RT\x02LF\x02RF\x02LS\x02RS", 20);
    ASSERT_GE(bytes.size(), expected_join.size());
    EXPECT_EQ(bytes.substr(0, expected_join.size()), expected_join);
    // The sort record ends with the 16-bit word 1.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x00\x00\x01\x00", 4));

    platform::CArchive in(bytes, "x");
    CJoin_conditionArray joins2;
    CSort_conditionArray sorts2;
    // The arrays follow each other in one stream, so they must be read in the order they were
    // written.
    joins2.Serialize(in);
    sorts2.Serialize(in);
    ASSERT_EQ(joins2.GetArraySize(), 1);
    const CJoin_condition& j = *joins2.list[0];
    EXPECT_EQ(j.left_table + j.left_table_source + j.left_field + j.operate + j.right_table + j.right_table_source +
                  j.right_field,
              "LTLSLF=RTRSRF");
    ASSERT_EQ(sorts2.GetArraySize(), 1);
    EXPECT_EQ(sorts2.list[0]->descending, 1);
}

TEST(Conditions, TableRebuildsSearchesFromTemplateTexts) {
    testsupport::RecordingMessages messages;
    CEachTable table;
    table.set_message(1, "Field1,equal,x,Or;Field2,less,5,end;");
    // A second text adds to the first, giving 2 + 1 conditions. "bogus" is no known operator name
    // and is kept as it stands, with no message.
    table.set_message(1, "Field3,bogus,1,end;");
    table.analysizalltable();
    ASSERT_EQ(table.searches.GetArraySize(), 3);
    EXPECT_EQ(table.searches.list[0]->operate, " = ");
    EXPECT_EQ(table.searches.list[0]->connective, "Or");
    EXPECT_EQ(table.searches.list[1]->operate, " < ");
    EXPECT_EQ(table.searches.list[2]->operate, "bogus");
    EXPECT_TRUE(messages.messages.empty());

    CEachTable t2;
    // A fifth part breaks the four-part form: one error message is raised, but the condition is
    // still built from the first four.
    t2.set_message(1, "a,equal,1,end,surplus;");
    t2.analysizalltable();
    ASSERT_EQ(t2.searches.GetArraySize(), 1);
    EXPECT_EQ(t2.searches.list[0]->connective, "end");
    ASSERT_EQ(messages.messages.size(), 1u);
    // The text holds a backslash followed by the letter n, two characters and not a line break.
    EXPECT_EQ(messages.messages[0].text, "Fail to connect to datadase: \\nExternal table is not expected format.");
    EXPECT_EQ(messages.messages[0].caption, "Error");
}
