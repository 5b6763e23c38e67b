#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/CPdf417Encoder.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"

#include "SymbolRender.h"

#include <gtest/gtest.h>

using zelmark::CPdf417Encoder;
using zelmark::CPdf417Settings;

namespace {

CPdf417Settings fixed(int columns, int level, bool truncated = false) {
    CPdf417Settings s;
    s.columns = columns;
    s.security_level = level;
    s.truncated = truncated;
    s.automatic_columns = false;
    s.automatic_level = false;
    return s;
}

} // namespace

TEST(Pdf417Compaction, CodewordsOfTheEdgeCases) {
    struct Case {
        std::string text;
        std::vector<int> codewords;
    } cases[] = {
        {"", {2, 900}},
        {"A", {3, 900, 29}},              // values 0, 29
        {"aBc", {5, 900, 810, 811, 89}},  // values 27 0 27 1 2 29: alpha shift, then Lower again
        {"A1b", {5, 900, 28, 57, 59}},    // 0 28 1 27 1 29: mixed latch, lower latch
        {"1A!", {5, 900, 841, 840, 880}}, // 28 1 28 0 29 10: alpha latch from Mixed, punctuation shift
        // A byte outside the text table: shifted alone (913), a pad value before the shift when
        // the values are odd; the sub-mode stays after it (Lower for "b").
        {"\x01"
         "A\x7f",
         {7, 900, 913, 1, 29, 913, 127}},
        {"123\x1d", {6, 900, 841, 63, 913, 29}},
        {"a\x7f"
         "b",
         {6, 900, 810, 913, 127, 59}},
        // A run of them latched into byte compaction (901, 924 for a multiple of 6), text latched
        // again after it in Alpha.
        {"ABC\x1e\x1d"
         "DEF",
         {10, 900, 1, 89, 901, 30, 29, 900, 94, 179}},
        {"a\x1e\x1d"
         "b",
         {8, 900, 810, 901, 30, 29, 900, 811}},
        {"\x7f\x7f\x7f\x7f\x7f", {7, 901, 127, 127, 127, 127, 127}},
        {std::string(6, '\x7f'), {7, 924, 213, 598, 413, 118, 87}},
        {"中文字", {7, 924, 359, 894, 845, 109, 338}}, // D6D0CEC4D7D6 in base 900
        {"中文字A", {8, 901, 359, 894, 845, 109, 338, 65}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPdf417Encoder::compact(platform::text::utf8_to_cp936(c.text)), c.codewords) << c.text;
    }
    EXPECT_EQ(CPdf417Encoder::text_values("aBc"), (std::vector<int>{27, 0, 27, 1, 2}));
}

TEST(Pdf417Sizing, LevelColumnsAndRows) {
    struct Level {
        int n, level;
    } levels[] = {{2, 2}, {40, 2}, {41, 3}, {160, 3}, {161, 4}, {320, 4}, {321, 5}, {863, 5}, {864, 7}};
    for (const Level& l : levels) EXPECT_EQ(CPdf417Encoder::automatic_level(l.n), l.level) << l.n;

    CPdf417Encoder enc;
    // An empty text: level 2, 8 error-correction codewords, 1 column, 10 rows, no pad.
    auto empty = enc.encode("", CPdf417Settings{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->security_level, 2);
    EXPECT_EQ(empty->columns, 1);
    EXPECT_EQ(empty->rows, 10);
    EXPECT_EQ(empty->codewords, (std::vector<int>{2, 900}));
    EXPECT_EQ(empty->sequence.size(), 10u);

    // Padding: 3 columns, level 0: 3 data and 2 error-correction codewords take 3 rows of 3.
    auto padded = enc.encode("AB", fixed(3, 0));
    ASSERT_TRUE(padded);
    EXPECT_EQ(padded->rows, 3);
    EXPECT_EQ(padded->codewords, (std::vector<int>{7, 900, 1, 900, 900, 900, 900})); // "AB" = codeword 1, 4 pads
    EXPECT_EQ(padded->sequence.size(), 9u);

    // 146 capitals are 73 codewords, n = 75, level 3: 91 codewords. One fixed column fails; automatic
    // columns give 2 columns and 46 rows.
    const std::string capitals146(146, 'X');
    CPdf417Settings one_column;
    one_column.automatic_columns = false;
    one_column.columns = 1;
    EXPECT_FALSE(enc.encode(capitals146, one_column));
    EXPECT_EQ(enc.error_text(), "数据超过设置的最大容量!");
    auto automatic = enc.encode(capitals146, CPdf417Settings{});
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->security_level, 3);
    EXPECT_EQ(automatic->columns, 2);
    EXPECT_EQ(automatic->rows, 46);
    // 144 capitals give 90 codewords: exactly 90 rows of one column.
    auto ninety = enc.encode(std::string(144, 'X'), one_column);
    ASSERT_TRUE(ninety);
    EXPECT_EQ(ninety->rows, 90);

    // The row minimum stretches the symbol with pads.
    CPdf417Settings tall = fixed(2, 0);
    tall.row_minimum = 12;
    auto stretched = enc.encode("AB", tall);
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->rows, 12);
    EXPECT_EQ(stretched->codewords[0], 22);

    // Widths: 17 (C + 4) + 1, truncated 17 (C + 2) + 1.
    EXPECT_EQ(enc.encode("12345678", fixed(3, 1))->matrix.columns(), 120);
    EXPECT_EQ(enc.encode("12345678", fixed(3, 1, true))->matrix.columns(), 86);
}

