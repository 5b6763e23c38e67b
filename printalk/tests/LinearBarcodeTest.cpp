// Linear printer barcodes: data rules, check characters, code sets and readable texts.
#include <gtest/gtest.h>

#include <QImage>

#include "printalk/CBarcode_Codabar.h"
#include "printalk/CBarcode_Code128.h"
#include "printalk/CBarcode_Code39.h"
#include "printalk/CBarcode_Code39FullASCII.h"
#include "printalk/CBarcode_Code93.h"
#include "printalk/CBarcode_I2of5.h"
#include "printalk/CBarcode_MSI.h"
#include "printalk/CBarcode_Telepen.h"
#include "printalk/tests/PrintalkTestSupport.h"
#include "tests/common/GlyphcastTestSupport.h"

namespace {

using namespace printalk;
using pttest::BarcodeSpec;
using pttest::CommandXml;
using pttest::JobRun;
using pttest::TextSpec;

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
        // Code set A's control bytes as the printer's letters for them: "a" for SOH, DEL for US.
        {"CODESETA", "ab\x01Z", "AaZ"},
        {"CODESETA", "\x1F\x1B\x7F", "A\x7F{"},
        {"CODESETA", "abc", "A0"},
        {"CODESETB", "a\tb", "Bab"},
        {"CODESETB", "a\x7F", "Ba\x7F"},
        {"AUTOSET", "AB1234", "BAB&D1234"},
        {"AUTOSET", "12345", "C1234&E5"},
        {"AUTOSET", "12", "C12"},
        {"AUTOSET", "123", "B123"},
        {"AUTOSET", "", "B<>"},
        {"AUTOSETA", "abc", "Babc"},
        {"AUTOSETA", "ABC", "AABC"},
        {"AUTOSET", "A\tb", "AAi&Eb"},
        {"AUTOSET", "A\tB", "BA&FiB"},
        {"AUTOSET",
         "ab\x01"
         "c",
         "Bab&Cac"},
        // DEL is in code set B only.
        {"AUTOSET", "A\x1F\x7F", "AA\x7F&E\x7F"},
        {"AUTOSETA", "12345\x7F", "C1234&F5&E\x7F"},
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

// Code 39 of lower-case letters is one symbol whether the printer makes it from the record or it
// comes in the label's image (start and stop "*"): each letter is the "0" Code 39 has for a
// character it lacks, as in the editor, the print job and the export; never the full-ASCII pairs
// "+A+B+C", which Glyphcast's "a" (Code 39 full ASCII) would draw.
TEST(Code39, LowerCaseLettersAreOneSymbolInTheRecordAndInTheImage) {
    for (const char* special : {"SS00U", "**00U"}) {
        SCOPED_TRACE(special);
        JobRun job;
        CommandXml xml;
        BarcodeSpec b;
        b.sub_type = "CODE39";
        b.type = "a";
        b.special = special;
        b.row = "0150";
        b.sources = {pttest::screen("abc")};
        xml.add_barcode(b);
        ASSERT_EQ(job.run(xml), kJobDone);
        const dpltest::Stream st = job.read(pttest::label_size(101, 50));
        ASSERT_TRUE(st.ok()) << st.error_text();
        const std::vector<std::string> records = dpltest::record_data(st.labels.at(0), dpltest::RecordKind::Barcode);
        if (special[0] == 'S') {
            EXPECT_EQ(records, std::vector<std::string>{"000"});
            EXPECT_TRUE(st.all_downloads.empty());
            continue;
        }
        EXPECT_TRUE(records.empty());
        ASSERT_FALSE(st.all_downloads.empty());
        const dpltest::PrintedImage p = dpltest::printed(st.all_downloads.back());
        QImage image(p.width, p.height, QImage::Format_RGB32);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) image.setPixel(x, y, p.at(x, y) ? 0xFF000000 : 0xFFFFFFFF);
        EXPECT_EQ(glyphtest::decode(image, ZXing::BarcodeFormat::Code39), "000");
        EXPECT_EQ(glyphtest::decode(image, ZXing::BarcodeFormat::Code39, {.code39_extended = true}), "000");
    }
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

// MSI Plessey is drawn into the label's picture by Glyphcast: the modulo-11 check digit of ten
// digits weighs them 2 to 9 and again from 2 (NCR's weighting), bar for bar zint's.
TEST(Msi, ModuloElevenCheckOfTenDigitsInTheLabelsPicture) {
    JobRun job;
    CommandXml xml("101", "50", "203");
    BarcodeSpec b;
    b.sub_type = "MSIPLESSEY";
    b.type = "k";
    b.special = "30"; // check method 2, modulo 11; the readable text is not shown
    b.wide = "5";
    b.narrow = "2";
    b.row = "0100";
    b.column = "0020";
    b.sources = {pttest::screen("1234567890")};
    xml.add_barcode(b);
    ASSERT_EQ(job.run(xml), kJobDone);
    const dpltest::Stream st = job.read(pttest::label_size(101, 50));
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_FALSE(st.all_downloads.empty());
    const dpltest::PrintedImage picture = dpltest::printed(st.all_downloads.back());
    // A row through the middle of the bars, two dots a module from the first bar.
    int top = -1, left = -1;
    for (int y = 0; y < picture.height && top < 0; ++y)
        for (int x = 0; x < picture.width && top < 0; ++x)
            if (picture.at(x, y)) top = y, left = x;
    ASSERT_GE(top, 0);
    std::string bars;
    for (int x = left + 1; x < picture.width; x += 2) bars += picture.at(x, top + 20) ? '1' : '0';
    while (!bars.empty() && bars.back() == '0') bars.pop_back();
    EXPECT_EQ(bars, glyphtest::zint_rows(47, "1234567890", "--vers=5").back());
}

// A damaged command XML: a rotation between or beyond the quarter turns, or none, and addresses and
// widths far beyond any label. Every record gets a rotation and positions the printer takes, and
// no number overflows on the way (the sanitizers' build stops at one).
TEST(LinearRecords, DamagedRotationsAndNumbersGiveRecordsThePrinterTakes) {
    JobRun job;
    CommandXml xml("101", "50", "203", "1", "1", "English US", "2");
    const std::pair<const char*, char> rotations[] = {{"45", '4'}, {"", '1'}, {"2147483647", '4'}, {"-90", '2'}};
    std::string expected;
    int n = 0;
    for (auto [rotation, digit] : rotations) {
        BarcodeSpec b;
        b.name = "Turned " + std::to_string(n++);
        b.rotation = rotation;
        b.sources = {pttest::screen("ROT")};
        xml.add_barcode(b);
        expected += digit;
    }
    // Drawn into the picture as well (reversed readable text) and turned for the label direction.
    BarcodeSpec far;
    far.name = "Far";
    far.rotation = "2147483647";
    far.row = "99999999999";
    far.column = "-2147483648";
    far.judge = "1";
    far.readable = true;
    far.reverse = "1";
    far.font_size = "2147483647.000000";
    far.sources = {pttest::screen("FAR")};
    TextSpec far_font;
    far_font.rotation = "2147483647*";
    far_font.row = far_font.centre_row = "4294967295";
    far_font.column = far_font.centre_column = "99999999999";
    far_font.judge = "1";
    far_font.sources = far.sources;
    xml.add_barcode(far, &far_font);
    expected += '4';
    TextSpec text;
    text.rotation = "-2147483648";
    text.underline = "1";
    text.row = text.centre_row = "99999999999";
    text.column = text.centre_column = "-99999999999";
    text.size = "A2147483647";
    text.width = "2147483647";
    text.judge = "1";
    text.sources = {pttest::screen("Far text")};
    xml.add_text(text);
    ASSERT_EQ(job.run(xml), kJobDone);
    const dpltest::Stream st = job.read();
    ASSERT_TRUE(st.ok()) << st.error_text();
    ASSERT_EQ(st.labels.size(), 1u);
    std::string written;
    for (const dpltest::Record& r : st.labels[0].records)
        if (r.kind == dpltest::RecordKind::Barcode) written += r.rotation;
    EXPECT_EQ(written, expected);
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
