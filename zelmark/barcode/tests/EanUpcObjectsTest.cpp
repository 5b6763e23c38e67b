// The EAN/UPC objects: filters and lengths, zero suppression, module counts and metrics, the
// layouts with the add-on, the readable digits' places, and the add-on member kept as a member
// through copies and label files.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode/CBarcode_EAN8.h"
#include "zelmark/barcode/CBarcode_UPCE.h"

using namespace zelmark;

namespace {

// Sets reference_scale before running the setup, so a setup may still replace it, and hands the
// object back through the base class, so the tests reach the filters, metrics and drawing by the
// common interface. The default setup is an empty std::function, which throws
// std::bad_function_call when called, hence the check before the call.
template <class T> std::unique_ptr<CBarcodeBase> make(std::function<void(T&)> setup = {}) {
    auto o = std::make_unique<T>();
    o->reference_scale = 1.0;
    if (setup) setup(*o);
    return o;
}

// Gives a recipe instead of an object, so a loop gets a fresh object from c.make() and no state
// leaks from one row to the next. The setup is captured by copy because it has to outlive the
// expression that built the row. A setup taking a CBarcode_UPCA& also converts here for the
// classes derived from it, which is how addon() can serve the EAN rows.
template <class T> std::function<std::unique_ptr<CBarcodeBase>()> with(std::function<void(T&)> setup = {}) {
    return [setup] { return make<T>(setup); };
}

// Kind 1 asks for the 2-digit add-on and kind 2 for the 5-digit one. Other numbers go through
// unchecked: the row with kind 7 relies on that to show that an unknown kind filters like no
// add-on.
std::function<void(CBarcode_UPCA&)> addon(int kind) {
    return [kind](CBarcode_UPCA& o) { o.addon_kind = kind; };
}

// Captures by value, since the returned function runs after the three arguments are gone. As an
// example, upce(0, 1, 2) means number system 0, the long form and the 5-digit add-on.
std::function<void(CBarcode_UPCE&)> upce(int ns, int long_form, int kind) {
    return [=](CBarcode_UPCE& o) {
        o.number_system = ns;
        o.long_data_form = long_form;
        o.addon_kind = kind;
    };
}

} // namespace

