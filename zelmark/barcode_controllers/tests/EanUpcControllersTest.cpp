// The EAN/UPC family drawn through its controllers: check digits, parities and zero suppression,
// bars compared module by module with zint's, symbols read back by ZXing on screen and in
// printer dots, guard bars, the add-on attached in its five placements, and printed output that
// is the screen output scaled.
#include <gtest/gtest.h>

#include <QTransform>
#include <ZXing/ReadBarcode.h>
#include <cstdio>
#include <functional>

#include "platform/printing/FakePrinterBackend.h"
#include "tests/common/ControllerTestSupport.h"
#include "tests/common/ModelServices.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/encoders/EanUpcEncoder.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN8.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCE.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/CZelmarkDoc.h"

using namespace zelmark;
using ctrltest::Canvas;
using ZXing::BarcodeFormat;

namespace {

struct EanSymbol {
    std::unique_ptr<CCtrlBarcodeBase> controller;
    std::unique_ptr<CBarcodeBase> object;
    BarcodeFormat format = BarcodeFormat::None;
};

// A symbol of the family with its defaults, data, add-on kind and a module of `module_mm`, its
// readable text shown.
template <class C, class O>
EanSymbol make_ean(const std::string& data, int addon_kind = 0, std::function<void(O&)> set = {}) {
    EanSymbol s{std::make_unique<C>(), nullptr};
    auto o = ctrltest::new_object<O>(*s.controller, data);
    o->readable_hidden = 0;
    o->narrow_width_mm = 0.1;
    o->name = "Barcode3";
    if constexpr (std::is_base_of_v<CBarcode_UPCA, O>) {
        o->addon_kind = addon_kind;
        o->addon_layout = 0;
    }
    if (set) set(*o);
    s.object = std::move(o);
    return s;
}

EanSymbol upca(const std::string& data, int addon = 0, std::function<void(CBarcode_UPCA&)> set = {}) {
    EanSymbol s = make_ean<CCtrlBarcode_UPCA, CBarcode_UPCA>(data, addon, set);
    s.format = BarcodeFormat::UPCA;
    return s;
}
EanSymbol ean13(const std::string& data, int addon = 0, std::function<void(CBarcode_EAN13&)> set = {}) {
    EanSymbol s = make_ean<CCtrlBarcode_EAN13, CBarcode_EAN13>(data, addon, set);
    s.format = BarcodeFormat::EAN13;
    return s;
}
EanSymbol ean8(const std::string& data, int addon = 0, std::function<void(CBarcode_EAN8&)> set = {}) {
    EanSymbol s = make_ean<CCtrlBarcode_EAN8, CBarcode_EAN8>(data, addon, set);
    s.format = BarcodeFormat::EAN8;
    return s;
}
EanSymbol upce(const std::string& data, int addon = 0, std::function<void(CBarcode_UPCE&)> set = {}) {
    EanSymbol s = make_ean<CCtrlBarcode_UPCE, CBarcode_UPCE>(data, addon, set);
    s.format = BarcodeFormat::UPCE;
    return s;
}

// What ZXing reads with add-ons switched on: the digits, then a space and the add-on digits.
std::string decode(const QImage& image, BarcodeFormat format) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

// zint's modules with the add-on gap given.
std::string zint(int symbology, const std::string& data, int gap) {
    return ctrltest::zint_modules(symbology, data, {"--addongap=" + std::to_string(gap)});
}

std::string from_first_bar(std::string row) { return row.erase(0, row.find('1')); }

// The bars crossing row y: their left and right (exclusive) columns and, along the column at
// their left edge, their first and last dark rows.
struct Bar {
    int left, right, top, bottom;
};
std::vector<Bar> bars(const QImage& img, int y) {
    auto dark = [&](int x, int yy) { return yy >= 0 && yy < img.height() && qGray(img.pixel(x, yy)) < 128; };
    std::vector<Bar> out;
    for (int x = 0; x < img.width(); ++x) {
        if (!dark(x, y)) continue;
        Bar b{x, x, y, y};
        while (b.right < img.width() && dark(b.right, y)) ++b.right;
        while (dark(x, b.top - 1)) --b.top;
        while (dark(x, b.bottom + 1)) ++b.bottom;
        out.push_back(b);
        x = b.right;
    }
    return out;
}

} // namespace

