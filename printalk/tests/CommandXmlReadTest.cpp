// Reading the command XML: paths, the header, the object arrays, shapes, the database section.
#include <gtest/gtest.h>

#include "printalk/CAllDataBaseEx.h"
#include "printalk/CCom.h"
#include "printalk/CEllipse.h"
#include "printalk/CFormat.h"
#include "printalk/CLine.h"
#include "printalk/CRectangle.h"
#include "printalk/CTextBarcodeBase.h"
#include "printalk/CommandFile.h"
#include "printalk/tests/PrintalkTestSupport.h"

namespace {

using namespace pttest;
using printalk::CFormat;

struct ReadBack {
    explicit ReadBack(const CommandXml& xml) {
        xml.save(path);
        result = format.Read(path);
    }
    testsupport::TempDir dir;
    std::string path = (dir / "command.xml").string();
    CFormat format;
    int result = -1;
};

TEST(CommandXmlRead, PathsSelectElementsBelowTheRoot) {
    CommandXml xml;
    xml.add_rectangle("0100", "0050", "002", "118", "039");
    testsupport::TempDir dir;
    xml.save((dir / "c.xml").string());
    printalk::CXml x;
    ASSERT_EQ(x.createdoc(), 0);
    x.setfilename((dir / "c.xml").string());
    ASSERT_EQ(x.loadfile(), 0);
    EXPECT_TRUE(x.loaded());
    std::string t = "old";
    EXPECT_EQ(x.findnode("StaticArray/Static [@ID=2]/Detail/HWidth"), 0);
    x.getnodetext("StaticArray/Static [@ID=2]/Detail/HWidth", t);
    EXPECT_EQ(t, "118");
    EXPECT_EQ(x.findnode("ZelFormat"), 0); // the root by its own name
    EXPECT_EQ(x.findnode("StaticArray/Static [@ID=3]"), 1);
    x.getnodetext("StaticArray/Static [@ID=3]", t);
    EXPECT_EQ(t, "");
    EXPECT_EQ(x.getnodetext("Header", t), 0); // present and empty
    EXPECT_EQ(t, "");
    EXPECT_EQ(x.findnode("StaticArray/Static [@ID=2]/@ID"), 1); // an attribute is no element
    EXPECT_EQ(x.findnode("]]bad path"), 1);
}

// A command XML that is no regular file is refused with the reason, a pipe without waiting for a
// writer.
TEST(CommandXmlRead, OnlyARegularFileIsRead) {
    testsupport::TempDir dir;
    testsupport::UnwrittenPipe pipe(dir / "command.xml");
    const std::pair<std::string, std::string> cases[] = {
        {pipe.str(), "it is a pipe (FIFO), not a regular file"},
        {dir.str(), "it is a folder, not a file"},
        {(dir / "missing.xml").string(), "the file is missing"},
    };
    for (const auto& [path, reason] : cases) {
        CFormat format;
        EXPECT_EQ(format.Read(path), 1) << path;
        EXPECT_EQ(format.read_error, reason);
    }
    EXPECT_FALSE(pipe.waited());
}

TEST(CommandXmlRead, HeaderValues) {
    {
        ReadBack r(CommandXml("52.9", "52.9", "300", "4", "2", "English US", "2"));
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.format.width, 52);
        EXPECT_EQ(r.format.height, 52);
        EXPECT_EQ(r.format.dpi, 300);
        EXPECT_EQ(r.format.same_label_count, 4);
        EXPECT_EQ(r.format.sequence_count, 2);
        EXPECT_EQ(r.format.direction, 2);
        EXPECT_EQ(r.format.english, 1);
    }
    {
        ReadBack r(CommandXml("1e2", "1e2", "203", "1", "1", "english"));
        EXPECT_EQ(r.format.width, 100);
        EXPECT_EQ(r.format.height, 1);
        EXPECT_EQ(r.format.english, 0);
    }
    EXPECT_EQ(ReadBack(CommandXml("1", "1", "203", "1", "1", "Chinese Simplified")).format.english, 0);
    EXPECT_EQ(ReadBack(CommandXml("1", "1", "203", "1", "1", "English")).format.english, 1);
}