// filter_data reads layout.data_text and writes layout.encodable_text. Outside UPC-E it drops
// non-digits, then cuts the end or pads zeros in front to a fixed length that covers the number
// and its add-on but no check digit. The padding goes before the whole text, so the last digits
// typed become the add-on: UPC-A with five add-on digits needs 11 + 5 = 16, and "12345678901"
// becomes main number 00000123456 with add-on 78901.
TEST(EanUpcFilters, DigitsLengthsAndZeroSuppression) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string data, expected;
    } cases[] = {
        {"UPC-A keeps digits, pads the front", with<CBarcode_UPCA>(), "A1B2", "00000000012"},
        {"UPC-A cuts to the first eleven", with<CBarcode_UPCA>(), "12345678901234", "12345678901"},
        {"UPC-A empty", with<CBarcode_UPCA>(), "", "00000000000"},
        {"UPC-A 2-digit add-on empty", with<CBarcode_UPCA>(addon(1)), "", std::string(13, '0')},
        {"UPC-A 5-digit add-on pads the main number", with<CBarcode_UPCA>(addon(2)), "12345678901", "0000012345678901"},
        {"UPC-A new object with a 2-digit add-on", with<CBarcode_UPCA>(addon(1)), "12345678", "0000012345678"},
        {"UPC-A unknown add-on kind", with<CBarcode_UPCA>(addon(7)), "1", "00000000001"},
        {"EAN-13 drops a typed check digit", with<CBarcode_EAN13>(), "4006381333931", "400638133393"},
        {"EAN-13 new object", with<CBarcode_EAN13>(), "12345678", "000012345678"},
        {"EAN-13 5-digit add-on", with<CBarcode_EAN13>(addon(2)), "1", std::string(16, '0') + "1"},
        {"EAN-8 pads", with<CBarcode_EAN8>(), "123", "0000123"},
        {"EAN-8 cuts", with<CBarcode_EAN8>(), "12345678", "1234567"},
        {"EAN-8 2-digit add-on", with<CBarcode_EAN8>(addon(1)), "1234567", "001234567"},
        {"EAN-8 5-digit add-on", with<CBarcode_EAN8>(addon(2)), "x", std::string(12, '0')},
        {"2-digit pads", with<CBarcode_EANUPC_2digit>(), "7", "07"},
        {"2-digit cuts", with<CBarcode_EANUPC_2digit>(), "a12345678", "12"},
        {"5-digit cuts", with<CBarcode_EANUPC_5digit>(), "123456", "12345"},
        {"5-digit empty", with<CBarcode_EANUPC_5digit>(), "", "00000"},
        // UPC-E short form: the number-system digit written over the first character.
        {"UPC-E six digits", with<CBarcode_UPCE>(upce(0, 0, 0)), "123456", "0123456"},
        {"UPC-E seven digits overwritten", with<CBarcode_UPCE>(upce(0, 0, 0)), "9123456", "0123456"},
        {"UPC-E number system 1", with<CBarcode_UPCE>(upce(1, 0, 0)), "123456", "1123456"},
        {"UPC-E number system 1 empty", with<CBarcode_UPCE>(upce(1, 0, 0)), "", "1000000"},
        {"UPC-E cut to seven", with<CBarcode_UPCE>(upce(0, 0, 0)), "87654321", "0765432"},
        {"UPC-E 2-digit add-on", with<CBarcode_UPCE>(upce(0, 0, 1)), "12345678", "012345678"},
        {"UPC-E 5-digit add-on", with<CBarcode_UPCE>(upce(0, 0, 2)), "12345678901", "012345678901"},
        {"UPC-E short form: zero test never changes", with<CBarcode_UPCE>(upce(0, 0, 2)), "0", "000000000000"},
        // Long form: zero suppression of the thirteen-digit number.
        {"UPC-E long form suppressed", with<CBarcode_UPCE>(upce(0, 1, 0)), "000000000345", "0003450"},
        {"UPC-E long form suppressed, system 1", with<CBarcode_UPCE>(upce(1, 1, 0)), "000000000345", "1003450"},
        {"UPC-E long form not suppressed", with<CBarcode_UPCE>(upce(0, 1, 0)), "1200000345", "0001200000345"},
        {"UPC-E long form first thirteen", with<CBarcode_UPCE>(upce(0, 1, 0)), "12345678901234", "0234567890123"},
        {"UPC-E long form 2-digit add-on, all zeros", with<CBarcode_UPCE>(upce(0, 1, 1)), "000000000005", "000000050"},
        {"UPC-E long form 2-digit add-on, three zeros", with<CBarcode_UPCE>(upce(0, 1, 1)), "1234567", "000000001"},
        {"UPC-E long form 2-digit add-on, long data", with<CBarcode_UPCE>(upce(0, 1, 1)), "123456789012345",
         "000234567"},
        {"UPC-E long form 5-digit add-on, long data", with<CBarcode_UPCE>(upce(0, 1, 2)), "1234567890123",
         "000000234567"},
        {"UPC-E long form 5-digit add-on, all zeros", with<CBarcode_UPCE>(upce(0, 1, 2)), "0000000000012",
         "000000000000"},
    };
    // The short UPC-E rows first reach their fixed length and then lose their first character to
    // the number system: "87654321" is cut to "8765432" and becomes "0765432", so a seventh digit
    // typed in front never survives. In the long form "1200000345" is padded to "0001200000345"
    // and stays thirteen digits long because it cannot be suppressed, while "000000000345" shrinks
    // to the seven digits "0003450".
    for (const Case& c : cases) {
        auto o = c.make();
        o->layout.data_text = c.data;
        EXPECT_EQ(o->filter_data(), 0);
        EXPECT_EQ(o->layout.encodable_text, c.expected) << c.what;
    }
}