TEST(Pdf417Sizing, CapacityMessagesAtTheLimits) {
    CPdf417Encoder enc;
    // 1716 capitals: n = 860, level 5, 924 codewords in 11 columns of 84 rows, the largest that fits.
    auto largest = enc.encode(std::string(1716, 'X'), CPdf417Settings{});
    ASSERT_TRUE(largest) << enc.error_text();
    EXPECT_EQ(largest->security_level, 5);
    EXPECT_EQ(largest->columns, 11);
    EXPECT_EQ(largest->rows, 84);
    // One codeword more needs 85 rows of 11: 935 > 928.
    EXPECT_FALSE(enc.encode(std::string(1717, 'X'), CPdf417Settings{}));
    EXPECT_EQ(enc.error_text(), "数据超过最大容量!");

    // Texts over 3000 bytes, and texts of 3000 that compact to two values a character, fail cleanly.
    std::string chinese;
    for (int i = 0; i < 1500; ++i) chinese += "中"; // 3000 code-page-936 bytes
    const std::string cases[] = {std::string(3001, 'A'), std::string(3000, '!'), chinese};
    for (const std::string& text : cases) {
        EXPECT_FALSE(enc.encode(text, CPdf417Settings{})) << text.size();
        EXPECT_EQ(enc.error_text(), "数据超过最大容量!");
        EXPECT_FALSE(enc.encode(text, fixed(30, 8)));
    }
    // Level 8 takes 512 error-correction codewords: with 30 columns a short text fits.
    EXPECT_TRUE(enc.encode("A", fixed(30, 8)));
}

TEST(Pdf417ErrorCorrection, CodewordsOfTheStandardExample) {
    // The symbol "PDF417" of the standard's worked example: length 5, text codewords 453 178 121 239,
    // level 1.
    EXPECT_EQ(CPdf417Encoder::error_correction({5, 453, 178, 121, 239}, 1), (std::vector<int>{452, 327, 657, 619}));
    // The same text here carries the text latch, which the example leaves out as the default mode.
    EXPECT_EQ(CPdf417Encoder::compact("PDF417"), (std::vector<int>{6, 900, 453, 178, 121, 239}));
    // Level 0 is two codewords, level 8 is 512.
    EXPECT_EQ(CPdf417Encoder::error_correction({5, 453, 178, 121, 239}, 0).size(), 2u);
    EXPECT_EQ(CPdf417Encoder::error_correction({5, 453, 178, 121, 239}, 8).size(), 512u);
}

TEST(Pdf417Rows, RowIndicators) {
    // 10 rows, 1 column, level 2: rows 0..5.
    const int left[] = {3, 6, 0, 33, 36, 30};
    const int right[] = {0, 3, 6, 30, 33, 36};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(CPdf417Encoder::left_row_indicator(r, 10, 1, 2), left[r]) << r;
        EXPECT_EQ(CPdf417Encoder::right_row_indicator(r, 10, 1, 2), right[r]) << r;
    }
    // 90 rows, 30 columns, level 8, the last row (cluster 2 of group 29).
    EXPECT_EQ(CPdf417Encoder::left_row_indicator(89, 90, 30, 8), 870 + 29);
    EXPECT_EQ(CPdf417Encoder::right_row_indicator(89, 90, 30, 8), 870 + 24 + 2);

    // The matrix rows: start pattern, then the indicator of the row's cluster; the normal stop.
    CPdf417Encoder enc;
    auto s = enc.encode("PDF417", fixed(2, 1));
    ASSERT_TRUE(s);
    const std::string start = "11111111010101000";
    const std::string stop = "111111101000101001";
    for (int r = 0; r < s->rows; ++r) {
        std::string row;
        for (int c = 0; c < s->matrix.columns(); ++c) row += s->matrix.at(r, c) ? '1' : '0';
        EXPECT_EQ(row.substr(0, 17), start);
        EXPECT_EQ(row.substr(row.size() - 18), stop);
    }
    auto t = enc.encode("PDF417", fixed(2, 1, true));
    ASSERT_TRUE(t);
    for (int r = 0; r < t->rows; ++r) {
        EXPECT_EQ(t->matrix.at(r, t->matrix.columns() - 1), 1);
        EXPECT_EQ(t->matrix.at(r, t->matrix.columns() - 2), 0);
    }
}

