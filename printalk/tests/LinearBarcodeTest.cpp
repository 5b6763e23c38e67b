// Linear printer barcodes: data rules, check characters, code sets and readable texts.
#include <gtest/gtest.h>

#include "printalk/CBarcode_Codabar.h"
#include "printalk/CBarcode_Code128.h"
#include "printalk/CBarcode_Code39.h"
#include "printalk/CBarcode_Code39FullASCII.h"
#include "printalk/CBarcode_Code93.h"
#include "printalk/CBarcode_I2of5.h"
#include "printalk/CBarcode_MSI.h"
#include "printalk/CBarcode_Telepen.h"
#include "printalk/tests/PrintalkTestSupport.h"

namespace {

using namespace printalk;
using pttest::BarcodeSpec;
using pttest::CommandXml;
using pttest::JobRun;

const ObjectList kNone;

std::string filtered(CBarcode& b, const std::string& data) {
    b.print_data = data;
    std::string out;
    b.filter_data(data, &out, kNone);
    return out;
}
std::string readable(CBarcode& b, const std::string& data) {
    b.print_data = data;
    std::string out;
    b.get_readable_text(data, &out, kNone);
    return out;
}
int bitmap(CBarcode& b) {
    int flag = -1;
    b.needs_bitmap(&flag, 203);
    return flag;
}

std::string code128(const std::string& keyword, const std::string& data) {
    CBarcode_Code128 b;
    b.code_set = keyword;
    std::string printable = filtered(b, data), codes, record;
    b.encode_data(keyword, printable, &codes, &record);
    return record;
}

TEST(Code128, CodeSetsStartCharactersAndChanges) {
    struct Case {
        const char* keyword;
        std::string data, record;
    };
    const Case cases[] = {
        {"CODESETC", "12345", "C012345"},
        {"CODESETC", "", "C00"},
        {"CODESETA", "ab\x01Z", "A\x01Z"},
        {"CODESETA", "abc", "A0"},
        {"CODESETB", "a\tb", "Bab"},
        {"AUTOSET", "AB1234", "BAB&D1234"},
        {"AUTOSET", "12345", "C1234&E5"},
        {"AUTOSET", "12", "C12"},
        {"AUTOSET", "123", "B123"},
        {"AUTOSET", "", "B<>"},
        {"AUTOSETA", "abc", "Babc"},
        {"AUTOSETA", "ABC", "AABC"},
        {"AUTOSET", "A\tb", "AA\t&Eb"},
        {"AUTOSET", "A\tB", "BA&F\tB"},
        {"AUTOSET",
         "ab\x01"
         "c",
         "Bab&C\x01"
         "c"},
        {"AUTOSET", "1234ab", "C1234&Eab"},
        {"AUTOSET", "x\xB0y", "Bxy"},
        {"codeseta", "ABC", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(code128(c.keyword, c.data), c.record) << c.keyword << " " << c.data;
    CBarcode_Code128 b;
    EXPECT_EQ(b.choose_start_code(3, "\x01"
                                     "abc"),
              103);
    EXPECT_EQ(b.choose_start_code(3, "AB\x01"), 104);
    EXPECT_EQ(b.choose_start_code(3, "a\x01"), 104);
    EXPECT_EQ(b.choose_start_code(4, "1234"), 105);
    EXPECT_EQ(b.choose_start_code(7, "1234"), 0);
    EXPECT_EQ(b.choose_start_code(0, ""), 0);
}

TEST(Code39, RecordDataReadableTextAndBitmapChoice) {
    CBarcode_Code39 b;
    b.Special = "SS11C";
    EXPECT_EQ(filtered(b, "CODE39"), "CODE39W");
    EXPECT_EQ(readable(b, "CODE39"), "CODE39W");
    EXPECT_EQ(bitmap(b), 0);
    EXPECT_EQ(filtered(b, "abc"), "0000");
    EXPECT_EQ(filtered(b, ""), "000");
    b.Special = "SS11U";
    EXPECT_EQ(filtered(b, "abc"), "000");
    b.Special = "**11C";
    EXPECT_EQ(bitmap(b), 1);
    EXPECT_EQ(readable(b, "AB"), "*AB" + std::string(1, CBarcode_Code39::character_of(10 + 11)) + "*");
    b.Special = "";
    EXPECT_EQ(bitmap(b), 1);
    b.Special = "S*";
    EXPECT_EQ(bitmap(b), 1);
}

TEST(Code39, FullAsciiKeepsAsciiAndShowsTheCheckOnlyInTheReadableText) {
    CBarcode_Code39FullASCII b;
    b.Special = "SS11C";
    EXPECT_EQ(filtered(b, "a"), "a");
    EXPECT_EQ(readable(b, "a"), "a8");
    EXPECT_EQ(filtered(b, ""), "<0>");
    // A two-byte character at an even position becomes one "0".
    EXPECT_EQ(filtered(b, "A\xD6\xD0"
                          "B"),
              "A0B");
    EXPECT_EQ(filtered(b, "\xD6\xD0"), "0");
}

TEST(Codabar, StartAndStopLettersAroundTheCleanedData) {
    CBarcode_Codabar b;
    b.Special = "ab1";
    b.start = 'a';
    b.stop = 'b';
    EXPECT_EQ(filtered(b, "123"), "a123b");
    EXPECT_EQ(filtered(b, ""), "a000b");
    EXPECT_EQ(filtered(b, "1x2"), "a102b");
    b.Special = "ab0";
    EXPECT_EQ(readable(b, "123"), "123");
    b.Special = "xy1";
    b.start = 'x';
    b.stop = 'y';
    EXPECT_EQ(filtered(b, "123"), "a123a");
}

TEST(Code93, KeepsAsciiAndMarksEmptyData) {
    CBarcode_Code93 b;
    EXPECT_EQ(filtered(b, ""), "<0>");
    EXPECT_EQ(filtered(b, "A\xD6\xD0z"), "Az");
    EXPECT_EQ(bitmap(b), 0);
}

TEST(Interleaved2of5, CheckDigitLeadingZeroAndBearers) {
    CBarcode_I2of5 b;
    b.check_flag = "1";
    b.option2 = "1";
    b.bearer = "BORDERSTYLE_NONOFBORDER";
    EXPECT_EQ(filtered(b, "1234"), "012348");
    EXPECT_EQ(readable(b, "1234"), "01234");
    EXPECT_EQ(filtered(b, "12a3"), "1236");
    EXPECT_EQ(readable(b, "12a3"), "123");
    EXPECT_EQ(bitmap(b), 0);
    b.bearer = "BORDERSTYLE_BSRECTANGEL";
    EXPECT_EQ(bitmap(b), 1);
    b.bearer = "BORDERSTYLE_BSUPANDDOWN";
    EXPECT_EQ(bitmap(b), 1);
    b.check_flag = "0";
    EXPECT_EQ(filtered(b, "x"), "00");
    EXPECT_EQ(readable(b, "123"), "0123");
}

TEST(Telepen, NumericNativeFormsAndTheCheckCharacter) {
    CBarcode_Telepen b;
    b.start_text = "_";
    b.stop_text = "z";
    b.option2 = "0";
    b.option3 = "0";
    b.mode = "DIGIT";
    EXPECT_EQ(filtered(b, "12"), "12");
    EXPECT_EQ(bitmap(b), 0);
    b.option3 = "1";
    EXPECT_EQ(readable(b, "12"), "_12z");
    b.option2 = "1";
    // "1" and "2": 49 + 50 = 99, so 127 - 99 = 28.
    EXPECT_EQ(filtered(b, "1a2"), std::string("12") + static_cast<char>(28));
    b.mode = "CHARACTOR";
    EXPECT_EQ(bitmap(b), 1);
    EXPECT_EQ(filtered(b, ""), "<>");
    b.mode = "DIGIT";
    b.start_text = "0";
    EXPECT_EQ(bitmap(b), 1);
}

TEST(Msi, AlwaysABitmap) {
    CBarcode_MSI b;
    EXPECT_EQ(bitmap(b), 1);
    EXPECT_EQ(filtered(b, "12a"), "12a");
}

// Through a job: the record bytes of a natively printed barcode.
TEST(LinearRecords, Code93RecordAndTheFrameOfEmptyWidthsAndLongData) {
    JobRun job;
    CommandXml xml("101", "50", "203");
    BarcodeSpec b;
    b.sub_type = "CODE93";
    b.type = "o";
    b.wide = "3";
    b.narrow = "1";
    b.height = "050";
    b.row = "0120";
    b.column = "0035";
    b.special = "";
    b.sources = {pttest::screen("ABC")};
    xml.add_barcode(b);
    BarcodeSpec c = b;
    c.name = "Second";
    c.wide = "";
    c.narrow = "";
    c.row = "12";
    c.sources = {pttest::screen(std::string(2100, 'X'))};
    xml.add_barcode(c);
    BarcodeSpec flat = b;
    flat.name = "Flat";
    flat.height = "000";
    xml.add_barcode(flat);
    ASSERT_EQ(job.run(xml), kJobDone);
    const std::string s = job.stream();
    EXPECT_NE(s.find("\r\n1o3105001200035ABC\r\n"), std::string::npos);
    EXPECT_NE(s.find("\r\n1oUU05000120035" + std::string(2100, 'X') + "\r\n"), std::string::npos);
    EXPECT_EQ(s.find("1o3105001200035ABC", s.find("1o3105001200035ABC") + 1), std::string::npos); // the flat one
    dpltest::Stream st = job.read(pttest::label_size(101, 50));
    ASSERT_EQ(st.labels.size(), 1u);
    EXPECT_EQ(st.labels[0].records.size(), 2u);
}

// A reversed readable text: the printer prints the symbol, and Glyphcast draws it again into the
// image of each label of the label loop.
TEST(LinearRecords, Code128WithAReversedReadableTextIsWrittenAndDrawn) {
    JobRun job;
    CommandXml xml("101", "50", "203");
    BarcodeSpec b;
    b.readable = true;
    b.reverse = "1";
    b.sources = {pttest::screen("AB12", pttest::Source::counter())};
    xml.add_barcode(b);
    ASSERT_EQ(job.run(xml), kJobDone);
    dpltest::Stream st = job.read(pttest::label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 1u);
    EXPECT_EQ(dpltest::record_data(st.labels[0], dpltest::RecordKind::Barcode), (std::vector<std::string>{"BAB12"}));
    EXPECT_EQ(st.downloaded.size(), 1u);
}

} // namespace