TEST(CommandXmlRead, ArraysEndAtTheFirstMissingIdOrUnknownType) {
    CommandXml xml;
    xml.add_rectangle("0100", "0050", "002", "118", "039"); // 2
    xml.add_ellipse("0200", "0150", "0040");                // 3
    xml.skip_static_id();                                   // 4 missing
    xml.add_rectangle("0100", "0050", "002", "118", "039"); // 5: not read
    xml.add_text(TextSpec{});                               // dynamic 1
    xml.add_static("Line");                                 // 6
    ReadBack r(xml);
    ASSERT_EQ(r.format.objects.size(), 3u);
    EXPECT_EQ(r.format.objects[0]->kind, printalk::CDrawBase::kRectangle);
    EXPECT_EQ(r.format.objects[1]->kind, printalk::CDrawBase::kEllipse);
    EXPECT_EQ(r.format.objects[2]->kind, printalk::CDrawBase::kText);
    int kind = 0;
    CFormat::object_kind(1, "Line", &kind);
    EXPECT_EQ(kind, -1);
    CFormat::object_kind(0, "Wholebitmap", &kind);
    EXPECT_EQ(kind, 5);
    CFormat::object_kind(0, "WholeBitmap", &kind);
    EXPECT_EQ(kind, -1);
    CFormat::object_kind(1, "BarcodeFont", &kind);
    EXPECT_EQ(kind, 6);
}

TEST(CommandXmlRead, AMissingOrForeignFilePrintsNothing) {
    JobRun job;
    testsupport::RecordingMessages messages;
    EXPECT_EQ(job.run_file((job.dir / "none.xml").string()), printalk::kJobBadCommandXml);
    testsupport::write_file(job.dir / "bad.xml", "<ZelFormat><Width>10</Wid");
    EXPECT_EQ(job.run_file((job.dir / "bad.xml").string()), printalk::kJobBadCommandXml);
    testsupport::write_file(job.dir / "other.xml", "<Other><Width>10</Width></Other>");
    EXPECT_EQ(job.run_file((job.dir / "other.xml").string()), printalk::kJobBadCommandXml);
    EXPECT_TRUE(job.jobs().empty());
    EXPECT_EQ(messages.messages.size(), 3u);
}

TEST(CommandXmlRead, ShapesJoinTheirTextsIntoRecordsAndStopAtAMissingOne) {
    CommandXml xml;
    xml.add_line({"0050", "0100", "0050", "0110", "0150", "0100", "0150", "0110"});
    xml.add_line({"0050", "0100", "0050", "0110"});
    xml.add_ellipse("0200", "0150", "0040");
    xml.doc().child("ZelFormat").child("StaticArray").append_child("Static").append_attribute("ID").set_value(5);
    {
        pugi::xml_node s = xml.doc().child("ZelFormat").child("StaticArray").find_child_by_attribute("ID", "5");
        s.append_child("Type").text().set("Rectangle");
        pugi::xml_node d = s.append_child("Detail");
        d.append_child("StartPointRowAddress").text().set("0100");
        d.append_child("StartPointColumnAddress").text().set("0050");
        d.append_child("HWidth").text().set("118");
    }
    ReadBack r(xml);
    ASSERT_EQ(r.format.objects.size(), 4u);
    EXPECT_EQ(static_cast<printalk::CLine&>(*r.format.objects[0]).build_record(),
              "1X1100100500100P0010001005001100150010001500110\r\n");
    EXPECT_EQ(static_cast<printalk::CLine&>(*r.format.objects[1]).build_record(),
              "1X1100100500100P001000100500110\r\n");
    EXPECT_EQ(static_cast<printalk::CEllipse&>(*r.format.objects[2]).build_record(), "1X1100002000150C00100010040\r\n");
    EXPECT_EQ(static_cast<printalk::CRectangle&>(*r.format.objects[3]).build_record(), "1X1100001000050B\r\n");
    printalk::CommandFile file((r.dir / "f").string());
    int started = 0;
    EXPECT_EQ(r.format.objects[0]->write_record(1, 203, 101, 50, &started, file, r.format.objects, nullptr),
              printalk::kNothingWritten);
    EXPECT_TRUE(file.pending().empty());
    EXPECT_EQ(r.format.objects[0]->write_record(0, 203, 101, 50, &started, file, r.format.objects, nullptr),
              printalk::kRecordWritten);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(file.pending().rfind("\x02L\r\nD11\r\nPG\r\npG\r\nSG\r\nA2\r\n1X11001", 0), 0u);
}

