// What the linear controllers encode: Code 128 start characters, code changes and checks; Code 93
// check characters; MSI Plessey and Telepen check characters; Code 39 and full-ASCII symbols;
// the readable lines the painters leave in the encodable text.
#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Codabar.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39_allASCII.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code93.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_I2of5.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_MSI.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Telepen.h"

using namespace zelmark;
using ctrltest::Canvas;

namespace {

// The readable line the controller leaves for the readable text of a drawing.
template <class O, class C> std::string drawn_readable(C& controller, O& o) {
    Canvas canvas(1200, 200);
    controller.draw_barcode(&canvas.dc, &o, 1.0);
    return o.encodable_text;
}

} // namespace

TEST(Code128Encoding, StartCodeChangesAndCheck) {
    using C = CCtrlBarcode_Code128;
    struct Case {
        int mode;
        std::string text, marked;
        int count;
    } cases[] = {
        {3, "12345678", "C12345678", 4},
        {3, "1234567", "C123456&E7", 5},
        {3, "ab1234cd", "Bab&D1234&Ecd", 8},
        {3,
         "AB\x01"
         "C",
         "BAB&F\x01"
         "C",
         5},
        {3,
         "ab\x01"
         "c",
         "Bab&C\x01"
         "c",
         5},
        {3, "ab\x01", "Bab&F\x01", 4},
        {4, "1234A", "C1234&FA", 4},
        {3, "1234A", "C1234&EA", 4},
        {4, "AB\x01z", "AAB\x01&Ez", 5},
        {4, "abc", "Babc", 3},
        {0, "AB\t", "AAB\t", 3},
        {2, "1234", "C1234", 2},
        // DEL has no value in set B: it is not counted, painted or weighted.
        {1,
         "ab\x7F"
         "c",
         "Babc", 3},
        {3, "x\x7F", "Bx", 1},
        // A byte outside 0-127 is left out by the automatic modes.
        {3,
         "A\xB0\xA1"
         "B",
         "BAB", 2},
        {3, "", "", 0},
        {7, "12", "", 0},
    };
    for (const Case& c : cases) {
        const C::Encoding e = C::encode(c.mode, c.text);
        EXPECT_EQ(e.marked, c.marked) << c.text;
        EXPECT_EQ(e.count, c.count) << c.text;
        if (c.count > 0) {
            ASSERT_EQ(e.values.size(), static_cast<std::size_t>(c.count) + 3) << c.text;
        }
    }
    // Values and the modulo-103 check of the example.
    const C::Encoding e = C::encode(3, "12345678");
    EXPECT_EQ(e.values, (std::vector<int>{105, 12, 34, 56, 78, 47, 106}));
    // The check weights a shifted character in the set it is painted in.
    const C::Encoding shifted = C::encode(3, "ab\x01"
                                             "c");
    EXPECT_EQ(shifted.values,
              (std::vector<int>{104, 65, 66, 98, 65, 67, (104 + 65 + 2 * 66 + 3 * 98 + 4 * 65 + 5 * 67) % 103, 106}));
    for (int v : {0, 103, 104, 105}) EXPECT_EQ(C::get_pattern(v).size(), 11u);
    EXPECT_EQ(C::get_pattern(0), "bbsbbssbbss");
    EXPECT_EQ(C::get_pattern(103), "bbsbssssbss");
    EXPECT_EQ(C::get_pattern(106), "bbsssbbbsbsbb");
    EXPECT_EQ(C::get_pattern(107), "");

    // The object keeps the code sets, the count and the width of the last drawing.
    CCtrlBarcode_Code128 controller;
    auto o = ctrltest::new_object<CBarcode_Code128>(controller, "ab\x7F"
                                                                "1234cd");
    o->code_set_mode = CBarcode_Code128::kSetB;
    o->narrow_width_mm = 0.2;
    drawn_readable(controller, *o);
    EXPECT_EQ(o->code_set_sequence, "Bab1234cd");
    EXPECT_EQ(o->symbol_char_count, 8);
    EXPECT_EQ(o->symbol_width, (8 * 11 + 35) * 2);
    EXPECT_EQ(o->get_module_count(), 8 * 11 + 35);
}

