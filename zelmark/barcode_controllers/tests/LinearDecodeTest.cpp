// Every linear symbology drawn into an image, on screen at 1 and 2.5 pixels per narrow module and
// in printer dots at 203 and 300 dpi, and read back by ZXing; MSI Plessey and Telepen compared
// module by module with zint's bars.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>
#include <functional>

#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode/encoders/Code128Encoder.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Codabar.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39_allASCII.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code93.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_I2of5.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_MSI.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Telepen.h"

using namespace zelmark;
using ctrltest::Canvas;
using ZXing::BarcodeFormat;

namespace {

struct Symbol {
    std::unique_ptr<CCtrlBarcodeBase> controller;
    std::unique_ptr<CBarcodeBase> object;
};

template <class C, class O> Symbol make(const std::string& data, std::function<void(O&)> set = {}) {
    Symbol s{std::make_unique<C>(), nullptr};
    auto o = ctrltest::new_object<O>(*s.controller, data);
    if (set) set(*o);
    s.object = std::move(o);
    return s;
}

struct Case {
    const char* what;
    std::function<Symbol()> make;
    BarcodeFormat format;
    std::string expected;
    ctrltest::DecodeOptions options = {};
};

std::vector<Case> cases() {
    return {
        {"Code 39", [] { return make<CCtrlBarcode_Code39, CBarcode_Code39>("CODE39-12"); }, BarcodeFormat::Code39,
         "CODE39-12"},
        {"Code 39 check character",
         [] { return make<CCtrlBarcode_Code39, CBarcode_Code39>("ABC $/+%", [](auto& o) { o.check_mode = 1; }); },
         BarcodeFormat::Code39,
         "ABC $/+%",
         {false, true, false}},
        {"Code 39 full ASCII",
         [] { return make<CCtrlBarcode_Code39_allASCII, CBarcode_Code39_allASCII>("Full ascii a+b!"); },
         BarcodeFormat::Code39,
         "Full ascii a+b!",
         {true, false, false}},
        // A check value of 39 ('$') is one Code 39 character.
        {"Code 39 full ASCII check '$'",
         [] {
             return make<CCtrlBarcode_Code39_allASCII, CBarcode_Code39_allASCII>("9U",
                                                                                 [](auto& o) { o.check_mode = 1; });
         },
         BarcodeFormat::Code39,
         "9U",
         {true, true, false}},
        {"Code 93", [] { return make<CCtrlBarcode_Code93, CBarcode_Code93>("Code93 test!"); }, BarcodeFormat::Code93,
         "Code93 test!"},
        {"Code 128 set A",
         [] {
             return make<CCtrlBarcode_Code128, CBarcode_Code128>("SET A 09\t", [](auto& o) { o.code_set_mode = 0; });
         },
         BarcodeFormat::Code128, "SET A 09\t"},
        {"Code 128 set B",
         [] {
             return make<CCtrlBarcode_Code128, CBarcode_Code128>("Set b 42~\x7F", [](auto& o) { o.code_set_mode = 1; });
         },
         BarcodeFormat::Code128, "Set b 42~\x7F"},
        {"Code 128 set C",
         [] { return make<CCtrlBarcode_Code128, CBarcode_Code128>("1234567", [](auto& o) { o.code_set_mode = 2; }); },
         BarcodeFormat::Code128, "01234567"},
        {"Code 128 automatic", [] { return make<CCtrlBarcode_Code128, CBarcode_Code128>("ab1234cd\x01xy56789"); },
         BarcodeFormat::Code128, "ab1234cd\x01xy56789"},
        // DEL is set B's value 95.
        {"Code 128 automatic with DEL",
         [] { return make<CCtrlBarcode_Code128, CBarcode_Code128>("12345\t67890\x1F\x7F"); }, BarcodeFormat::Code128,
         "12345\t67890\x1F\x7F"},
        {"Code 128 automatic from set A",
         [] {
             return make<CCtrlBarcode_Code128, CBarcode_Code128>("AB\x02"
                                                                 "12345z",
                                                                 [](auto& o) { o.code_set_mode = 4; });
         },
         BarcodeFormat::Code128,
         "AB\x02"
         "12345z"},
        {"Codabar",
         [] {
             return make<CCtrlBarcode_Codabar, CBarcode_Codabar>("1234-56:78", [](auto& o) {
                 o.codabar_start = 'b';
                 o.codabar_stop = 'c';
             });
         },
         BarcodeFormat::Codabar, "1234-56:78"},
        {"Interleaved 2 of 5", [] { return make<CCtrlBarcode_I2of5, CBarcode_I2of5>("12345678"); }, BarcodeFormat::ITF,
         "12345678"},
        // Characters outside code page 936 are "?" in the symbol's bytes: never digits of a
        // GB18030 four-byte form (o umlaut, sharp s, E grave).
        {"Code 128 outside code page 936",
         [] {
             return make<CCtrlBarcode_Code128, CBarcode_Code128>("Gr\xC3\xB6\xC3\x9F"
                                                                 "e");
         },
         BarcodeFormat::Code128, "Gr??e"},
        {"Code 93 outside code page 936",
         [] {
             return make<CCtrlBarcode_Code93, CBarcode_Code93>("1\xC3\x88"
                                                               "2");
         },
         BarcodeFormat::Code93, "1?2"},
        {"Code 39 outside code page 936",
         [] {
             return make<CCtrlBarcode_Code39, CBarcode_Code39>("1\xC3\x88"
                                                               "2");
         },
         BarcodeFormat::Code39, "102"},
        {"Code 39 full ASCII outside code page 936",
         [] {
             return make<CCtrlBarcode_Code39_allASCII, CBarcode_Code39_allASCII>("a\xC3\x88"
                                                                                 "b");
         },
         BarcodeFormat::Code39,
         "a?b",
         {true, false, false}},
        {"Codabar outside code page 936",
         [] {
             return make<CCtrlBarcode_Codabar, CBarcode_Codabar>("1\xC3\x88"
                                                                 "2");
         },
         BarcodeFormat::Codabar, "102"},
        {"Interleaved 2 of 5 outside code page 936",
         [] {
             return make<CCtrlBarcode_I2of5, CBarcode_I2of5>("1234\xC3\x88"
                                                             "56");
         },
         BarcodeFormat::ITF, "123456"},
        {"Interleaved 2 of 5 check digit",
         [] { return make<CCtrlBarcode_I2of5, CBarcode_I2of5>("12-34-567", [](auto& o) { o.check_digit_on = 1; }); },
         BarcodeFormat::ITF,
         "12345670",
         {false, false, true}},
    };
}

} // namespace