// Here filter_data also rewrites its own input. With the 5-digit add-on the first digit goes and
// the next six stay, "1234567890123" to "234567"; with the 2-digit add-on the next twelve stay.
// Padded to twelve digits, "234567" gives the "000000234567" expected in the table of the test
// above.
TEST(EanUpcFilters, LongFormWithAddonShortensTheDataText) {
    CBarcode_UPCE o;
    o.long_data_form = 1;
    o.addon_kind = CBarcode_UPCA::kAddon5;
    o.layout.data_text = "1234567890123";
    o.filter_data();
    EXPECT_EQ(o.layout.data_text, "234567");
    o.addon_kind = CBarcode_UPCA::kAddon2;
    // The text has to be set again: the first call left the shortened "234567" behind, and the
    // second call would start from that.
    o.layout.data_text = "123456789012345";
    o.filter_data();
    EXPECT_EQ(o.layout.data_text, "234567890123");
}

TEST(EanUpcMetrics, ModuleCountsAndWidths) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        int count;
    } cases[] = {
        {"UPC-A", with<CBarcode_UPCA>(), 113},
        {"UPC-A +2", with<CBarcode_UPCA>(addon(1)), 138},
        {"UPC-A +5", with<CBarcode_UPCA>(addon(2)), 165},
        {"EAN-13", with<CBarcode_EAN13>(), 113},
        {"EAN-13 +2", with<CBarcode_EAN13>(addon(1)), 138},
        {"EAN-13 +5", with<CBarcode_EAN13>(addon(2)), 165},
        {"EAN-8", with<CBarcode_EAN8>(), 81},
        {"EAN-8 +2", with<CBarcode_EAN8>(addon(1)), 106},
        {"EAN-8 +5", with<CBarcode_EAN8>(addon(2)), 133},
        {"UPC-E", with<CBarcode_UPCE>(), 67},
        {"UPC-E +2", with<CBarcode_UPCE>(upce(0, 0, 1)), 93},
        {"UPC-E +5", with<CBarcode_UPCE>(upce(0, 0, 2)), 119},
        {"2-digit", with<CBarcode_EANUPC_2digit>(), 25},
        {"5-digit", with<CBarcode_EANUPC_5digit>(), 50},
    };
    // An add-on's share of a combined symbol is not the count of the stand-alone add-on. UPC-A,
    // EAN-13 and EAN-8 grow by 25 and 52 modules and UPC-E by 26 and 52, while the stand-alone
    // symbols count 25 and 50. A combined count therefore cannot be made by adding the counts of
    // two objects.
    for (const Case& c : cases) {
        auto o = c.make();
        EXPECT_EQ(o->get_module_count(), c.count) << c.what;
        // A millimetre is ten view units at zoom 1. At zoom 2 the module is 0.2 x 10 x 2 = 4.0
        // units, and the bar height 12.34 x 10 x 2 = 246.8 is cut to 246, not rounded up.
        o->narrow_width_mm = 0.2;
        o->bar_height_mm = 12.34;
        o->guard_extension_mm = 1.7;
        o->update_metrics(2.0);
        EXPECT_DOUBLE_EQ(o->layout.measures.narrow_width, 4.0) << c.what;
        EXPECT_EQ(o->layout.measures.symbol_width, 4 * c.count) << c.what;
        EXPECT_EQ(o->layout.measures.bar_height, 246) << c.what;
        // A fractional module width is kept as it is and only the product is cut: UPC-A gives 0.66
        // x 113 = 74.58, so 74. Rounding the module to a whole unit first would make the symbol
        // 113 units wide.
        o->update_metrics(0.33);
        EXPECT_DOUBLE_EQ(o->layout.measures.narrow_width, 0.66) << c.what;
        EXPECT_EQ(o->layout.measures.symbol_width, static_cast<int>(0.66 * c.count)) << c.what;
    }
    // The guard extension in whole view units; the add-ons have none of their own.
    CBarcode_EAN8 ean;
    ean.reference_scale = 1.0;
    ean.guard_extension_mm = 1.7;
    // 1.7 x 10 x 0.5 = 8.5 is cut to 8, where rounding could have given 9.
    ean.update_metrics(0.5);
    EXPECT_EQ(ean.layout.measures.guard_extension, 8.0);
    ean.update_metrics(1.0);
    EXPECT_EQ(ean.layout.measures.guard_extension, 17.0);
    CBarcode_EANUPC_2digit two;
    two.reference_scale = 1.0;
    // A length other than zero is set, so the zero expected below must come from update_metrics
    // and not from a field left alone.
    two.guard_extension_mm = 1.7;
    two.update_metrics(1.0);
    EXPECT_EQ(two.layout.measures.guard_extension, 0.0);
}

