// Printer texts and their data sources: records, bitmaps, re-centring, templates, label-object
// sources, readable texts of barcodes.
#include <gtest/gtest.h>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/text/Text.h"
#include "printalk/CBarcodeText.h"
#include "printalk/CDataSource_DataBase.h"
#include "printalk/CDataSource_Label.h"
#include "printalk/CDataSource_ScreenData.h"
#include "printalk/CText.h"
#include "printalk/tests/PrintalkTestSupport.h"

namespace {

using namespace printalk;
using namespace pttest;

// Reads the job's stream as 101 x 50 mm labels and collects the raw text of each Text record,
// label after label, so a job of two labels with one text gives two entries. The stream check is
// an EXPECT because an ASSERT cannot be used in a function that returns a value; after a failed
// check the caller still gets what was read.
std::vector<std::string> label_texts(const JobRun& job) {
    dpltest::Stream st = job.read(label_size(101, 50));
    EXPECT_TRUE(st.ok()) << st.error_text();
    std::vector<std::string> out;
    for (const auto& l : st.labels)
        for (const auto& r : l.records)
            if (r.kind == dpltest::RecordKind::Text) out.push_back(r.raw);
    return out;
}

TEST(TextRecords, AResidentFontTextIsOneRecordOfTheStoredFormat) {
    JobRun job;
    CommandXml xml;
    TextSpec t;
    t.sources = {screen("ABC")};
    xml.add_text(t);
    ASSERT_EQ(job.run(xml), kJobDone);
    // The record's head ends in the four digits of the column, 0050 here, and the text's own
    // characters follow it directly.
    EXPECT_EQ(label_texts(job), (std::vector<std::string>{"1911A1201000050ABC"}));
    dpltest::Stream st = job.read();
    EXPECT_EQ(st.stored_formats, (std::vector<std::string>{"fmt0"}));
}

// A text of two lines (a spreadsheet cell's, a quoted CSV field's: CR LF, LF or CR between them)
// goes on the record's one line with a space between its lines, never run together.
TEST(TextRecords, ATextOfTwoLinesHasASpaceBetweenThem) {
    // CR LF has to count as one break: a space for each of its two characters would give two
    // spaces and fail the comparison.
    for (const char* text : {"Line one\r\nLine two", "Line one\nLine two", "Line one\rLine two"}) {
        JobRun job;
        CommandXml xml;
        TextSpec t;
        t.sources = {screen(text)};
        xml.add_text(t);
        ASSERT_EQ(job.run(xml), kJobDone);
        EXPECT_EQ(label_texts(job), (std::vector<std::string>{"1911A1201000050Line one Line two"}));
    }
}

TEST(TextRecords, FontNumbersAndTheCjkFontGoAsRecordsWindowsFacesAndStylesAsBitmaps) {
    struct Case {
        std::string font, rotation, underline, reverse;
        bool record;
    };
    // Each row is font, rotation, underline, reverse and whether a record is expected. The last
    // three rows change one setting each from the first one, so a failure points at the setting
    // that forces the bitmap.
    const Case cases[] = {
        {"9", "1*", "0", "0", true},      {"0", "1*", "0", "0", true},  {"\x1b", "1*", "0", "0", true},
        {"Arial", "1*", "0", "0", false}, {"9", "1*", "1", "0", false}, {"9", "1*", "0", "1", false},
        {"9", "2*", "0", "0", false},
    };
    for (const Case& c : cases) {
        JobRun job;
        CommandXml xml;
        TextSpec t;
        t.font = c.font;
        t.rotation = c.rotation;
        t.underline = c.underline;
        t.reverse = c.reverse;
        // These two fonts need settings other than the ones TextSpec starts with: size 000 for
        // both, and for the ESC font also its multipliers and the KC16 prefix.
        if (c.font == "0") t.size = "000";
        if (c.font == "\x1b") {
            t.hexp = "2";
            t.vexp = "2";
            t.size = "000";
            t.prefix = "KC16";
        }
        t.sources = {screen("Text")};
        xml.add_text(t);
        ASSERT_EQ(job.run(xml), kJobDone);
        dpltest::Stream st = job.read(label_size(101, 50));
        ASSERT_TRUE(st.ok()) << st.error_text();
        // The two counts together show that the text goes exactly one way: one record and no
        // download, or no record and one download. A text sent both ways, or dropped, fails one of
        // them.
        EXPECT_EQ(label_texts(job).size(), c.record ? 1u : 0u) << c.font << c.rotation << c.underline << c.reverse;
        EXPECT_EQ(st.downloaded.size(), c.record ? 0u : 1u) << c.font;
    }
}

TEST(TextRecords, TurnedTextsAreDrawnAtTheirAngle) {
    CText t;
    t.FontName = "9";
    t.RotationAngle = "2*";
    int flag = 0;
    // Asked before goes_as_bitmap, which changes the angle. The answer is 0 for this font, so it
    // is the turn alone that makes the text a bitmap below.
    t.needs_bitmap(&flag, 203);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(t.goes_as_bitmap(203));
    // goes_as_bitmap has a side effect: it replaces the turn code 2* with the angle in degrees
    // that the text is drawn at.
    EXPECT_EQ(t.RotationAngle, "270");
    CText arial;
    arial.FontName = "Arial";
    arial.RotationAngle = "1*";
    // Here the font forces the bitmap, not a turn, so the angle must come back unchanged.
    EXPECT_TRUE(arial.goes_as_bitmap(203));
    EXPECT_EQ(arial.RotationAngle, "1*");
}

// Characters other than question marks are copied even when the data has run out, so "12" gives
// "12-", and data left over after the template goes on the end, so "123456" gives "12-3456". The
// backslashes in the templates keep two question marks and a hyphen from being read as a trigraph
// for a tilde.
TEST(TextRecords, TemplatesTakeOneCharacterPerQuestionMark) {
    EXPECT_EQ(CText::apply_template("1234", "?\?-?\?"), "12-34");
    EXPECT_EQ(CText::apply_template("12", "?\?-?\?"), "12-");
    EXPECT_EQ(CText::apply_template("123456", "?\?-?\?"), "12-3456");
    EXPECT_EQ(CText::apply_template("1234567", "?\?\?-?\?\?"), "123-4567");
    EXPECT_EQ(CText::apply_template("12345", "?\?\?-?\?\?"), "123-45");
    EXPECT_EQ(CText::apply_template("", "(?)"), "()");
}

TEST(TextRecords, AVariableTextKeepsItsCentre) {
    JobRun job;
    // The last argument asks for two labels, between which the counter moves on; the one before it
    // is the quantity of each label.
    CommandXml xml("101", "50", "203", "1", "2");
    TextSpec t;
    t.centre_column = "0200";
    t.sources = {screen("W1", Source::counter())};
    xml.add_text(t);
    ASSERT_EQ(job.run(xml), kJobDone);
    // The text's width in the drawing font at 203 dpi decides the column.
    platform::CDC dc;
    dc.CreateCompatibleDC(nullptr);
    platform::CFont font;
    // The same font as the job's drawing font has to be built here, or the measured width differs.
    // At 203 dpi the 12 points become 34 dots and the 4 points 11; the minus sign asks for the
    // character height instead of the cell height.
    font.CreateFont(-platform::text::MulDiv(12, 203, 72), platform::text::MulDiv(4, 203, 72), 0, 0, 0, 0, 0, 0, 0,
                    platform::OUT_TT_PRECIS, platform::CLIP_CHARACTER_PRECIS, platform::PROOF_QUALITY, 0,
                    "Zadorev CG Triumvirate");
    dc.SelectObject(&font);
    const int w = dc.GetTextExtent("W1").cx;
    // The centre, 200 hundredths of an inch, is 406 dots at 203 dpi. Half the width comes off in
    // dots and the rest goes back to hundredths, cut to a whole number: a width of 40 dots gives
    // 386 dots and column 190.
    const int column = static_cast<int>((406 - w / 2) * 100 / 203.0);
    const auto texts = label_texts(job);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "1911A120100" + platform::text::format("%.4d", column) + "W1");
}