TEST(Pdf417Decode, ZXingReadsTheRenderedSymbols) {
    struct Case {
        const char* name;
        std::string text;
        CPdf417Settings settings;
    } cases[] = {
        {"default", "12345678", CPdf417Settings{}},
        {"level 0, 3 columns", "Hello, World! aBc", fixed(3, 0)},
        {"level 4, 6 columns", "PDF417 {level} 4 ~ |six| columns", fixed(6, 4)},
        {"level 8, 10 columns", "Level eight", fixed(10, 8)},
        {"truncated", "Truncated symbol 42", fixed(4, 2, true)},
        {"truncated automatic", "Truncated automatic",
         [] {
             CPdf417Settings s;
             s.truncated = true;
             return s;
         }()},
        {"numeric", "01234567890123456789012345678901234567890123456789", CPdf417Settings{}},
        {"controls", "line1\r\nline2\tend;<>@[\\]_`\"'?", fixed(5, 3)},
        {"chinese", "中文条码测试", CPdf417Settings{}},
        {"chinese 7 bytes", "中文字A", fixed(2, 2)},
        {"bytes", "Grüße aus Köln", fixed(4, 3)},
        {"long", std::string(400, 'x') + "END", CPdf417Settings{}},
    };
    for (const Case& c : cases) {
        CPdf417Encoder enc;
        auto s = enc.encode(c.text, c.settings);
        ASSERT_TRUE(s) << c.name << ": " << enc.error_text();
        const QImage img = testrender::render_matrix(s->matrix, 2, 3, 2);
        const testrender::Decoded d = testrender::decode(img, ZXing::BarcodeFormat::PDF417);
        ASSERT_TRUE(d.ok) << c.name;
        // Code-page-936 bytes, or UTF-8 under ECI 26 ("Grüße aus Köln": neither ß nor ö is in
        // code page 936).
        EXPECT_EQ(d.bytes, zelmark::encoders::symbol_bytes(c.text).bytes) << c.name;
        EXPECT_EQ(zelmark::encoders::symbol_bytes(c.text).eci == zelmark::encoders::kEciUtf8,
                  c.name == std::string("bytes"))
            << c.name;
    }
}

// Every byte of the text reads back: control characters and DEL, which text compaction has no
// value for, go into byte compaction (shifted alone, latched in a run) and the text goes on in
// the sub-mode it was in.
TEST(Pdf417Decode, EveryByteReadsBack) {
    std::string all_ascii;
    for (int c = 0; c < 128; ++c) all_ascii += static_cast<char>(c);
    const std::string texts[] = {
        std::string("[)>\x1e") + "01\x1d" + "0246290\x1d" + "840\x1d" + "01\x1d" + "56227485",
        "123\x1d",
        "\r\r\r\r\x08\r",
        "1\x7f",
        std::string("ABCD\x7f") + "FGH",
        "ABCDEF1234567890123\x7f\x7f\x7f\x7fVWXYZ",
        "\x7f\x7f\x7f\x7f\x7f",
        std::string(6, '\x7f'),
        std::string("a\x01\x02\x03\x04\x05\x06") + "b",
        std::string("A\x01\x02\x03\x04\x05\x06\x07") + "B",
        std::string("ab\x1f") + "cd aBc\x1f" + "d 12\x1f" + "34 a;\x1f;b",
        std::string("x\0y\0", 4),
        all_ascii,
        all_ascii + all_ascii,
    };
    for (const std::string& text : texts) {
        for (const CPdf417Settings& settings : {CPdf417Settings{}, fixed(3, 4, true)}) {
            CPdf417Encoder enc;
            auto s = enc.encode(text, settings);
            ASSERT_TRUE(s) << testing::PrintToString(text) << ": " << enc.error_text();
            const testrender::Decoded d =
                testrender::decode(testrender::render_matrix(s->matrix, 2, 3, 2), ZXing::BarcodeFormat::PDF417);
            ASSERT_TRUE(d.ok) << testing::PrintToString(text);
            EXPECT_EQ(d.content.eci, -1) << testing::PrintToString(text);
            EXPECT_EQ(d.content.bytes, text);
        }
    }
    // In a text of double-byte characters every byte is byte-compacted already: DEL among them.
    CPdf417Encoder enc;
    auto s = enc.encode("\u4e2d\u6587\x7f\x1d", CPdf417Settings{});
    ASSERT_TRUE(s);
    const testrender::Decoded d =
        testrender::decode(testrender::render_matrix(s->matrix, 2, 3, 2), ZXing::BarcodeFormat::PDF417);
    EXPECT_EQ(d.content.eci, 29);
    EXPECT_EQ(d.content.bytes, "\xd6\xd0\xce\xc4\x7f\x1d");
}