namespace {

// Bars 300 x 50 at (100, 200), a 40-unit font with leading 6 and descent 9, text offset 3.
void shape(CBarcode_UPCA& o) {
    // The measures are written straight in, so no zoom and no real font enter the expected sums.
    // Calling update_metrics after this would replace the symbol width, the bar height and the
    // guard extension. Unturned, the bars end at (400, 250).
    o.reference_scale = 1.0;
    o.layout.origin.x = 100;
    o.layout.origin.y = 200;
    o.layout.measures.symbol_width = 300;
    o.layout.measures.bar_height = 50;
    o.layout.measures.font_height = 40;
    o.layout.measures.font_internal_leading = 6;
    o.layout.measures.font_external_leading = 2;
    o.layout.measures.font_descent = 9;
    o.layout.measures.text_width = 100;
    o.layout.measures.readable_v_offset = 3;
    o.layout.measures.guard_extension = 10;
}

} // namespace

// The larger of text height and guard extension decides how far the marks reach. Below the bars
// the text takes 40 - 6 = 34 units, so guards of 10 give 200 + 50 + 3 + 34 = 287, and guards of 45
// give 298. Above them the text takes 40 - 9 = 31, giving 200 - 3 - 31 = 166, or 152 with guards
// of 45. Add-on layout 2 puts the guard extension of 10 in place of the text offset of 3, giving
// 159. Hidden text leaves just bars and guards, 260.
TEST(EanUpcGeometry, MarksEncloseTheAddonTextAndGuardBars) {
    struct Case {
        const char* what;
        int position; // main readable position
        int member;   // -1 no 2-digit member, else its readable position
        int layout;   // addon_layout
        double guard; // guard extension
        int hidden;
        int bottom, top; // y of marks 7-9 and 1-3
    } cases[] = {
        {"text below", 0, -1, 0, 10, 0, 200 + 50 + 3 + 40 - 6, 200},
        {"text below, long guards", 0, -1, 0, 45, 0, 200 + 50 + 3 + 45, 200},
        {"text below, member text above", 0, 1, 0, 10, 0, 287, 200 - (40 - 6)},
        {"text below, member text above, layout 3", 0, 1, 3, 10, 0, 287, 200},
        {"text below, member text above, layout 4", 0, 1, 4, 10, 0, 287, 200},
        {"text above", 1, -1, 0, 10, 0, 250, 200 - 3 - 40 + 9},
        {"text above, member text below", 1, 0, 0, 10, 0, 200 + 50 + 40 - 6, 166},
        {"text above, layout 2", 1, -1, 2, 10, 0, 250, 200 - 10 - 40 + 9},
        {"text above, guards longer than the font", 1, -1, 0, 45, 0, 250, 200 - 3 - 45},
        {"hidden text, guards count", 0, -1, 0, 10, 1, 200 + 50 + 10, 200},
    };
    for (const Case& c : cases) {
        CBarcode_UPCA o;
        shape(o);
        o.readable_position = c.position;
        o.addon_layout = c.layout;
        // Has to follow shape, which writes a guard extension of 10 into the same field.
        o.layout.measures.guard_extension = c.guard;
        o.readable_hidden = c.hidden;
        // addon_kind keeps its default in all rows, so it is the presence of the member that moves
        // the marks. Its readable_position is 1 for text above the bars and 0 for text below.
        // Layouts 3 and 4 keep the top marks at the bars even though the member's text is above.
        if (c.member >= 0) {
            o.addon2 = std::make_unique<CBarcode_EANUPC_2digit>();
            o.addon2->readable_position = c.member;
        }
        // Works out the points that mark and handle_point return below, so the position, layout,
        // guards and member must all be set before it.
        EXPECT_EQ(o.update_handles(1.0, 0), 0);
        for (int h : {7, 8, 9}) EXPECT_EQ(o.mark(h).y, c.bottom) << c.what << " mark " << h;
        for (int h : {1, 2, 3}) EXPECT_EQ(o.mark(h).y, c.top) << c.what << " mark " << h;
        EXPECT_EQ(o.mark(1).x, 100) << c.what;
        EXPECT_EQ(o.mark(9).x, 400) << c.what;
        // The handle point is the corner of the bars themselves, 100 + 300 and 200 + 50. Text and
        // guards move the mark away from it but leave this point where it is.
        EXPECT_EQ(o.handle_point(9), platform::CPoint(400, 250)) << c.what;
    }
}