// Centred so near the left edge that it starts left of it: printed from the edge, as the printer
// takes no negative column.
TEST(TextRecords, AVariableTextStartingLeftOfTheEdgeStartsAtColumnZero) {
    JobRun job;
    CommandXml xml("101", "50", "203", "1", "2");
    TextSpec t;
    // A centre of 2 hundredths is about 4 dots at 203 dpi, far less than half the width of this
    // text, so the computed start is negative.
    t.centre_column = "0002";
    t.sources = {screen("WWWW1", Source::counter())};
    xml.add_text(t);
    ASSERT_EQ(job.run(xml), kJobDone);
    const dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 2u);
    for (const dpltest::Label& l : st.labels) {
        ASSERT_EQ(l.records.size(), 1u);
        EXPECT_EQ(l.records[0].column, 0);
    }
}

TEST(DataSources, ScreenDataAndDatabaseReferences) {
    CDataSource_ScreenData s;
    EXPECT_EQ(s.value, "12345678");
    // The settings hold the text in base64, not as it is shown.
    s.parse_settings("MTIzNA==");
    EXPECT_EQ(s.get_text(), "1234");
    // Empty settings are a value of their own: they clear the text set before and do not bring
    // back the default.
    s.parse_settings("");
    EXPECT_EQ(s.get_text(), "");
    CDataSource_DataBase d;
    // The part before the comma is the table and the part after it the column. Without a comma the
    // whole setting is the column, and with nothing after the comma the column is empty.
    d.parse_settings("customers,name");
    EXPECT_EQ(d.column_name, "name");
    EXPECT_EQ(d.table_part, "customers");
    CDataSource_DataBase bare;
    bare.parse_settings("name");
    EXPECT_EQ(bare.column_name, "name");
    CDataSource_DataBase trailing;
    trailing.parse_settings("customers,");
    EXPECT_EQ(trailing.column_name, "");
    EXPECT_EQ(trailing.get_text(), ""); // no database
    // Starts at a value no call is expected to give, so the -1 below is known to have been written
    // by the call.
    int kind = 7;
    EXPECT_EQ(CTextBarcodeBase::source_kind_from_text("[screendata][x]", &kind), 0);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(CTextBarcodeBase::source_kind_from_text("", &kind), 1);
    EXPECT_EQ(CTextBarcodeBase::settings_from_text("[DataBase][a,b]"), "a,b");
    // A leading zero does not make the number octal, which would give 80.
    EXPECT_EQ(CTextBarcodeBase::parse_digits("0120"), 120);
}

