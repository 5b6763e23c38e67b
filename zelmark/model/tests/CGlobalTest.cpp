#include "zelmark/model/CGlobal.h"
#include "tests/common/TestSupport.h"
#include "zelmark/model/CGlobalFunctions.h"

#include <gtest/gtest.h>
#include <stdexcept>

using zelmark::CGlobal;

TEST(CGlobalErrorBox, TextsAndCaptions) {
    struct Case {
        std::uint32_t code;
        std::string location, text, caption;
    } cases[] = {
        {0xE4000263u, "", "Error code : 0X00000263", "internal error : 001"},
        {0xE8000451u, "", "Error code : 0X00000451", "internal error : 003"},
        {0xE800021Au, "", "Error code : 0X0000021A", "internal error : 003"},
        {0xE2000007u, "", "Error code : 0X00000007", "internal error : 002"},
        {0xE1000014u, "", "Error code : 0X00000014", "internal error : 004"},
        {0xE800058Cu, "", "Error code : 0X0000058C", "internal error : 003"}, // a Zelfeed code
        {0xEFFFFFFFu, "000002DE", "Error code : 000002DE", "internal error : 000"},
        {0xEFFFFFFFu, "0000036a", "Error code : 0000036a", "internal error : 000"}, // shown as given
        {0xE4000263u, "0000abcd", "Error code : 0000abcd", "internal error : 001"},
        {2u, "", "Error code : ", " : No such file or directory"}, // bit 29 clear: system text
        {13u, "00000010", "Error code : 00000010", " : Permission denied"},
        {0x80070005u, "", "Error code : ", " : "}, // bit 29 clear, no system text
    };
    for (const auto& c : cases) {
        testsupport::RecordingMessages rec;
        CGlobal::show_error(c.code, c.location);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, c.text) << std::hex << c.code;
        EXPECT_EQ(rec.messages[0].caption, c.caption) << std::hex << c.code;
        EXPECT_EQ(rec.messages[0].flags, unsigned(platform::MB_OK)); // OK button, no icon
    }
}

TEST(CGlobalErrorBox, DescribeErrorSplitsTheCode) {
    int flag = -1;
    std::string caption = "x", category = "y", location;
    CGlobal::describe_error(0xE4000263u, flag, caption, category, location);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(caption, "internal error");
    EXPECT_EQ(category, "001");
    EXPECT_EQ(location, "0X00000263");
    location = "keep";
    CGlobal::describe_error(2u, flag, caption, category, location);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(caption, "");
    EXPECT_EQ(category, "No such file or directory");
    EXPECT_EQ(location, "keep");
}

TEST(CGlobalErrorBox, GuardShowsThrownCodesAndStrayExceptions) {
    testsupport::RecordingMessages rec;
    EXPECT_TRUE(CGlobal::guard(0x2DE, [] {}));
    EXPECT_FALSE(CGlobal::guard(0x2DE, [] { platform::throw_code(0xE4000263u); }));
    EXPECT_FALSE(CGlobal::guard(0x2DE, [] { throw std::runtime_error("stray"); }));
    EXPECT_EQ(CGlobal::guard_or(0x2DF, -1, [] { return 7; }), 7);
    EXPECT_EQ(CGlobal::guard_or(0x2DF, -1, []() -> int { throw std::bad_alloc(); }), -1);
    ASSERT_EQ(rec.messages.size(), 3u);
    EXPECT_EQ(rec.messages[0].text, "Error code : 0X00000263");
    EXPECT_EQ(rec.messages[0].caption, "internal error : 001");
    EXPECT_EQ(rec.messages[1].text, "Error code : 000002DE");
    EXPECT_EQ(rec.messages[1].caption, "internal error : 000");
    EXPECT_EQ(rec.messages[2].text, "Error code : 000002DF");
}