TEST(EanUpcGeometry, AddonLayoutsIgnoreTheScaleFlagAndTurn) {
    CBarcode_UPCA o;
    shape(o);
    o.layout.measures.guard_extension = 45;
    // The readable text keeps the base layouts: the guard bars only count for the text below
    // when it is wider than the bars.
    CHandleLayout base{};
    // The base layout leaves the guards out: 200 + 50 + 3 + 34 = 287 although they are 45 long.
    // The add-on layout below takes the 45 and gets 298, yet both must place the text at the same
    // point, or the digits would shift when the marks do.
    o.layout_at_handle(7, 1.0, &base, 0);
    EXPECT_EQ(base.mark.y, 287);
    int px = 0, py = 0, tx = 0, ty = 0, mx = 0, my = 0;
    EXPECT_EQ(o.layout_at_handle7_addon(1.0, &px, &py, &tx, &ty, &mx, &my), 0);
    EXPECT_EQ(my, 298);
    EXPECT_EQ(tx, base.text.x);
    EXPECT_EQ(ty, base.text.y);

    // Zoom 2 with the scale flag: the stored sizes stand as they are.
    o.update_handles(2.0, 1);
    // Just the origin follows the zoom, from (100, 200) to (200, 400). Width 300 and height 50 are
    // added unscaled, which puts handle 9 at (500, 450).
    EXPECT_EQ(o.handle_point(1), platform::CPoint(200, 400));
    EXPECT_EQ(o.handle_point(9), platform::CPoint(500, 450));

    struct R {
        int rotation;
        platform::CPoint m7, m3;
    } rotations[] = {
        {90, {100 + 98, 200}, {100, 200 - 300}},
        {180, {100, 200 - 98}, {100 - 300, 200}},
        {270, {100 - 98, 200}, {100, 200 + 300}},
    };
    // The origin (100, 200) is the pivot. 98 is the reach of the lower marks, 50 + 3 + 45, and 300
    // is the width. At 90 degrees "down" becomes +x and "right" becomes -y, a counter-clockwise
    // turn on the screen; 180 reverses both directions, and 270 is the opposite of 90.
    for (const R& r : rotations) {
        o.rotation_degrees = r.rotation;
        o.update_handles(1.0, 0);
        EXPECT_EQ(o.mark(7), r.m7) << r.rotation;
        EXPECT_EQ(o.mark(3), r.m3) << r.rotation;
    }
    // An angle that is not a quarter turn makes the layout return 1 and leave the mark untouched.
    // The -5 is a marker that would show a write.
    o.rotation_degrees = 45;
    mx = my = -5;
    EXPECT_EQ(o.layout_at_handle9_addon(1.0, &px, &py, &tx, &ty, &mx, &my), 1);
    EXPECT_EQ(mx, -5);
}

namespace {

// The readable digits drawn with 10 view units per module from x = 0 give the module of the last
// digit drawn as extent / 10.
int last_module(CBarcodeBase& o, const std::string& text, int rotation = 0) {
    // Without a device context the digits are only measured. The object keeps the module width and
    // rotation set here, so a caller that needs other values must set them after this call.
    o.layout.measures.narrow_width = 10;
    o.rotation_degrees = rotation;
    int extent = -1;
    o.draw_readable_text(nullptr, text, 0, 0, 0, 1.0, 0, &extent, o.layout.measures.narrow_width);
    return extent / 10;
}

// The inked runs of columns, first and last column.
struct InkRun {
    // Both ends are inclusive, so a run of one column has left equal to right.
    int left, right;
};
// A column is inked when at least one of its pixels is darker than mid grey, so pale glyph edges
// do not count. A blank column ends a run: touching digits would merge into one, and a glyph with
// a blank column inside would split. The callers therefore compare the number of runs with the
// number of digits before using them.
std::vector<InkRun> ink_runs(const QImage& img) {
    std::vector<InkRun> runs;
    bool inked = false;
    for (int x = 0; x < img.width(); ++x) {
        bool any = false;
        for (int y = 0; y < img.height() && !any; ++y) any = qGray(img.pixel(x, y)) < 128;
        if (any && !inked) runs.push_back({x, x});
        // back() exists here, because the line above has pushed a run at its first inked column.
        if (any) runs.back().right = x;
        inked = any;
    }
    return runs;
}

} // namespace

