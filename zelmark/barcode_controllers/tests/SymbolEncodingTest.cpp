// What the linear controllers make of their objects with the encoders: the symbols of Code 39 and
// full ASCII by their start, stop and check settings, MSI Plessey and Telepen symbols, and the
// readable lines the painters leave in the encodable text.
#include <gtest/gtest.h>

#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode/encoders/Code39Encoder.h"
#include "zelmark/barcode/encoders/MsiEncoder.h"
#include "zelmark/barcode/encoders/TelepenEncoder.h"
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

namespace code39 = encoders::code39;

// The parts of a symbol.
std::vector<std::string_view> parts(const encoders::LinearPattern& p) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < p.size(); ++i) out.push_back(p.part(i));
    return out;
}

// The readable line the controller leaves for the readable text of a drawing.
template <class O, class C> std::string drawn_readable(C& controller, O& o) {
    Canvas canvas(1200, 200);
    controller.draw_barcode(&canvas.dc, &o, 1.0);
    return o.layout.encodable_text;
}

} // namespace

TEST(Code128Encoding, TheObjectKeepsCodeSetsCountAndWidth) {
    // The object keeps the code sets, the count and the width of the last drawing (DEL is a
    // symbol character of set B).
    CCtrlBarcode_Code128 controller;
    auto o = ctrltest::new_object<CBarcode_Code128>(controller, "ab\x7F"
                                                                "1234cd");
    o->code_set_mode = CBarcode_Code128::kSetB;
    o->narrow_width_mm = 0.2;
    drawn_readable(controller, *o);
    EXPECT_EQ(o->layout.code128.code_sets, "Bab\x7F"
                                           "1234cd");
    EXPECT_EQ(o->layout.code128.symbol_chars, 9);
    EXPECT_EQ(o->layout.measures.symbol_width, (9 * 11 + 35) * 2);
    EXPECT_EQ(o->get_module_count(), 9 * 11 + 35);
}

TEST(MsiEncoding, CheckDigitsAndReadableLine) {
    using C = CCtrlBarcode_MSI;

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
        {"12345678901234", 1, 0, 0, "1234567890123" + std::to_string(encoders::msi::mod10("1234567890123")), 16},
        {"12345678901234", 0, 0, 0, "12345678901234", 16},
    };
    for (const Case& c : cases) {
        CCtrlBarcode_MSI controller;
        auto o = ctrltest::new_object<CBarcode_MSI>(controller, c.data);
        o->msi_check_on = c.check_on;
        o->msi_check_variant = c.method;
        o->readable_option1 = c.hide;
        o->layout.data_text = c.data;
        o->filter_data();
        EXPECT_EQ(C::symbol_pattern(*o, &o->layout.encodable_text).size(), c.patterns) << c.data << " " << c.method;
        EXPECT_EQ(o->layout.encodable_text, c.readable) << c.data << " " << c.method;
    }
}

TEST(TelepenEncoding, NumericPairsStartStopAndReadableLine) {
    using C = CCtrlBarcode_Telepen;
    namespace telepen = encoders::telepen;
    CCtrlBarcode_Telepen controller;
    auto o = ctrltest::new_object<CBarcode_Telepen>(controller, "12345");
    o->layout.data_text = "12345";
    o->filter_data();
    const encoders::LinearPattern numeric = C::symbol_pattern(*o, &o->layout.encodable_text);
    ASSERT_EQ(numeric.size(), 6u);
    EXPECT_EQ(numeric.part(1), telepen::pattern(28));
    EXPECT_EQ(numeric.part(3), telepen::pattern(72));
    EXPECT_EQ(numeric.part(4), telepen::pattern(104));
    EXPECT_EQ(o->layout.encodable_text, std::string("012345") + static_cast<char>(104));

    // No digits: start, the check character of nothing, stop.
    o->layout.data_text = "ab";
    o->filter_data();
    const encoders::LinearPattern empty = C::symbol_pattern(*o, &o->layout.encodable_text);
    EXPECT_EQ(empty.elements, std::string(telepen::pattern('_')) + std::string(telepen::pattern(0)) +
                                  std::string(telepen::pattern('z')));
    // Another start character paints no start pattern; the export may use a printer field only
    // for an ASCII symbol with both characters.
    int answer = -1;
    controller.query_option(&answer, o.get());
    EXPECT_EQ(answer, 0);
    o->numeric_mode = 0;
    controller.query_option(&answer, o.get());
    EXPECT_EQ(answer, 1);
    o->start_char = 0;
    o->layout.data_text = "AB";
    o->filter_data();
    EXPECT_EQ(C::symbol_pattern(*o, &o->layout.encodable_text).size(), 4u);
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
        o->layout.data_text = c.data;
        o->filter_data();
        std::vector<std::string_view> expected;
        for (char ch : c.characters) expected.push_back(code39::pattern(ch));
        EXPECT_EQ(parts(controller.symbol_pattern(*o)), expected) << c.data;
    }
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
    a->layout.data_text = "aB";
    a->filter_data();
    const std::string plus_a = std::string(code39::pattern('+')) + std::string(code39::pattern('A'));
    EXPECT_EQ(parts(full.symbol_pattern(*a)), (std::vector<std::string_view>{plus_a, code39::pattern('B')}));
    // The check character is one Code 39 character and widens the symbol by one character.
    for (const auto& [data, check] : {std::pair<std::string, char>{"a", '8'}, {"9U", '$'}}) {
        a->check_mode = 1;
        a->start_char = a->stop_char = 1; // from the data: no start or stop character here
        a->layout.data_text = data;
        a->filter_data();
        a->update_metrics(1.0);
        const int width = a->layout.measures.symbol_width;
        const encoders::LinearPattern p = full.symbol_pattern(*a);
        ASSERT_GT(p.size(), 0u);
        EXPECT_EQ(p.part(p.size() - 1), code39::pattern(check)) << data;
        EXPECT_EQ(a->layout.encodable_text, data + check);
        EXPECT_EQ(a->layout.measures.symbol_width,
                  units::trunc(width + 3 * a->layout.measures.wide_width + 7 * a->layout.measures.narrow_width))
            << data;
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

    CCtrlBarcode_I2of5 i2of5;
    auto i = ctrltest::new_object<CBarcode_I2of5>(i2of5, "1234");
    i->check_digit_on = 1;
    EXPECT_EQ(drawn_readable(i2of5, *i), "012348");
    i->readable_option1 = 1;
    EXPECT_EQ(drawn_readable(i2of5, *i), "01234");
    i->check_digit_on = 0;
    EXPECT_EQ(drawn_readable(i2of5, *i), "1234");

    // Every drawing starts again from the filtered text: nothing accumulates.
    CCtrlBarcode_MSI msi;
    auto m = ctrltest::new_object<CBarcode_MSI>(msi, "1234");
    EXPECT_EQ(drawn_readable(msi, *m), "12344");
    EXPECT_EQ(drawn_readable(msi, *m), "12344");
}