TEST(EanUpcChecks, CheckDigits) {
    struct Case {
        const char* what;
        std::function<EanSymbol()> make;
        int check;
    } cases[] = {
        {"UPC-A new object", [] { return upca("12345678"); }, 4},
        {"UPC-A", [] { return upca("03600029145"); }, 2},
        {"UPC-A, 2-digit add-on left out", [] { return upca("12345678", 1); }, 5},
        {"EAN-13 new object", [] { return ean13("12345678"); }, 4},
        {"EAN-13, typed check digit dropped", [] { return ean13("4006381333931"); }, 1},
        {"EAN-13, 5-digit add-on left out", [] { return ean13("40063813339312345", 2); }, 1},
        {"EAN-8 new object", [] { return ean8("12345678"); }, 0},
        {"EAN-8", [] { return ean8("9638507"); }, 4},
        {"EAN-8 with add-on", [] { return ean8("963850712", 1); }, 4},
        {"UPC-E", [] { return upce("123456"); }, 5},
        {"UPC-E number system 1", [] { return upce("123456", 0, [](auto& o) { o.number_system = 1; }); }, 2},
        {"UPC-E, add-on left out", [] { return upce("12345612", 1); }, 5},
        {"UPC-E ending in 0", [] { return upce("123450"); }, 5},
        // Long form: expanded from the first seven digits, or weighted whole when all zeros.
        {"UPC-E long form", [] { return upce("01234500006", 0, [](auto& o) { o.long_data_form = 1; }); }, 4},
        {"UPC-E long form, zeros", [] { return upce("0000000000012", 0, [](auto& o) { o.long_data_form = 1; }); }, 3},
        {"UPC-E long form, 5-digit add-on",
         [] {
             return upce("912345678901", 2, [](auto& o) {
                 o.long_data_form = 1;
                 o.number_system = 1;
             });
         },
         9},
    };
    for (const Case& c : cases) {
        EanSymbol s = c.make();
        s.controller->prepare_barcode(s.object.get(), 1.0);
        int check = -1;
        if (auto* e8 = dynamic_cast<CBarcode_EAN8*>(s.object.get()))
            check = static_cast<CCtrlBarcode_EAN8&>(*s.controller).calc_ean8_check_digit(*e8);
        else if (auto* e13 = dynamic_cast<CBarcode_EAN13*>(s.object.get()))
            check = static_cast<CCtrlBarcode_EAN13&>(*s.controller).calc_ean13_check_digit(*e13);
        else if (auto* e = dynamic_cast<CBarcode_UPCE*>(s.object.get()))
            check = static_cast<CCtrlBarcode_UPCE&>(*s.controller).calc_upce_check_digit(*e);
        else
            check =
                static_cast<CCtrlBarcode_UPCA&>(*s.controller).calc_check_digit(static_cast<CBarcode_UPCA&>(*s.object));
        EXPECT_EQ(check, c.check) << c.what;
    }
}