// The modules are counted from the left end of the symbol, quiet zone included. Within a half the
// digits step by 7; the centre guard makes the step larger, as from 47 to 59 in UPC-A. With outer
// digits in the quiet zones UPC-A puts its last digit at 113 - 7 = 106, flush with the right end;
// under the bars it stands at 94.
TEST(EanUpcReadable, DigitsUnderTheirModules) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string text;
        std::vector<int> modules;
    } cases[] = {
        {"UPC-A outer digits in the quiet zones",
         with<CBarcode_UPCA>(),
         "012345678905",
         {0, 19, 26, 33, 40, 47, 59, 66, 73, 80, 87, 106}},
        {"UPC-A digits under the bars",
         with<CBarcode_UPCA>([](auto& o) { o.outer_digits_in_quiet_zone = 0; }),
         "012345678905",
         {12, 19, 26, 33, 40, 47, 59, 66, 73, 80, 87, 94}},
        {"EAN-13", with<CBarcode_EAN13>(), "4006381333931", {0, 14, 21, 28, 35, 42, 49, 61, 68, 75, 82, 89, 96}},
        {"EAN-8", with<CBarcode_EAN8>(), "12345670", {10, 17, 24, 31, 43, 50, 57, 64}},
        {"UPC-E", with<CBarcode_UPCE>(), "01234565", {0, 12, 19, 26, 33, 40, 47, 63}},
        {"2-digit", with<CBarcode_EANUPC_2digit>(), "12", {3, 12}},
        {"5-digit", with<CBarcode_EANUPC_5digit>(), "12345", {3, 12, 21, 30, 39}},
    };
    platform::CFont font;
    // In GDI a negative height gives the character height without internal leading. At this size a
    // digit is narrower than its cell of 4 x 7 = 28 pixels, which leaves the blank columns that
    // ink_runs needs between digits.
    font.CreateFont(-14, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans Mono");
    for (const Case& c : cases) {
        auto o = c.make();
        EXPECT_EQ(last_module(*o, c.text), c.modules.back()) << c.what;
        // Painted with 4 pixels per module: each digit's ink stands inside its seven modules,
        // clear of both their edges.
        QImage img(600, 40, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so without the fill stray dark ones could count as
        // ink.
        img.fill(Qt::white);
        platform::CDC dc;
        dc.AttachImage(&img);
        dc.SelectObject(&font);
        // Needed again, since last_module above left a module width of 10 in the object.
        o->layout.measures.narrow_width = 4;
        o->draw_readable_text(&dc, c.text, 10, 10, 0, 1.0, 0, nullptr, o->layout.measures.narrow_width);
        dc.DeleteDC();
        const std::vector<InkRun> runs = ink_runs(img);
        // ASSERT and not EXPECT, because the loop indexes c.modules by run. A mismatch ends the
        // whole test, so later rows are not run.
        ASSERT_EQ(runs.size(), c.modules.size()) << c.what;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            // The text starts at x = 10. A digit at module 19 has its cell from 10 + 76 = 86 to
            // 113, and its ink must lie within 87 to 112.
            const int cell = 10 + 4 * c.modules[i];
            EXPECT_GT(runs[i].left, cell) << c.what << " digit " << i;
            EXPECT_LT(runs[i].right, cell + 4 * 7 - 1) << c.what << " digit " << i;
        }
    }
}