TEST(Code93Encoding, ChecksAndPairs) {
    using C = CCtrlBarcode_Code93;
    EXPECT_EQ(C::symbol_values("CODE93"), (std::vector<int>{47, 12, 24, 13, 14, 9, 3, 25, 31, 48}));
    EXPECT_EQ(C::symbol_values("a"), (std::vector<int>{47, 46, 10, 8, 25, 48}));
    EXPECT_EQ(C::symbol_values("$/+%"), (std::vector<int>{47, 39, 40, 41, 42, 24, 22, 48}));
    EXPECT_EQ(C::symbol_values(""), (std::vector<int>{47, 0, 0, 48}));
    EXPECT_EQ(C::symbol_values("A\xB0\xA1"), C::symbol_values("A"));
    // After 20 characters the C weights start again at 1, after 15 the K weights.
    int c = 0, k = 0;
    C::draw_checks(std::vector<int>(21, 1), &c, &k);
    EXPECT_EQ(c, (210 + 1) % 47);
    EXPECT_EQ(k, (119 + 28 + c) % 47);
    EXPECT_EQ(C::get_pattern(0), "bsssbsbss");
    EXPECT_EQ(C::get_pattern(10), "bbsbsbsss");
    EXPECT_EQ(C::get_pattern(43), "bssbssbbs");
    EXPECT_EQ(C::get_pattern(47), "bsbsbbbbs");
    EXPECT_EQ(C::get_pattern(48), "bsbsbbbbsb");
    EXPECT_EQ(C::get_pattern(49), "");
}

TEST(MsiEncoding, CheckDigitsAndReadableLine) {
    using C = CCtrlBarcode_MSI;
    EXPECT_EQ(C::calc_mod10("1234"), 4);
    EXPECT_EQ(C::calc_mod11("1234"), 3);
    // The modulo-11 weights do not repeat: the ninth digit from the end weighs 10.
    EXPECT_EQ(C::calc_mod11("100000000"), 1);
    EXPECT_EQ(C::calc_mod11("6"), 10);
    EXPECT_EQ(C::get_digit_pattern('0'), "bssbssbssbss");
    EXPECT_EQ(C::get_digit_pattern('1'), "bssbssbssbbs");
    EXPECT_EQ(C::get_digit_pattern('9'), "bbsbssbssbbs");
    EXPECT_EQ(C::get_digit_pattern('x'), "");

    struct Case {
        std::string data;
        int check_on, method, hide;
        std::string readable;
        std::size_t patterns;
    } cases[] = {
        {"1234", 1, 0, 0, "12344", 7},
        {"1234", 1, 0, 1, "1234", 7},
        {"1234", 0, 0, 0, "1234", 6},
        {"1234", 1, 2, 0, "12343", 7},
        {"6", 1, 2, 0, "610", 5}, // the value 10 as the two digits 1 and 0
        {"1234", 1, 1, 0, "123448", 8},
        {"1234", 1, 1, 1, "12344", 8}, // the first check digit stays
        {"1234", 1, 9, 0, "12340", 7},
        {"12345678901234", 1, 0, 0, "1234567890123" + std::to_string(C::calc_mod10("1234567890123")), 16},
        {"12345678901234", 0, 0, 0, "12345678901234", 16},
    };
    for (const Case& c : cases) {
        CCtrlBarcode_MSI controller;
        auto o = ctrltest::new_object<CBarcode_MSI>(controller, c.data);
        o->msi_check_on = c.check_on;
        o->msi_check_variant = c.method;
        o->readable_option1 = c.hide;
        o->data_text = c.data;
        o->filter_data();
        EXPECT_EQ(C::symbol_patterns(*o).size(), c.patterns) << c.data << " " << c.method;
        EXPECT_EQ(o->encodable_text, c.readable) << c.data << " " << c.method;
    }
}