TEST(CGlobalLayout, EightLabelOrders) {
    // Two rows, three columns; numbers of the cells (0,0) (0,1) (0,2) (1,0) (1,1) (1,2).
    struct Case {
        int corner, direction;
        int n[6];
    } cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 5}}, {0, 1, {0, 2, 4, 1, 3, 5}}, {1, 0, {2, 1, 0, 5, 4, 3}},  {1, 1, {4, 2, 0, 5, 3, 1}},
        {2, 0, {3, 4, 5, 0, 1, 2}}, {2, 1, {1, 3, 5, 0, 2, 4}}, {3, 0, {5, 4, 3, 2, 1, 0}},  {3, 1, {5, 3, 1, 4, 2, 0}},
        {4, 1, {0, 1, 2, 3, 4, 5}}, {1, 2, {0, 1, 2, 3, 4, 5}}, {-1, 0, {0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
        for (int cell = 0; cell < 6; ++cell) {
            int index = -1;
            EXPECT_EQ(CGlobal::get_label_order_index(cell / 3, cell % 3, 2, 3, c.corner, c.direction, index), 0u);
            EXPECT_EQ(index, c.n[cell]) << "corner " << c.corner << " direction " << c.direction << " cell " << cell;
        }
    // No rows or columns: refused with the layout status.
    int index = -1;
    EXPECT_EQ(CGlobal::get_label_order_index(0, 0, 2, 0, 3, 1, index), CGlobal::kLabelsTooWide);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(CGlobal::get_label_order_index(0, 0, 0, 3, 3, 1, index), CGlobal::kLabelsTooHigh);
}

TEST(CGlobalLayout, LayoutArithmetic) {
    const double kUntouched = -99;
    struct Case {
        const char* name;
        CGlobal::LayoutIn in;
        double label_w, label_h; // in for modes 1/2
        std::uint32_t status;
        double out_w, out_h, zoomed_w, zoomed_h, gap_h, gap_v;
    } cases[] = {
        // mode 0: label size from the gaps; gap outputs untouched
        {"mode0",
         {2, 0, 0, 210, 297, 5, 5, 10, 10, 2, 3, 3, 4},
         0,
         0,
         0,
         196.0 / 3,
         67,
         392.0 / 3,
         134,
         kUntouched,
         kUntouched},
        {"mode0 negative height",
         {1, 0, 0, 100, 10, 0, 0, 0, 0, 0, 20, 1, 2},
         0,
         0,
         CGlobal::kLabelHeightNegative,
         100,
         -5,
         100,
         -5,
         kUntouched,
         kUntouched},
        {"mode0 height truncates to 0",
         {1, 0, 0, 100, 9, 0, 0, 0, 0, 0, 10, 1, 2},
         0,
         0,
         0,
         100,
         -0.5,
         100,
         -0.5,
         kUntouched,
         kUntouched},
        {"mode0 zero width", {1, 0, 0, 0, 10, 0, 0, 0, 0, 0, 20, 1, 2}, 0, 0, 0, 0, -5, 0, -5, kUntouched, kUntouched},
        // mode 1 flag 0: gaps from the label size
        {"mode1 one cell", {2, 1, 0, 210, 297, 5, 5, 10, 10, 7, 7, 1, 1}, 50, 30, 0, 50, 30, 100, 60, 0, 0},
        {"mode1 gaps", {2, 1, 0, 210, 297, 5, 5, 10, 10, 10, 1, 3, 4}, 60, 60, 0, 60, 60, 120, 120, 20, 74.0 / 3},
        {"mode1 negative gap",
         {1, 1, 0, 210, 297, 5, 5, 10, 10, 0, 0, 3, 1},
         70,
         10,
         CGlobal::kLabelsTooWide,
         70,
         10,
         70,
         10,
         -5,
         0},
        {"mode1 negative vertical gap",
         {1, 1, 0, 210, 297, 5, 5, 10, 10, 0, 0, 1, 2},
         10,
         140,
         CGlobal::kLabelsTooHigh,
         10,
         140,
         10,
         140,
         0,
         -3},
        {"mode1 input gap too wide",
         {1, 1, 0, 210, 297, 5, 5, 10, 10, 20, 0, 3, 1},
         60,
         10,
         CGlobal::kLabelsTooWide,
         60,
         10,
         60,
         10,
         10,
         0},
        // check only
        {"check 210.9 passes",
         {1, 2, 0, 210, 297, 0, 0, 0, 0, 4, 5, 1, 1},
         210.9,
         297,
         0,
         210.9,
         297,
         210.9,
         297,
         4,
         5},
        {"check 211 too wide",
         {1, 2, 0, 210, 297, 0, 0, 0, 0, 4, 5, 1, 1},
         211,
         297,
         CGlobal::kLabelsTooWide,
         211,
         297,
         211,
         297,
         kUntouched,
         kUntouched},
        {"check too high",
         {1, 1, 1, 210, 297, 0, 0, 10, 10, 0, 5, 1, 2},
         100,
         140,
         CGlobal::kLabelsTooHigh,
         100,
         140,
         100,
         140,
         kUntouched,
         kUntouched},
        {"check both: width first",
         {1, 2, 0, 100, 100, 0, 0, 0, 0, 0, 0, 2, 2},
         60,
         60,
         CGlobal::kLabelsTooWide,
         60,
         60,
         60,
         60,
         kUntouched,
         kUntouched},
        // no columns or rows: refused, nothing written
        {"no columns",
         {1, 0, 0, 210, 297, 0, 0, 0, 0, 0, 0, 0, 1},
         1,
         1,
         CGlobal::kLabelsTooWide,
         1,
         1,
         kUntouched,
         kUntouched,
         kUntouched,
         kUntouched},
        {"no rows",
         {1, 0, 0, 210, 297, 0, 0, 0, 0, 0, 0, 1, 0},
         1,
         1,
         CGlobal::kLabelsTooHigh,
         1,
         1,
         kUntouched,
         kUntouched,
         kUntouched,
         kUntouched},
        {"no rows in mode 1",
         {1, 1, 0, 210, 297, 0, 0, 0, 0, 0, 0, 1, 0},
         1,
         1,
         CGlobal::kLabelsTooHigh,
         1,
         1,
         kUntouched,
         kUntouched,
         kUntouched,
         kUntouched},
    };
    for (const auto& c : cases) {
        CGlobal::LayoutOut out;
        out.label_width = c.label_w;
        out.label_height = c.label_h;
        out.zoomed_width = out.zoomed_height = out.gap_h = out.gap_v = kUntouched;
        EXPECT_EQ(CGlobal::compute_label_layout(c.in, out), c.status) << c.name;
        EXPECT_DOUBLE_EQ(out.label_width, c.out_w) << c.name;
        EXPECT_DOUBLE_EQ(out.label_height, c.out_h) << c.name;
        EXPECT_DOUBLE_EQ(out.zoomed_width, c.zoomed_w) << c.name;
        EXPECT_DOUBLE_EQ(out.zoomed_height, c.zoomed_h) << c.name;
        EXPECT_DOUBLE_EQ(out.gap_h, c.gap_h) << c.name;
        EXPECT_DOUBLE_EQ(out.gap_v, c.gap_v) << c.name;
    }
}

TEST(CGlobalUnits, Conversions) {
    double a = 0, b = 0;
    EXPECT_EQ(CGlobal::mm_to_inch(25.4, 127, a, b), 0);
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_DOUBLE_EQ(b, 5);
    EXPECT_EQ(CGlobal::mm_to_device(25.4, 12.7, a, b, 203), 0);
    EXPECT_DOUBLE_EQ(a, 203);
    EXPECT_DOUBLE_EQ(b, 101.5);
    EXPECT_EQ(CGlobal::format_inch_hundredths(12.7, 0, 101.6), (std::array<std::string, 2>{"0400", "0050"}));
    EXPECT_EQ(CGlobal::format_inch_hundredths(1, 12.7, 0), (std::array<std::string, 2>{"-0050", "0003"}));
    struct R {
        float in, out;
    } rounds[] = {{2.25f, 2.2f}, {2.35f, 2.3f}, {1.96f, 2.0f}, {-0.04f, -0.0f}, {12.345f, 12.3f}};
    for (const auto& r : rounds) {
        float out = 0;
        EXPECT_EQ(CGlobal::round_to_tenth(r.in, out), 0);
        EXPECT_FLOAT_EQ(out, r.out) << r.in;
    }
    double w = 100, h = 50;
    CGlobal::orient_size(1, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(100.0, 50.0));
    CGlobal::orient_size(2, w, h);
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(50.0, 100.0));
}