TEST(EanUpcReadable, HiddenCheckDigitRotationsAndDots) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string text;
        int last;
    } hidden[] = {
        // The text holds no check digit: the first add-on digit is not drawn in its place.
        {"UPC-A", with<CBarcode_UPCA>(), "0123456789012", 87},
        {"EAN-13", with<CBarcode_EAN13>(), "40063813339312", 89},
        {"EAN-8", with<CBarcode_EAN8>(), "123456712", 57},
        {"UPC-E", with<CBarcode_UPCE>(), "012345612", 47},
    };
    for (const Case& c : hidden) {
        auto o = c.make();
        // Leaves out the check digit. The UPC-A text is eleven digits plus the add-on "12", so the
        // last digit drawn must be the eleventh at module 87; an add-on digit taken for the check
        // digit would show up at 106.
        o->readable_option1 = 1;
        EXPECT_EQ(last_module(*o, c.text), c.last) << c.what;
    }
    // Every rotation steps the same distance; others draw nothing.
    CBarcode_UPCA o;
    o.reference_scale = 1.0;
    // The extent is a distance along the text, so it stays 106 modules even where the digits run
    // left or up.
    for (int r : {0, 90, 180, 270}) EXPECT_EQ(last_module(o, "012345678905", r), 106) << r;
    EXPECT_EQ(last_module(o, "012345678905", 45), 0);
    EXPECT_EQ(last_module(o, "", 0), 0);
    // In printer dots: 25.4 view units at zoom 2 are 15 dots at 300 dpi.
    o.layout.measures.narrow_width = 25.4;
    o.rotation_degrees = 0;
    int extent = 0;
    // Flag 1 selects printer dots. Undoing the zoom gives 25.4 / 2 = 12.7 units, or 1.27 mm, which
    // is 0.05 inch and 15 dots at 300 dpi. The last digit then starts at 106 x 15 = 1590.
    o.draw_readable_text(nullptr, "012345678905", 0, 0, 1, 2.0, 300, &extent, o.layout.measures.narrow_width);
    EXPECT_EQ(extent, 106 * 15);
}

TEST(EanUpcReadable, SmallOuterDigits) {
    // UPC-A's outer digits use the small font only in the quiet zones; UPC-E's always.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CBarcodeBase>()> make;
        std::string text;
        bool small;
    } cases[] = {
        {"UPC-A quiet zone", with<CBarcode_UPCA>([](auto& o) { o.outer_digits_small = 1; }), "888888888888", true},
        {"UPC-A under the bars", with<CBarcode_UPCA>([](auto& o) {
             o.outer_digits_small = 1;
             o.outer_digits_in_quiet_zone = 0;
         }),
         "888888888888", false},
        {"UPC-E", with<CBarcode_UPCE>([](auto& o) {
             o.outer_digits_small = 1;
             o.outer_digits_in_quiet_zone = 0;
         }),
         "88888888", true},
        {"EAN-13 never", with<CBarcode_EAN13>([](auto& o) { o.outer_digits_small = 1; }), "8888888888888", false},
    };
    platform::CFont font;
    font.CreateFont(-40, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans Mono");
    // All texts are made of the digit 8 alone, so ink heights can be compared between places
    // without differences in digit shape.
    for (const Case& c : cases) {
        auto o = c.make();
        o->readable_font.size = 8; // small font: a cell of 22 units
        // Inner digits use the font selected in the device context, small outer ones the object's
        // readable_font. The same face in both leaves size as the only difference.
        o->readable_font.face_name = "DejaVu Sans Mono";
        QImage img(1200, 60, QImage::Format_RGB32);
        img.fill(Qt::white);
        platform::CDC dc;
        dc.AttachImage(&img);
        dc.SelectObject(&font);
        o->layout.measures.narrow_width = 8;
        o->draw_readable_text(&dc, c.text, 0, 0, 0, 1.0, 0, nullptr, o->layout.measures.narrow_width);
        dc.DeleteDC();
        // Ink height of each digit's column range.
        auto ink_height = [&](int x0, int x1) {
            // The start values lie outside the 60-row image, so the first inked pixel replaces
            // both. The result is one less than the number of rows, which does not matter as it is
            // only compared with other results of this function.
            int top = 999, bottom = -1;
            for (int x = x0; x < x1; ++x)
                for (int y = 0; y < img.height(); ++y)
                    if (qGray(img.pixel(x, y)) < 128) top = std::min(top, y), bottom = std::max(bottom, y);
            return bottom - top;
        };
        const std::vector<InkRun> runs = ink_runs(img);
        ASSERT_EQ(runs.size(), c.text.size()) << c.what;
        // The second digit is an inner one in all four rows and serves as the yardstick. A range
        // runs from the left edge of one digit to that of the next, and the last one to the edge
        // of the image.
        const int inner = ink_height(runs[1].left, runs[2].left);
        const int first = ink_height(runs[0].left, runs[1].left);
        const int last = ink_height(runs.back().left, img.width());
        // A 22-unit cell against 40-unit characters is about 55 percent, so the limit of three
        // quarters leaves room for pixel rounding. At full size the same font draws the same
        // digit, so the heights must match exactly.
        if (c.small) {
            EXPECT_LT(first, inner * 3 / 4) << c.what;
            EXPECT_LT(last, inner * 3 / 4) << c.what;
        } else {
            EXPECT_EQ(first, inner) << c.what;
            EXPECT_EQ(last, inner) << c.what;
        }
    }
}