TEST(TelepenEncoding, ChecksNumericPairsAndPatterns) {
    using C = CCtrlBarcode_Telepen;
    EXPECT_EQ(C::calc_check("AB"), 123);
    // A sum that is a multiple of 127 gives 0.
    EXPECT_EQ(C::calc_check("A>"), 0);
    EXPECT_EQ(C::calc_check(""), 0);
    // Only the characters the symbol carries count.
    EXPECT_EQ(C::calc_check("A\xB0\xA1"), 127 - 65);
    struct P {
        int value;
        const char* pattern;
    } patterns[] = {
        {0, "bbbsbbbsbbbsbbbs"},  {1, "bsbbbsbbbsbbbsbs"},   {2, "bbbsssbbbsbbbsbs"},   {3, "bsbsbbbsbbbsbbbs"},
        {95, "bsbsbsbsbsbbbsss"}, {122, "bbbsssbsbsbsbsbs"}, {127, "bsbsbsbsbsbsbsbs"}, {128, ""},
    };
    for (const P& p : patterns) EXPECT_EQ(C::get_char_pattern(p.value), p.pattern) << p.value;
    for (int v = 0; v < 128; ++v) EXPECT_EQ(C::get_char_pattern(v).size(), 16u) << v;

    CCtrlBarcode_Telepen controller;
    auto o = ctrltest::new_object<CBarcode_Telepen>(controller, "12345");
    o->data_text = "12345";
    o->filter_data();
    const std::vector<std::string> numeric = C::symbol_patterns(*o);
    ASSERT_EQ(numeric.size(), 6u);
    EXPECT_EQ(numeric[1], C::get_char_pattern(28));
    EXPECT_EQ(numeric[3], C::get_char_pattern(72));
    EXPECT_EQ(numeric[4], C::get_char_pattern(104));
    EXPECT_EQ(o->encodable_text, std::string("012345") + static_cast<char>(104));

    // No digits: start, the check character of nothing, stop.
    o->data_text = "ab";
    o->filter_data();
    EXPECT_EQ(C::symbol_patterns(*o),
              (std::vector<std::string>{C::get_char_pattern('_'), C::get_char_pattern(0), C::get_char_pattern('z')}));
    // Another start character paints no start pattern; the export may use a printer field only
    // for an ASCII symbol with both characters.
    int answer = -1;
    controller.query_option(&answer, o.get());
    EXPECT_EQ(answer, 0);
    o->numeric_mode = 0;
    controller.query_option(&answer, o.get());
    EXPECT_EQ(answer, 1);
    o->start_char = 0;
    o->data_text = "AB";
    o->filter_data();
    EXPECT_EQ(C::symbol_patterns(*o).size(), 4u);
    controller.query_option(&answer, o.get());
    EXPECT_EQ(answer, 0);
}