TEST(CGlobalFiles, ProgramFolderAndTexts) {
    testsupport::TempHome home;
    EXPECT_EQ(CGlobal::get_program_folder(), home.path().string() + "/");
    EXPECT_FALSE(CGlobal::file_exists((home / "x.sav").string()));
    EXPECT_FALSE(CGlobal::file_exists(home.path().string()));
    testsupport::write_file(home / "x.sav", "1");
    EXPECT_TRUE(CGlobal::file_exists((home / "x.sav").string()));
    testsupport::UnwrittenPipe pipe(home / "pipe.sav");
    EXPECT_FALSE(CGlobal::file_exists(pipe.str()));
    EXPECT_FALSE(pipe.waited());
    EXPECT_EQ(zelmark::copy_bytes(std::string_view("ab\xE4\xB8\xAD"
                                                   "cd",
                                                   6),
                                  4),
              "ab");
    EXPECT_EQ(zelmark::copy_bytes(std::string_view("ab\0cd", 5), 4), "ab");
    std::string s = "old";
    EXPECT_EQ(&zelmark::assign_text(s, nullptr), &s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(zelmark::CGlobalFunctions::get_windows_version_class(), 3);
}

TEST(CGlobalFunctions, FontProbe) {
    using zelmark::CGlobalFunctions;
    EXPECT_EQ(
        CGlobalFunctions::enum_font_families("No Such Family 12345", CGlobalFunctions::font_probe_callback, nullptr),
        1);
    EXPECT_EQ(CGlobalFunctions::enum_font_families("dejavu sans", CGlobalFunctions::font_probe_callback, nullptr), 0);
}