namespace {

// Writes through WriteObject, the counterpart of the ReadOwnedObject in load, so the concrete
// class survives although both helpers deal in the base class.
std::string store(CBarcodeBase& o) {
    platform::CArchive ar(platform::CArchive::store);
    ar.WriteObject(&o);
    return ar.GetBuffer();
}

// The caller owns the object read. The name "t.sav" goes with the archive; the data comes from the
// bytes passed in.
std::unique_ptr<CBarcodeBase> load(const std::string& bytes) {
    platform::CArchive ar(bytes, "t.sav");
    return platform::ReadOwnedObject<CBarcodeBase>(ar);
}

} // namespace

TEST(EanUpcAddonMember, StaysAMemberThroughFilesAndCopies) {
    // Done before the first load, which has to rebuild the concrete class from the stored bytes.
    CBarcodeList::register_classes();
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        CBarcode_EAN13 o;
        o.reference_scale = 1.0;
        o.addon_kind = kind;
        o.name = "Barcode3";
        // A member made by the controller, saved and read back.
        if (kind == 1) {
            // Only the member matching the kind is made, and its flag is cleared by hand to mark
            // it as part of another symbol. The two add-on classes keep this flag under different
            // names, stand_alone and stand_alone5.
            o.addon2 = std::make_unique<CBarcode_EANUPC_2digit>();
            o.addon2->stand_alone = 0;
        } else {
            o.addon5 = std::make_unique<CBarcode_EANUPC_5digit>();
            o.addon5->stand_alone5 = 0;
        }
        const std::string bytes = store(o);
        auto back = load(bytes);
        ASSERT_TRUE(back);
        // The cast to a reference throws std::bad_cast if another class was read, so a wrong class
        // fails the test at once.
        auto& u = dynamic_cast<CBarcode_EAN13&>(*back);
        if (kind == 1) EXPECT_EQ(u.addon2->stand_alone, 0);
        else EXPECT_EQ(u.addon5->stand_alone5, 0);
        // The file format is unchanged: the object is written back byte for byte.
        EXPECT_EQ(store(u), bytes);

        // A copy of an object whose member was never made gets a member, not a symbol of its own.
        CBarcode_UPCA source;
        // Only the kind is set, so the source has no member object. copy_from has to create one in
        // the copy, and the checks below dereference it.
        source.addon_kind = kind;
        CBarcode_UPCA copy;
        copy.copy_from(&source);
        if (kind == 1) EXPECT_EQ(copy.addon2->stand_alone, 0);
        else EXPECT_EQ(copy.addon5->stand_alone5, 0);
    }
    // A stand-alone add-on stays stand-alone.
    CBarcode_EANUPC_5digit alone;
    // stand_alone5 is left at its default, so the 1 expected after loading is also the value of a
    // newly made object.
    alone.reference_scale = 1.0;
    auto back = load(store(alone));
    EXPECT_EQ(dynamic_cast<CBarcode_EANUPC_5digit&>(*back).stand_alone5, 1);
}