TEST(Code39Encoding, StartStopCheckAndFullAscii) {
    CCtrlBarcode_Code39 controller;
    struct Case {
        std::string data;
        char start, stop;
        int check;
        std::vector<char> characters; // the Code 39 characters painted
    } cases[] = {
        {"12345678", '*', '*', 0, {'*', '1', '2', '3', '4', '5', '6', '7', '8', '*'}},
        {"", '*', '*', 0, {'*', 'A', '0', 'A', '*'}}, // "<0>", '<' and '>' painted as 'A'
        {"*ABC*", 1, 1, 0, {'*', 'A', 'B', 'C', '*'}},
        {"ABC", 1, 1, 0, {'A', 'B', 'C'}},
        {"abc", 1, 1, 0, {'*', '0', '0', '0', '*'}},
        {"ABC", '*', '*', 1, {'*', 'A', 'B', 'C', 'X', '*'}},
        {"*AB*", 1, 1, 1, {'*', 'A', 'B', '*', 'L'}},
    };
    for (const Case& c : cases) {
        auto o = ctrltest::new_object<CBarcode_Code39>(controller, c.data);
        o->start_char = c.start;
        o->stop_char = c.stop;
        o->check_mode = c.check;
        o->data_text = c.data;
        o->filter_data();
        std::vector<std::string> expected;
        for (char ch : c.characters) expected.push_back(CCtrlBarcode_Code39::char_to_pattern(ch));
        EXPECT_EQ(controller.symbol_patterns(*o), expected) << c.data;
    }
    EXPECT_EQ(CCtrlBarcode_Code39::char_to_pattern('0'), "nnnwwnwnnn");
    EXPECT_EQ(CCtrlBarcode_Code39::char_to_pattern(' '), "nwwnnnwnnn");
    EXPECT_EQ(CCtrlBarcode_Code39::char_to_pattern('<'), CCtrlBarcode_Code39::char_to_pattern('A'));
    auto o = ctrltest::new_object<CBarcode_Code39>(controller, "X");
    int answer = -1;
    controller.query_option(&answer, o.get());
    EXPECT_EQ(answer, 0);
    o->start_char = o->stop_char = 1;
    controller.query_option(&answer, o.get());
    EXPECT_EQ(answer, 1);

    CCtrlBarcode_Code39_allASCII full;
    auto a = ctrltest::new_object<CBarcode_Code39_allASCII>(full, "aB");
    a->start_char = a->stop_char = 0;
    a->data_text = "aB";
    a->filter_data();
    EXPECT_EQ(full.symbol_patterns(*a), (std::vector<std::string>{CCtrlBarcode_Code39::char_to_pattern('+') +
                                                                      CCtrlBarcode_Code39::char_to_pattern('A'),
                                                                  CCtrlBarcode_Code39::char_to_pattern('B')}));
    // The check character is one Code 39 character and widens the symbol by one character.
    for (const auto& [data, check] : {std::pair<std::string, char>{"a", '8'}, {"9U", '$'}}) {
        a->check_mode = 1;
        a->start_char = a->stop_char = 1; // from the data: no start or stop character here
        a->data_text = data;
        a->filter_data();
        a->update_metrics(1.0);
        const int width = a->symbol_width;
        const std::vector<std::string> p = full.symbol_patterns(*a);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.back(), CCtrlBarcode_Code39::char_to_pattern(check)) << data;
        EXPECT_EQ(a->encodable_text, data + check);
        EXPECT_EQ(a->symbol_width, units::trunc(width + 3 * a->wide_width + 7 * a->narrow_width)) << data;
    }
    // With the plain-readable flag cleared the readable line shows the pairs.
    a->check_mode = 0;
    a->code39_switching = 0;
    a->data_sources.set_value_at(0, "a1");
    EXPECT_EQ(drawn_readable(full, *a), "+A1");
    a->code39_switching = 1;
    EXPECT_EQ(drawn_readable(full, *a), "a1");
}

TEST(ReadableLines, WhatEachControllerLeavesForTheReadableText) {
    CCtrlBarcode_Codabar codabar;
    auto c = ctrltest::new_object<CBarcode_Codabar>(codabar, "12345678");
    EXPECT_EQ(drawn_readable(codabar, *c), "12345678");
    c->readable_option1 = 1;
    EXPECT_EQ(drawn_readable(codabar, *c), "a12345678a");
    EXPECT_EQ(CCtrlBarcode_Codabar::get_char_pattern('A'), "");

    CCtrlBarcode_I2of5 i2of5;
    auto i = ctrltest::new_object<CBarcode_I2of5>(i2of5, "1234");
    i->check_digit_on = 1;
    EXPECT_EQ(drawn_readable(i2of5, *i), "012348");
    i->readable_option1 = 1;
    EXPECT_EQ(drawn_readable(i2of5, *i), "01234");
    i->check_digit_on = 0;
    EXPECT_EQ(drawn_readable(i2of5, *i), "1234");
    EXPECT_EQ(CCtrlBarcode_I2of5::get_pair_pattern(0), "nnnnwwwwnn");
    EXPECT_EQ(CCtrlBarcode_I2of5::get_pair_pattern(1), "nwnnwnwnnw");
    EXPECT_EQ(CCtrlBarcode_I2of5::get_pair_pattern(100), "");

    // Every drawing starts again from the filtered text: nothing accumulates.
    CCtrlBarcode_MSI msi;
    auto m = ctrltest::new_object<CBarcode_MSI>(msi, "1234");
    EXPECT_EQ(drawn_readable(msi, *m), "12344");
    EXPECT_EQ(drawn_readable(msi, *m), "12344");
}