TEST(LinearDecode, ScreenAtOneAndTwoAndAHalfPixelsPerModule) {
    testsupport::RecordingMessages messages;
    for (const Case& c : cases()) {
        for (double zoom : {1.0, 2.5}) {
            Symbol s = c.make();
            s.object->narrow_width_mm = 0.1;
            s.object->bar_height_mm = 12.0;
            Canvas canvas(1800, 400);
            s.controller->draw_barcode(&canvas.dc, s.object.get(), zoom);
            EXPECT_EQ(ctrltest::decode(canvas.image, c.format, c.options), c.expected) << c.what << " at zoom " << zoom;
            EXPECT_EQ(s.object->layout.origin.x, 50) << c.what;
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

// The module width is a whole number of printer dots, as the barcode controller snaps it.
TEST(LinearDecode, PrinterDotsAt203And300Dpi) {
    testsupport::RecordingMessages messages;
    for (const Case& c : cases()) {
        for (int dpi : {203, 300}) {
            for (int dots : {1, 2}) {
                const double module_mm = dots * 25.4 / dpi;
                Symbol s = c.make();
                s.object->narrow_width_mm = module_mm;
                s.object->bar_height_mm = 12.0;
                s.object->selected = 1;
                Canvas canvas(2400, 600);
                EXPECT_EQ(s.controller->draw_object_preview(&canvas.dc, s.object.get(), {0, 0}, 1.0, dpi), 0);
                EXPECT_EQ(ctrltest::decode(canvas.image, c.format, c.options), c.expected)
                    << c.what << " at " << dpi << " dpi, " << dots << " dots";
                // The preview leaves the object as it found it.
                EXPECT_EQ(s.object->layout.origin.x, 50);
                EXPECT_EQ(s.object->selected, 1);
                EXPECT_EQ(s.controller->print_in_dots, 0);
            }
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(LinearDecode, MsiBarsEqualZint) {
    struct M {
        std::string data;
        int check_on, variant;
        std::string zint_data;
        int zint_option;
    } cases[] = {
        {"1234567", 0, 0, "1234567", -1},
        {"1234567", 1, 0, "1234567", 1},
        {"80523", 1, 0, "80523", 1},
        {"1234567", 1, 1, "1234567", 2},
        {"902", 1, 1, "902", 2},
        {"123456", 1, 2, "123456", 3},
        {"4711", 1, 2, "4711", 3},
        // A modulo-11 value of 10 is painted as the digits 1 and 0.
        {"6", 1, 2, "6", 3},
        {"17", 1, 2, "17", 3},
        // Modulo 10 and then modulo 11 over the data and the first check digit.
        {"12345", 1, 3, "123455", 3},
        // Modulo 11 weights 2 to 9, repeating from the ninth digit on: zint's NCR weighting.
        {"1234567890", 1, 2, "1234567890", 5},
        {"12345678901234", 1, 2, "1234567890123", 5},
        {"123456789", 1, 3, "1234567897", 5},
        {"4711", 1, 3, "47118", 3},
        // E grave is "?" in code page 936, not a GB18030 form with the digits 0 and 6.
        {"12\xC3\x88"
         "34",
         1, 0, "1234", 1},
    };
    for (const M& m : cases) {
        CCtrlBarcode_MSI controller;
        auto o = ctrltest::new_object<CBarcode_MSI>(controller, m.data);
        o->msi_check_on = m.check_on;
        o->msi_check_variant = m.variant;
        o->bar_height_mm = 5.0;
        Canvas canvas(600, 100);
        controller.draw_barcode(&canvas.dc, o.get(), 1.0);
        const std::string expected = ctrltest::zint_modules(47, m.zint_data, m.zint_option);
        EXPECT_EQ(ctrltest::bar_row(canvas.image, 50, 30), expected) << m.data << " method " << m.variant;
    }
}

TEST(LinearDecode, TelepenBarsEqualZint) {
    struct T {
        std::string data;
        int numeric;
        int zint_symbology;
        std::string zint_data;
    } cases[] = {
        {"Telepen 1", 0, 32, "Telepen 1"},
        {"AB", 0, 32, "AB"},
        {"A>", 0, 32, "A>"},
        {"~x{", 0, 32, "~x{"},
        {"12345", 1, 87, "012345"},
        {"4711", 1, 87, "4711"},
        {"12a3456", 1, 87, "123456"},
        // Outside code page 936: "?" in ASCII mode, nothing in numeric mode.
        {"1\xC3\x88"
         "2",
         0, 32, "1?2"},
        {"12\xC3\x88"
         "34",
         1, 87, "1234"},
    };
    for (const T& t : cases) {
        CCtrlBarcode_Telepen controller;
        auto o = ctrltest::new_object<CBarcode_Telepen>(controller, t.data);
        o->numeric_mode = t.numeric;
        o->bar_height_mm = 5.0;
        Canvas canvas(900, 100);
        controller.draw_barcode(&canvas.dc, o.get(), 1.0);
        EXPECT_EQ(ctrltest::bar_row(canvas.image, 50, 30), ctrltest::zint_modules(t.zint_symbology, t.zint_data))
            << t.data;
    }
}

// Long Code 128 texts: the check sum is reduced modulo 103 as it goes (a plain sum of position
// times value overflowed from 11,408 characters of a usual text, and the symbol was drawn without
// its check character), and the automatic code sets count the digits ahead once, not again from
// every position. ZXing 1.4 sums in an int as well and reports such a symbol's check as wrong:
// it is read with its errors returned, and its last symbol character checked against the sum
// taken in 64 bits.
TEST(LinearDecode, Code128OfTwelveThousandCharactersReadsBackWithItsCheck) {
    testsupport::RecordingMessages messages;
    std::string data;
    for (int i = 0; i < 12000; ++i) data += static_cast<char>('a' + i % 26);
    const encoders::code128::Symbol e = encoders::code128::encode(CBarcode_Code128::kAuto, data);
    ASSERT_EQ(e.count, 12000);
    long long sum = encoders::code128::kStartB;
    for (int i = 1; i <= e.count; ++i) sum += static_cast<long long>(i) * e.values[static_cast<std::size_t>(i)];
    ASSERT_GT(sum, 1LL << 31);
    const int check = static_cast<int>(sum % 103);
    EXPECT_EQ(e.values[static_cast<std::size_t>(e.count) + 1], check);
    EXPECT_EQ(encoders::code128::check_value(encoders::code128::kSetB, data), check);

    CCtrlBarcode_Code128 controller;
    auto o = ctrltest::new_object<CBarcode_Code128>(controller, data, 0, 0);
    o->narrow_width_mm = 25.4 / 203;
    o->bar_height_mm = 3.0;
    Canvas canvas(12000 * 11 + 35 + 40, 40);
    ASSERT_EQ(controller.draw_object_print(&canvas.dc, o.get(), {-20, 0}, 1.0, 203, nullptr, nullptr), 0);
    const QImage gray = canvas.image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(BarcodeFormat::Code128);
    hints.setReturnErrors(true);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    ASSERT_EQ(r.format(), BarcodeFormat::Code128);
    EXPECT_TRUE(r.text() == data) << "read " << r.text().size() << " characters";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const ZXing::ByteArray& codes = r.rawBytes(); // start, data, check
#pragma GCC diagnostic pop
    ASSERT_EQ(codes.size(), 12002u);
    EXPECT_EQ(codes.back(), check);
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(LinearDecode, Code128OfTwoHundredKilobytesIsEncoded) {
    std::string data;
    while (data.size() < 200 * 1024) data += "Lot 12345 ab 678901;";
    CCtrlBarcode_Code128 controller;
    auto o = ctrltest::new_object<CBarcode_Code128>(controller, data);
    o->bar_height_mm = 3.0;
    Canvas canvas(400, 60);
    controller.draw_barcode(&canvas.dc, o.get(), 1.0);
    const encoders::code128::Symbol e = encoders::code128::encode(CBarcode_Code128::kAuto, data);
    EXPECT_EQ(o->layout.code128.symbol_chars, e.count);
    // Digit pairs in set C make the symbol shorter than the text.
    EXPECT_GT(e.count, static_cast<int>(data.size() / 2));
    EXPECT_LT(e.count, static_cast<int>(data.size()));
    EXPECT_EQ(e.values.size(), static_cast<std::size_t>(e.count) + 3);
}