TEST(DataSources, LabelObjectSourcesFollowTextsAndEndCycles) {
    JobRun job;
    CommandXml xml("101", "50", "203", "1", "2");
    TextSpec counter;
    counter.name = "Counter";
    counter.sources = {screen("5", Source::counter())};
    xml.add_text(counter);
    TextSpec follower;
    follower.name = "Follower";
    follower.row = "0120";
    follower.sources = {screen("No. "), label_object(base64("Counter"))};
    xml.add_text(follower);
    TextSpec a;
    a.name = "A";
    a.row = "0140";
    // A follows B and B follows A, so following the references without an end would never return.
    // A keeps its own "a" and B, which has nothing of its own, gives an empty text that still
    // takes a record.
    a.sources = {screen("a"), label_object(base64("B"))};
    xml.add_text(a);
    TextSpec b;
    b.name = "B";
    b.row = "0160";
    b.sources = {label_object(base64("A"))};
    xml.add_text(b);
    TextSpec lost;
    lost.name = "Lost";
    lost.row = "0180";
    lost.sources = {screen("x"), label_object(base64("Nobody"))};
    xml.add_text(lost);
    ASSERT_EQ(job.run(xml), kJobDone);
    dpltest::Stream st = job.read(label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 2u);
    // The follower takes the counter's value, not its counted text, and stays in the format with
    // the cyclic pair and the lost one.
    EXPECT_EQ(dpltest::record_data(st.labels[0], dpltest::RecordKind::Text),
              (std::vector<std::string>{"No. 5", "a", "", "x", "5"}));
    // Only the counter's record differs from the first label. It stands last although it was added
    // first, so these lists are in the order of printing, not of adding.
    EXPECT_EQ(dpltest::record_data(st.labels[1], dpltest::RecordKind::Text),
              (std::vector<std::string>{"No. 5", "a", "", "x", "6"}));
}

TEST(DataSources, AFollowedObjectThatIsNoTextGivesNothing) {
    ObjectList objects;
    auto line = std::make_unique<CDrawBase>();
    line->name = "Shape";
    // The list owns the shape from here on, so its name has to be set before the move.
    objects.push_back(std::move(line));
    CDataSource_Label l;
    l.parse_settings("Shape");
    EXPECT_EQ(l.uses_database(objects), 0);
    EXPECT_EQ(l.get_value_text(objects), "");
    // Checked after the two calls that are given the list, since only they have objects to look
    // through.
    EXPECT_EQ(l.followed, nullptr);
}

} // namespace