TEST(EanUpcPainting, BarsEqualZint) {
    constexpr int kEan = 13, kUpcA = 34, kUpcE = 37;
    struct Case {
        const char* what;
        std::function<EanSymbol()> make;
        int symbology;
        std::string zint_data;
        int gap;
    } cases[] = {
        {"UPC-A", [] { return upca("01234567890"); }, kUpcA, "01234567890", 9},
        {"UPC-A +2", [] { return upca("0123456789012", 1); }, kUpcA, "01234567890+12", 9},
        {"UPC-A +5", [] { return upca("0123456789054321", 2); }, kUpcA, "01234567890+54321", 9},
        {"EAN-13", [] { return ean13("400638133393"); }, kEan, "400638133393", 7},
        {"EAN-13 first digit 7", [] { return ean13("750103131130"); }, kEan, "750103131130", 7},
        {"EAN-13 +2", [] { return ean13("40063813339399", 1); }, kEan, "400638133393+99", 7},
        {"EAN-13 +5", [] { return ean13("40063813339300000", 2); }, kEan, "400638133393+00000", 7},
        {"EAN-8", [] { return ean8("9638507"); }, kEan, "9638507", 7},
        {"EAN-8 +2", [] { return ean8("963850713", 1); }, kEan, "9638507+13", 7},
        {"EAN-8 +5", [] { return ean8("963850712345", 2); }, kEan, "9638507+12345", 7},
        {"UPC-E", [] { return upce("123456"); }, kUpcE, "0123456", 9},
        {"UPC-E number system 1", [] { return upce("654321", 0, [](auto& o) { o.number_system = 1; }); }, kUpcE,
         "1654321", 9},
        {"UPC-E +2", [] { return upce("12345022", 1); }, kUpcE, "0123450+22", 9},
        {"UPC-E +5", [] { return upce("12345398765", 2); }, kUpcE, "0123453+98765", 9},
        {"2-digit 12", [] { return make_ean<CCtrlBarcode_EANUPC_2digit, CBarcode_EANUPC_2digit>("12"); }, kEan, "12",
         7},
        {"2-digit 13", [] { return make_ean<CCtrlBarcode_EANUPC_2digit, CBarcode_EANUPC_2digit>("13"); }, kEan, "13",
         7},
        {"2-digit 22", [] { return make_ean<CCtrlBarcode_EANUPC_2digit, CBarcode_EANUPC_2digit>("22"); }, kEan, "22",
         7},
        {"2-digit 15", [] { return make_ean<CCtrlBarcode_EANUPC_2digit, CBarcode_EANUPC_2digit>("15"); }, kEan, "15",
         7},
        {"5-digit 12345", [] { return make_ean<CCtrlBarcode_EANUPC_5digit, CBarcode_EANUPC_5digit>("12345"); }, kEan,
         "12345", 7},
        {"5-digit 00000", [] { return make_ean<CCtrlBarcode_EANUPC_5digit, CBarcode_EANUPC_5digit>("0"); }, kEan,
         "00000", 7},
        {"5-digit 90909", [] { return make_ean<CCtrlBarcode_EANUPC_5digit, CBarcode_EANUPC_5digit>("90909"); }, kEan,
         "90909", 7},
    };
    testsupport::RecordingMessages messages;
    for (const Case& c : cases) {
        EanSymbol s = c.make();
        s.object->bar_height_mm = 4.0;
        Canvas canvas(400, 120);
        s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
        EXPECT_EQ(from_first_bar(ctrltest::bar_row(canvas.image, 0, 20 + 35)), zint(c.symbology, c.zint_data, c.gap))
            << c.what;
        EXPECT_EQ(s.object->layout.origin.x, 50) << c.what;
        EXPECT_EQ(s.object->layout.origin.y, 20) << c.what;
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

namespace {

struct DecodeCase {
    const char* what;
    std::function<EanSymbol()> make;
    std::string expected;
};

std::vector<DecodeCase> decode_cases() {
    return {
        {"UPC-A", [] { return upca("03600029145"); }, "036000291452"},
        {"UPC-A +2", [] { return upca("0360002914512", 1); }, "036000291452 12"},
        {"UPC-A +5", [] { return upca("0360002914552999", 2); }, "036000291452 52999"},
        {"EAN-13", [] { return ean13("400638133393"); }, "4006381333931"},
        {"EAN-13 +2", [] { return ean13("40063813339307", 1); }, "4006381333931 07"},
        {"EAN-13 +5", [] { return ean13("40063813339324680", 2); }, "4006381333931 24680"},
        {"EAN-8", [] { return ean8("9638507"); }, "96385074"},
        {"EAN-8 +2", [] { return ean8("963850745", 1); }, "96385074 45"},
        {"EAN-8 +5", [] { return ean8("963850700123", 2); }, "96385074 00123"},
        {"UPC-E", [] { return upce("123456"); }, "01234565"},
        {"UPC-E +2", [] { return upce("12345688", 1); }, "01234565 88"},
        {"UPC-E +5", [] { return upce("12345613579", 2); }, "01234565 13579"},
    };
}

} // namespace

TEST(EanUpcDecode, ScreenAtOneAndTwoAndAHalfPixelsPerModule) {
    testsupport::RecordingMessages messages;
    for (const DecodeCase& c : decode_cases()) {
        for (double module : {0.1, 0.25}) {
            EanSymbol s = c.make();
            s.object->narrow_width_mm = module;
            s.object->bar_height_mm = 15.0;
            Canvas canvas(600, 300);
            s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
            EXPECT_EQ(decode(canvas.image, s.format), c.expected) << c.what << ", module " << module;
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

// Modules of two whole printer dots, as the barcode controller snaps them; printed and previewed.
TEST(EanUpcDecode, PrinterDotsAt203And300Dpi) {
    testsupport::RecordingMessages messages;
    for (const DecodeCase& c : decode_cases()) {
        for (int dpi : {203, 300}) {
            for (bool print : {true, false}) {
                EanSymbol s = c.make();
                s.object->narrow_width_mm = 2 * 25.4 / dpi;
                s.object->bar_height_mm = 12.0;
                s.object->selected = 1;
                Canvas canvas(800, 300);
                const int r = print ? s.controller->draw_object_print(&canvas.dc, s.object.get(), {0, 0}, 1.0, dpi,
                                                                      nullptr, nullptr)
                                    : s.controller->draw_object_preview(&canvas.dc, s.object.get(), {0, 0}, 1.0, dpi);
                EXPECT_EQ(r, 0);
                EXPECT_EQ(decode(canvas.image, s.format), c.expected) << c.what << " at " << dpi << " dpi";
                EXPECT_EQ(s.object->layout.origin.x, 50);
                EXPECT_EQ(s.object->selected, 1);
                EXPECT_EQ(s.controller->print_in_dots, 0);
            }
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(EanUpcDecode, RotatedSymbolsReadWhenTurnedBack) {
    testsupport::RecordingMessages messages;
    struct R {
        int rotation;
        int x, y; // the origin in a 500 x 500 image
        double turn_back;
    } rotations[] = {{90, 60, 440, 90}, {180, 440, 440, 180}, {270, 440, 60, 270}};
    for (const R& r : rotations) {
        EanSymbol s = upca("0360002914512", 1);
        s.object->narrow_width_mm = 0.2;
        s.object->bar_height_mm = 10.0;
        s.object->rotation_degrees = r.rotation;
        s.object->layout.origin.x = r.x;
        s.object->layout.origin.y = r.y;
        Canvas canvas(500, 500);
        s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
        const QImage upright = canvas.image.transformed(QTransform().rotate(r.turn_back));
        EXPECT_EQ(decode(upright, BarcodeFormat::UPCA), "036000291452 12") << r.rotation;
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(EanUpcGuards, GuardBarsReachTowardTheText) {
    struct Case {
        const char* what;
        std::function<EanSymbol()> make;
        int position;
        int long_bars;
    } cases[] = {
        {"UPC-A, long outer digits", [] { return upca("03600029145"); }, 0, 10},
        {"UPC-A, long outer digits, text above", [] { return upca("03600029145"); }, 1, 10},
        {"UPC-A, outer digits plain",
         [] { return upca("03600029145", 0, [](auto& o) { o.outer_digits_in_quiet_zone = 0; }); }, 0, 6},
        {"EAN-13 never has long digits", [] { return ean13("400638133393"); }, 1, 6},
        {"EAN-8", [] { return ean8("9638507"); }, 0, 6},
        {"UPC-E", [] { return upce("123456"); }, 1, 5},
    };
    for (const Case& c : cases) {
        EanSymbol s = c.make();
        s.object->narrow_width_mm = 0.2;
        s.object->bar_height_mm = 4.0;
        s.object->readable_position = c.position;
        s.object->outline = 0; // no readable text
        Canvas canvas(400, 120);
        s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
        // Data bars over rows 20-59; guard bars 17 rows longer toward the text.
        const int long_top = c.position == 1 ? 3 : 20, long_bottom = c.position == 1 ? 59 : 76;
        int long_count = 0;
        for (const Bar& b : bars(canvas.image, 40)) {
            if (b.top == long_top && b.bottom == long_bottom) ++long_count;
            else EXPECT_TRUE(b.top == 20 && b.bottom == 59) << c.what << " bar at " << b.left;
        }
        EXPECT_EQ(long_count, c.long_bars) << c.what;
    }
    // A deleted object (or one whose handle is being dragged) draws nothing.
    EanSymbol s = upca("1");
    s.object->deleted = 1;
    Canvas canvas(400, 120);
    s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
    EXPECT_TRUE(bars(canvas.image, 40).empty());
}

TEST(EanUpcGuards, SymbolPaintedAtOnceEqualsItsPartsOneByOne) {
    // The shared rows of all bars in one sweep and the guards' rows beyond them afterwards give
    // the pixels of each part painted at its own height: at each rotation, with the text above
    // and below, in whole and fractional pixels a module.
    const encoders::LinearPattern upc = encoders::eanupc::upca("03600029145", 2, true);
    for (int rotation : {0, 90, 180, 270})
        for (int position : {0, 1})
            for (double module : {1.0, 2.0, 1.5}) {
                SCOPED_TRACE(testing::Message()
                             << "rotation " << rotation << ", text " << position << ", module " << module);
                auto draw = [&](bool at_once, platform::CPoint* end) {
                    CCtrlBarcode_UPCA controller;
                    CBarcode_UPCA o;
                    o.rotation_degrees = rotation;
                    o.readable_position = position;
                    o.layout.measures.narrow_width = module;
                    o.layout.measures.bar_height = 40;
                    o.layout.measures.guard_extension = 7;
                    Canvas canvas(600, 600);
                    const CCtrlBarcodeBase::DeviceScope device(controller, &canvas.dc);
                    controller.set_pen({300, 300});
                    if (at_once) {
                        controller.draw_symbol(upc, o, o.layout.measures);
                    } else {
                        for (std::size_t i = 0; i < upc.size(); ++i)
                            controller.draw_pattern_of_height(upc.part(i), o, o.layout.measures, upc.tall(i) ? 1 : 0,
                                                              upc.tall(i) ? 47 : 40);
                    }
                    *end = controller.pen();
                    return canvas.image;
                };
                platform::CPoint a, b;
                const QImage at_once = draw(true, &a), by_part = draw(false, &b);
                EXPECT_TRUE(at_once == by_part);
                EXPECT_EQ(a, b);
            }
}

TEST(EanUpcAddon, PlacementsNamesAndReadableText) {
    // Font 8 points: f = 28 tenths of a millimetre; guard extension 17; main bars 40 rows at 60.
    struct Case {
        int layout, position;
        int top, height, text_side;
    } cases[] = {
        {0, 0, 60, 40, 0}, {1, 0, 60, 40, 1}, {2, 0, 60, 57, 1}, {2, 1, 43, 57, 1}, {3, 0, 88, 20, 1},
        {3, 1, 88, 20, 1}, {4, 0, 88, 37, 1}, {4, 1, 71, 37, 1}, {9, 0, 60, 40, 0}, // another value keeps the reset's
                                                                                    // defaults
    };
    testsupport::RecordingMessages messages;
    for (const Case& c : cases) {
        EanSymbol s = upca("12345678", 1, [&](CBarcode_UPCA& o) {
            o.addon_layout = c.layout;
            o.readable_position = c.position;
            o.readable_hidden = 1;
            o.narrow_width_mm = 0.2;
            o.layout.origin.y = 60;
        });
        Canvas canvas(400, 200);
        s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
        auto& o = static_cast<CBarcode_UPCA&>(*s.object);
        ASSERT_TRUE(o.addon2);
        EXPECT_EQ(o.addon2->name, "Barcode3EANUPC2");
        EXPECT_EQ(o.addon2->stand_alone, 0);
        EXPECT_EQ(o.layout.encodable_text, "00000123456578");
        EXPECT_EQ(o.addon2->layout.encodable_text, "78");
        EXPECT_EQ(o.addon2->readable_position, c.text_side);
        // The add-on starts at module 113 and is 20 modules of bars.
        std::vector<Bar> addon;
        for (const Bar& b : bars(canvas.image, 90))
            if (b.left >= 50 + 113 * 2) addon.push_back(b);
        ASSERT_FALSE(addon.empty()) << c.layout;
        EXPECT_EQ(addon.front().left, 50 + 113 * 2) << c.layout;
        EXPECT_EQ(addon.back().right, 50 + 113 * 2 + 20 * 2) << c.layout;
        for (const Bar& b : addon) {
            EXPECT_EQ(b.top, c.top) << "layout " << c.layout << " position " << c.position;
            EXPECT_EQ(b.bottom, c.top + c.height - 1) << "layout " << c.layout << " position " << c.position;
        }
        // The add-on's digits are drawn though the main text is hidden: above or below its bars.
        bool ink = false;
        const int y0 = c.text_side == 1 ? 0 : c.top + c.height + 1, y1 = c.text_side == 1 ? c.top - 1 : 200;
        for (int x = 50 + 113 * 2; x < 50 + 138 * 2 && !ink; ++x)
            for (int y = y0; y < y1 && !ink; ++y) ink = canvas.dark(x, y);
        EXPECT_TRUE(ink) << "layout " << c.layout;
        for (int x = 0; x < 50 + 113 * 2; ++x) EXPECT_FALSE(canvas.dark(x, 140)) << "main digits at " << x;
    }
    // A member of the other kind stays and is drawn again when its kind comes back.
    EanSymbol s = upca("1234567890123456", 2);
    Canvas canvas(500, 140);
    auto& o = static_cast<CBarcode_UPCA&>(*s.object);
    s.controller->draw_barcode(&canvas.dc, &o, 1.0);
    const CBarcode_EANUPC_5digit* five = o.addon5.get();
    ASSERT_TRUE(five);
    EXPECT_EQ(five->name, "Barcode3EANUPC5");
    EXPECT_EQ(five->stand_alone5, 0);
    o.addon_kind = 1;
    s.controller->draw_barcode(&canvas.dc, &o, 1.0);
    o.addon_kind = 2;
    s.controller->draw_barcode(&canvas.dc, &o, 1.0);
    EXPECT_EQ(o.addon5.get(), five);
    EXPECT_TRUE(o.addon2);
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

// Printed at a resolution, a symbol is its screen image at the zoom of that resolution (dpi / 254
// pixels per view unit at zoom 1): every bar of the symbol and of its add-on lies where the
// screen's bar lies, and the add-on's moves along the bars are converted to dots like the rest.
// The module is two whole dots (a hair over, so the screen's module is whole pixels as well).
TEST(EanUpcPrint, DotsAreTheScreenScaled) {
    testsupport::RecordingMessages messages;
    const std::function<EanSymbol(int, int)> makers[] = {
        [](int layout, int position) {
            return upca("0360002914552999", 2,
                        [=](auto& o) { o.addon_layout = layout, o.readable_position = position; });
        },
        [](int layout, int position) {
            return ean13("40063813339307", 1,
                         [=](auto& o) { o.addon_layout = layout, o.readable_position = position; });
        },
        [](int layout, int position) {
            return ean8("963850700123", 2, [=](auto& o) { o.addon_layout = layout, o.readable_position = position; });
        },
        [](int layout, int position) {
            return upce("12345688", 1, [=](auto& o) { o.addon_layout = layout, o.readable_position = position; });
        },
        [](int, int) { return make_ean<CCtrlBarcode_EANUPC_5digit, CBarcode_EANUPC_5digit>("12345"); },
    };
    for (int dpi : {203, 300}) {
        const double zoom = dpi / 254.0;
        for (const auto& maker : makers) {
            for (int layout : {0, 2, 3, 4}) {
                for (int position : {0, 1}) {
                    EanSymbol screen = maker(layout, position), print = maker(layout, position);
                    SCOPED_TRACE(std::to_string(dpi) + " dpi, layout " + std::to_string(layout) + ", position " +
                                 std::to_string(position) + ", type " + std::to_string(screen.object->type_index));
                    for (EanSymbol* s : {&screen, &print}) {
                        s->object->narrow_width_mm = 2 * 25.4 / dpi * (1 + 1e-6);
                        s->object->outline = 0; // no readable text
                    }
                    Canvas view(900, 200), page(900, 200);
                    screen.controller->draw_barcode(&view.dc, screen.object.get(), zoom);
                    EXPECT_EQ(print.controller->draw_object_print(&page.dc, print.object.get(), {0, 0}, 1.0, dpi,
                                                                  nullptr, nullptr),
                              0);
                    const int row = static_cast<int>(50 * zoom);
                    const std::vector<Bar> expected = bars(view.image, row), got = bars(page.image, row);
                    ASSERT_FALSE(expected.empty());
                    ASSERT_EQ(got.size(), expected.size());
                    for (std::size_t i = 0; i < got.size(); ++i) {
                        EXPECT_NEAR(got[i].left, expected[i].left, 1) << "bar " << i;
                        EXPECT_NEAR(got[i].right, expected[i].right, 1) << "bar " << i;
                        EXPECT_NEAR(got[i].top, expected[i].top, 1) << "bar " << i;
                        EXPECT_NEAR(got[i].bottom, expected[i].bottom, 1) << "bar " << i;
                    }
                }
            }
        }
    }
    for (const auto& m : messages.messages) ADD_FAILURE() << m.text;
}

TEST(EanUpcPrint, StandAloneAddonConvertsItsOwnOrigin) {
    for (int digits : {2, 5}) {
        EanSymbol s = digits == 2 ? make_ean<CCtrlBarcode_EANUPC_2digit, CBarcode_EANUPC_2digit>("12")
                                  : make_ean<CCtrlBarcode_EANUPC_5digit, CBarcode_EANUPC_5digit>("12345");
        s.object->narrow_width_mm = 2 * 25.4 / 300;
        Canvas screen(300, 100), page(300, 100);
        s.controller->draw_barcode(&screen.dc, s.object.get(), 1.0);
        s.controller->draw_object_print(&page.dc, s.object.get(), {0, 0}, 1.0, 300, nullptr, nullptr);
        // No quiet zone before the start pattern: the first bar is at the origin.
        EXPECT_EQ(bars(screen.image, 40).front().left, 50) << digits;
        EXPECT_EQ(bars(page.image, 40).front().left, 59) << digits; // 50 view units at 300 dpi
        EXPECT_EQ(bars(page.image, 40).front().top, 23) << digits;
    }
}

// The check value of number system 1 with a 5-digit add-on in the long form is the one computed:
// a 9 gives the parity of 9 and the digit 9.
TEST(EanUpcFaults, UpceCheckOfNumberSystemOneWithFiveDigitAddon) {
    EanSymbol s = upce("912345678901", 2, [](auto& o) { o.long_data_form = 1, o.number_system = 1; });
    Canvas canvas(400, 120);
    s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
    EXPECT_EQ(s.object->layout.encodable_text, "1000009912345");
    std::string pattern = "bsb";
    const std::string parity = encoders::eanupc::upce_parity(1, 9);
    EXPECT_EQ(parity, "OEEOEO");
    for (int i = 0; i < 6; ++i) {
        const int value = i < 5 ? 0 : 9;
        pattern += parity[i] == 'O' ? encoders::eanupc::set_a(value) : encoders::eanupc::set_b(value);
    }
    pattern += "sbsbsb";
    const std::string row = from_first_bar(ctrltest::bar_row(canvas.image, 0, 55));
    EXPECT_EQ(row.substr(0, 51), ctrltest::as_modules(pattern));

    // A text that gives no check value at all draws the invalid-symbol mark, not a symbol that
    // cannot be read.
    auto& o = static_cast<CBarcode_UPCE&>(*s.object);
    Canvas blank(400, 200);
    o.layout.origin.x = 150, o.layout.origin.y = 100;
    CBarcodeLayout value = o.layout;
    value.origin = {150, 100};
    value.encodable_text.clear();
    {
        const CCtrlBarcodeBase::DeviceScope device(*s.controller, &blank.dc);
        static_cast<CCtrlBarcode_UPCE&>(*s.controller).encode_and_draw(o, value);
    }
    bool red = false;
    for (int y = 0; y < 200 && !red; ++y)
        for (int x = 0; x < 400 && !red; ++x) red = blank.image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
    EXPECT_TRUE(value.encodable_text.empty());
}

namespace {

class EanUpcLabel : public ::testing::Test {
protected:
    EanUpcLabel() {
        CBarcodeList::register_classes();
        auto& p = printers.add("Office", {{9, "A4", 2100, 2970}});
        p.dpi_x = p.dpi_y = 300;
        printers.default_name = "Office";
    }
    testsupport::TempHome home;
    platform::FakePrinterBackend printers;
    platform::ScopedPrinterBackend printer_guard{&printers};
    testsupport::RecordingMessages messages;
};

// The label's barcodes on screen and printed at 300 dpi, one image each.
std::pair<QImage, QImage> draw_label(CZelmarkDoc& doc) {
    Canvas screen(700, 400), page(900, 500);
    for (int i = 0; i < doc.barcode_array.get_count(); ++i) {
        auto* o = dynamic_cast<CBarcodeBase*>(doc.barcode_array.get_at(i));
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(o->type_index);
        controller->draw_barcode(&screen.dc, o, 1.0);
        controller->draw_object_print(&page.dc, o, {0, 0}, 1.0, 300, nullptr, nullptr);
    }
    screen.dc.DeleteDC();
    page.dc.DeleteDC();
    return {screen.image, page.image};
}

} // namespace

// Owned add-ons are saved inside their main symbol and come back as members: the reopened label
// draws and prints the same images.
TEST_F(EanUpcLabel, SavedAndReopenedDrawsTheSame) {
    CZelmarkDoc doc(testsupport::default_document_services(), "Label");
    ASSERT_TRUE(doc.OnNewDocument());
    struct Item {
        int type, addon_kind, layout;
        const char* data;
    } items[] = {
        {8, 2, 3, "40063813339324680"}, {20, 1, 4, "0360002914512"}, {21, 2, 0, "12345613579"}, {7, 1, 2, "963850745"}};
    int y = 20;
    for (const Item& item : items) {
        auto* o = dynamic_cast<CBarcode_UPCA*>(doc.add_object(CDrawBase::kBarcode, item.type));
        ASSERT_NE(o, nullptr);
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(item.type);
        controller->init_new_barcode(o, nullptr, 50, y, 1.0);
        o->id = doc.barcode_array.get_next_id();
        o->name = "Barcode" + std::to_string(o->id);
        o->data_sources.set_value_at(0, item.data);
        o->narrow_width_mm = 2 * 25.4 / 300;
        o->addon_kind = item.addon_kind;
        o->addon_layout = item.layout;
        y += 90;
    }
    const auto before = draw_label(doc);
    const std::string path = (home / "addons.sav").string();
    ASSERT_TRUE(doc.OnSaveDocument(path));

    CZelmarkDoc back(testsupport::default_document_services());
    ASSERT_TRUE(back.OnOpenDocument(path));
    ASSERT_EQ(back.barcode_array.get_count(), 4);
    auto* ean = dynamic_cast<CBarcode_UPCA*>(back.barcode_array.get_at(0));
    ASSERT_TRUE(ean && ean->addon5);
    EXPECT_EQ(ean->addon5->name, "Barcode1EANUPC5");
    EXPECT_EQ(ean->addon5->stand_alone5, 0);
    const auto after = draw_label(back);
    EXPECT_TRUE(after.first == before.first);
    EXPECT_TRUE(after.second == before.second);
    for (const auto& m : messages.messages) ADD_FAILURE() << m.caption << ": " << m.text;
}

TEST(EanUpcDefaults, NewObjectsAndTheAddonReset) {
    testsupport::RecordingMessages messages;
    // A new object shows "12345678": UPC-A pads it, EAN-8 cuts it, the add-ons cut it.
    struct Case {
        std::function<EanSymbol()> make;
        int type;
        std::string shown;
    } cases[] = {
        {[] { return make_ean<CCtrlBarcode_UPCA, CBarcode_UPCA>("12345678"); }, 20, "000123456784"},
        {[] { return make_ean<CCtrlBarcode_EAN13, CBarcode_EAN13>("12345678"); }, 8, "0000123456784"},
        {[] { return make_ean<CCtrlBarcode_EAN8, CBarcode_EAN8>("12345678"); }, 7, "12345670"},
        {[] { return make_ean<CCtrlBarcode_UPCE, CBarcode_UPCE>("12345678"); }, 21, "02345673"},
        {[] { return make_ean<CCtrlBarcode_EANUPC_2digit, CBarcode_EANUPC_2digit>("12345678"); }, 9, "12"},
        {[] { return make_ean<CCtrlBarcode_EANUPC_5digit, CBarcode_EANUPC_5digit>("12345678"); }, 10, "12345"},
    };
    for (const Case& c : cases) {
        EanSymbol s = c.make();
        EXPECT_EQ(s.object->type_index, c.type);
        EXPECT_EQ(s.object->bar_height_mm, 4.0);
        EXPECT_EQ(s.object->readable_font.size, 8);
        Canvas canvas(300, 100);
        s.controller->draw_barcode(&canvas.dc, s.object.get(), 1.0);
        EXPECT_EQ(s.object->layout.encodable_text, c.shown) << c.type;
    }
    // Given an EAN-13 object, the add-on controllers reset its add-on, not the object.
    CCtrlBarcode_EAN13 controller;
    CBarcode_EAN13 ean;
    controller.init_new_barcode(&ean, nullptr, 10, 20, 1.0);
    ean.data_sources.set_value_at(0, "4006381333931");
    ean.addon2 = std::make_unique<CBarcode_EANUPC_2digit>();
    ean.addon2->readable_font.size = 30;
    controller.addon2_controller.init_new_barcode(&ean, nullptr, 300, 40, 2.0);
    EXPECT_EQ(ean.type_index, 8);
    EXPECT_EQ(ean.layout.origin.x, 10);
    EXPECT_EQ(ean.addon2->type_index, 9);
    EXPECT_EQ(ean.addon2->layout.origin.x, 300);
    EXPECT_EQ(ean.addon2->reference_scale, 2.0);
    EXPECT_EQ(ean.addon2->readable_font.size, 8);
    EXPECT_EQ(ean.addon2->data_sources.get_text(), "4006381333931");
    EXPECT_TRUE(messages.messages.empty());
    // An object outside the family is refused with the controller's code.
    CBarcode_EANUPC_5digit other;
    controller.addon2_controller.init_new_barcode(&other, nullptr, 0, 0, 1.0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("0116"), std::string::npos) << messages.messages[0].text;
}