TEST(CommandXmlRead, FactoryKindsAndConversions) {
    testsupport::RecordingMessages messages;
    printalk::CCom com;
    std::unique_ptr<printalk::CDrawBase> o;
    EXPECT_EQ(com.create_object(7, "", "", &o), 1);
    EXPECT_FALSE(o);
    EXPECT_TRUE(messages.messages.empty());
    std::unique_ptr<printalk::CDataSourceBase> s;
    EXPECT_EQ(printalk::CTextBarcodeBase::create_data_source(5, &s), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "internal error  : 003");
    EXPECT_EQ(messages.messages[0].text, "the error code : 0X00000660");
    double w = 0, h = 0;
    com.mm_to_dots(25, 50, &w, &h, 300);
    EXPECT_DOUBLE_EQ(w, 295.2755905511811);

    printalk::CDrawBase base;
    platform::CPoint p;
    int angle = 0;
    base.turn_origin(2, 203, 100, 50, 100, 50, &p, &angle);
    EXPECT_EQ(p, platform::CPoint(749, 100));
    EXPECT_EQ(angle, 90);
    angle = 300;
    base.turn_origin(2, 203, 100, 50, 100, 50, &p, &angle);
    EXPECT_EQ(angle, 30);
    angle = 45;
    base.turn_origin(1, 203, 100, 50, 100, 50, &p, &angle);
    EXPECT_EQ(p, platform::CPoint(100, 50));
    EXPECT_EQ(angle, 45);
}

TEST(CommandXmlRead, CrossDatabaseJoinTexts) {
    testsupport::RecordingMessages messages;
    printalk::CAllDataBaseEx set;
    set.cross_join_texts = {
        "a,b,c,large,d,e,f;", "g,h,i,sometimes,j,k,l;", "1,2,3,equal,5,6,7,8;", "1,2,3,notequal,5,6,7,8,9;", "x,y,z;",
        "unended,text"};
    set.parse_cross_joins();
    EXPECT_EQ(messages.messages.size(), 1u); // the ninth part's comma
    ASSERT_EQ(set.join_list.list.size(), 5u);
    EXPECT_EQ(set.join_list.list[0]->operate, " > ");
    EXPECT_EQ(set.join_list.list[0]->right_field, "f");
    EXPECT_EQ(set.join_list.list[1]->operate, "sometimes");
    EXPECT_EQ(set.join_list.list[2]->right_field, "7");
    EXPECT_EQ(set.join_list.list[3]->operate, " <> ");
    EXPECT_EQ(set.join_list.list[3]->right_field, "7");
    // Fewer than seven parts: the rest are empty, so the lists stay in step.
    EXPECT_EQ(set.join_list.list[4]->left_table, "x");
    EXPECT_EQ(set.join_list.list[4]->left_field, "z");
    EXPECT_EQ(set.join_list.list[4]->operate, "");
    for (const auto& part : set.join_parts) EXPECT_EQ(part.size(), 5u);
}

TEST(CommandXmlRead, AnUnknownDatabaseTypeEndsTheDatabases) {
    testsupport::RecordingMessages messages;
    CommandXml xml;
    xml.cross_join("A.t,t,id,equal,B.u,u,id;");
    xml.add_database("TextFile", "A^~a^~,^~yes^~/tmp/a.txt^~", "/tmp/a.txt");
    xml.add_database("textfile", "B^~b^~,^~yes^~/tmp/b.txt^~", "/tmp/b.txt");
    xml.add_database("ODBC", "C^~c^~SQLite3^~x^~x^~", "x");
    ReadBack r(xml);
    ASSERT_TRUE(r.format.database);
    EXPECT_EQ(r.format.database->database_list.size(), 1u);
    EXPECT_EQ(r.format.database->join_list.list.size(), 1u);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "the error code : 0X00000662");
    EXPECT_EQ(r.format.database->in_use, 0); // no source uses it
}

} // namespace
