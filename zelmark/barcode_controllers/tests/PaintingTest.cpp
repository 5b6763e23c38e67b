// How the controllers paint: element and module edges at fractional widths, the four rotations,
// the bearer bars of Interleaved 2 of 5, the whole-dot widths in print, and the drawing pipeline
// (deleted objects, selection marks, preview and print).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/gdi/CRgn.h"
#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode/encoders/Code128Encoder.h"
#include "zelmark/barcode/encoders/Code39Encoder.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Codabar.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_I2of5.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_MSI.h"
#include "zelmark/model/CText.h"

using namespace zelmark;
using ctrltest::Canvas;
using platform::CPoint;

namespace {

// The dark pixels of row y as '1', from x = 0 to `width`.
std::string row(const Canvas& c, int y, int width) {
    std::string r;
    for (int x = 0; x < width; ++x) r += c.dark(x, y) ? '1' : '0';
    return r;
}

std::string column(const Canvas& c, int x, int from, int to) {
    std::string r;
    for (int y = from; y < to; ++y) r += c.dark(x, y) ? '1' : '0';
    return r;
}

// The first and one past the last dark pixel of row y.
std::pair<int, int> dark_extent(const Canvas& c, int y) {
    int first = -1, last = -1;
    for (int x = 0; x < c.image.width(); ++x)
        if (c.dark(x, y)) (first < 0 ? first : last) = x, last = x;
    return {first, last + 1};
}

} // namespace

TEST(Painting, ElementAndModuleEdgesAtFractionalWidths) {
    CCtrlBarcode_Code128 controller;
    CBarcode_Code128 o;
    Canvas canvas(40, 20);
    const CCtrlBarcodeBase::DeviceScope device1(controller, &canvas.dc);
    // Modules of 1.5 pixels: each bar module paints 2 columns from its truncated start.
    controller.paint_modules(o, "bsbsb", 1.5, 5);
    EXPECT_EQ(row(canvas, 2, 10), "1101101100");
    EXPECT_EQ(controller.pen().x, 7);
    EXPECT_EQ(o.layout.origin.x, 0); // the object's place stays
    EXPECT_EQ(column(canvas, 0, 0, 7), "1111100");

    // Narrow and wide elements: edges from the start of the pattern, so rounding does not add up.
    Canvas c2(40, 20);
    const CCtrlBarcodeBase::DeviceScope device2(controller, &c2.dc);
    controller.set_pen({0, 0});
    controller.paint_elements(o, "nwnwn", 1.0, 2.5, 3);
    EXPECT_EQ(row(c2, 1, 12), "100100010000");
    EXPECT_EQ(controller.pen().x, 8);

    // The running sum of the Codabar painter, and no painting at another rotation.
    Canvas c3(40, 20);
    const CCtrlBarcodeBase::DeviceScope device3(controller, &c3.dc);
    controller.set_pen({0, 0});
    controller.paint_elements_summed(o, "nwn", 1.5, 3.0, 3);
    EXPECT_EQ(row(c3, 1, 10), "1100110000");
    o.rotation_degrees = 45;
    controller.set_pen({20, 0});
    controller.paint_elements_summed(o, "nwn", 1.5, 3.0, 3);
    controller.paint_modules(o, "b", 2.0, 3);
    EXPECT_EQ(controller.pen().x, 20);
    EXPECT_EQ(row(c3, 1, 40).substr(20), std::string(20, '0'));
    // The element painter paints another rotation as 0.
    controller.paint_elements(o, "n", 2.0, 4.0, 3);
    EXPECT_EQ(row(c3, 1, 40).substr(20, 3), "110");
}

TEST(Painting, ModuleRunsOfLongPatternsEqualThoseOfShortOnes) {
    // Runs are found 64 modules at a time: a trailing space, and a run going on past the 64th
    // module, change no pixel against the pattern painted in two halves.
    std::string pattern;
    for (int k = 0; k < 64; ++k) pattern += (k * 5 + k / 7) % 3 != 1 || k >= 60 ? 'b' : 's';
    ASSERT_EQ(pattern.front(), 'b'); // runs touching both ends
    ASSERT_EQ(pattern.back(), 'b');
    for (double module : {1.7, 1.0, 2.0})
        for (int rotation : {0, 180}) {
            std::string rows[3];
            int ends[3];
            for (int way = 0; way < 3; ++way) {
                Canvas canvas(500, 8);
                CBarcode_Code128 o;
                o.rotation_degrees = rotation;
                CCtrlBarcode_Code128 controller;
                controller.set_pen(rotation == 0 ? CPoint(10, 1) : CPoint(489, 6));
                const CCtrlBarcodeBase::DeviceScope device4(controller, &canvas.dc);
                const std::string twice = pattern + "bb" + pattern;
                if (way == 2) {
                    controller.paint_modules(o, twice.substr(0, 65), module, 5);
                    controller.paint_modules(o, twice.substr(65), module, 5);
                } else {
                    controller.paint_modules(o, way == 0 ? twice : twice + 's', module, 5);
                }
                rows[way] = row(canvas, 3, 500);
                ends[way] = controller.pen().x;
            }
            SCOPED_TRACE(testing::Message() << "module " << module << ", rotation " << rotation);
            EXPECT_EQ(rows[0], rows[1]);
            if (module == std::floor(module)) {
                EXPECT_EQ(rows[0], rows[2]);
            }
            EXPECT_NE(rows[0].find('1'), std::string::npos);
            const int along = static_cast<int>(130 * module); // 130 modules, truncated
            EXPECT_EQ(ends[0], rotation == 0 ? 10 + along : 489 - along);
        }
}

TEST(Painting, RunsEndingWithAWholeSixtyFourModulesReachTheEnd) {
    // A pattern of exactly 64 or 128 modules whose last run ends with it paints as the same
    // pattern with a space after it, at 1 and 2 pixels a module.
    for (std::size_t length : {std::size_t(64), std::size_t(128)})
        for (int module : {1, 2}) {
            std::string pattern;
            for (std::size_t k = 0; k < length; ++k) pattern += k % 5 == 1 || k % 7 == 3 ? 's' : 'b';
            ASSERT_EQ(pattern.back(), 'b');
            std::string rows[2];
            for (int way = 0; way < 2; ++way) {
                Canvas canvas(300, 8);
                CBarcode_Code128 o;
                CCtrlBarcode_Code128 controller;
                controller.set_pen(CPoint(3, 1));
                const CCtrlBarcodeBase::DeviceScope device(controller, &canvas.dc);
                controller.paint_modules(o, way == 0 ? pattern : pattern + 's', module, 5);
                rows[way] = row(canvas, 3, 300);
            }
            SCOPED_TRACE(testing::Message() << length << " modules of " << module);
            EXPECT_EQ(rows[0], rows[1]);
            const auto m = static_cast<std::size_t>(module);
            EXPECT_EQ(rows[0].substr(3 + (length - 1) * m, m), std::string(m, '1'));
        }
}

TEST(Painting, SymbolsPaintedAtOnceEqualThemPaintedPartByPart) {
    // An encoder's symbol painted in one call, as its parts are each painted from where the one
    // before ended: at every rotation, in whole and in fractional pixels.
    const encoders::LinearPattern modules =
        encoders::code128::encode(encoders::code128::kAuto, "Zelmark 0042, and more than 64 modules").pattern;
    const encoders::LinearPattern elements = encoders::code39::encode("CODE-39 TEST", true, true, true).pattern;
    ASSERT_GT(modules.elements.size(), 128u);
    auto image = [](const std::function<void(CCtrlBarcodeBase&, CBarcodeBase&)>& paint, int rotation, CPoint* end) {
        Canvas canvas(900, 900);
        CBarcode_Code128 o;
        o.rotation_degrees = rotation;
        CCtrlBarcode_Code128 controller;
        const CCtrlBarcodeBase::DeviceScope device(controller, &canvas.dc);
        controller.set_pen({450, 450});
        paint(controller, o);
        *end = controller.pen();
        return canvas.image;
    };
    for (int rotation : {0, 90, 180, 270}) {
        for (double module : {1.0, 2.0, 1.5}) {
            SCOPED_TRACE(testing::Message() << "modules of " << module << ", rotation " << rotation);
            CPoint a, b;
            const QImage at_once = image(
                [&](CCtrlBarcodeBase& c, CBarcodeBase& o) { c.paint_modules(o, modules, module, 7); }, rotation, &a);
            const QImage by_part = image(
                [&](CCtrlBarcodeBase& c, CBarcodeBase& o) {
                    for (std::size_t i = 0; i < modules.size(); ++i) c.paint_modules(o, modules.part(i), module, 7);
                },
                rotation, &b);
            EXPECT_TRUE(at_once == by_part);
            EXPECT_EQ(a, b);
        }
        for (const auto& sizes : {std::pair{1.0, 2.0}, {2.0, 5.0}, {1.0, 2.5}, {1.5, 3.0}}) {
            const double narrow = sizes.first, wide = sizes.second;
            SCOPED_TRACE(testing::Message()
                         << "elements of " << narrow << " and " << wide << ", rotation " << rotation);
            CPoint a, b;
            const QImage at_once =
                image([&](CCtrlBarcodeBase& c, CBarcodeBase& o) { c.paint_elements(o, elements, narrow, wide, 7); },
                      rotation, &a);
            const QImage by_part = image(
                [&](CCtrlBarcodeBase& c, CBarcodeBase& o) {
                    for (std::size_t i = 0; i < elements.size(); ++i)
                        c.paint_elements(o, elements.part(i), narrow, wide, 7);
                },
                rotation, &b);
            EXPECT_TRUE(at_once == by_part);
            EXPECT_EQ(a, b);
        }
    }
}

TEST(Painting, FourRotations) {
    CCtrlBarcode_Code128 controller;
    struct R {
        int rotation;
        CPoint module1;
        CPoint bar_end;
    } cases[] = {
        {0, {52, 30}, {50, 39}},   // advances right, bars downwards
        {90, {50, 28}, {59, 30}},  // advances upwards, bars to the right
        {180, {48, 30}, {50, 21}}, // advances left, bars upwards
        {270, {50, 32}, {41, 30}}, // advances downwards, bars to the left
    };
    for (const R& r : cases) {
        Canvas canvas(100, 60);
        CBarcode_Code128 o;
        const CCtrlBarcodeBase::DeviceScope device5(controller, &canvas.dc);
        o.rotation_degrees = r.rotation;
        controller.set_pen({50, 30});
        controller.paint_modules(o, "bsb", 1.0, 10);
        EXPECT_TRUE(canvas.dark(50, 30)) << r.rotation;
        EXPECT_TRUE(canvas.dark(r.module1.x, r.module1.y)) << r.rotation;
        EXPECT_TRUE(canvas.dark(r.bar_end.x, r.bar_end.y)) << r.rotation;
        // The line leaves out its end point: the bar is 10 long.
        const CPoint beyond(r.bar_end.x + (r.bar_end.x - 50) / 9, r.bar_end.y + (r.bar_end.y - 30) / 9);
        EXPECT_FALSE(canvas.dark(beyond.x, beyond.y)) << r.rotation;
    }
}

TEST(Painting, InterleavedWidthsAndBearers) {
    CCtrlBarcode_I2of5 controller;
    // Start 8, four pairs of 28 and the stop 8 pixels at a narrow width of 2 and ratio 2.
    auto o = ctrltest::new_object<CBarcode_I2of5>(controller, "12345678");
    o->narrow_width_mm = 0.2;
    o->bar_height_mm = 5.0;
    Canvas plain(400, 200);
    controller.draw_barcode(&plain.dc, o.get(), 1.0);
    EXPECT_EQ(dark_extent(plain, 40), std::make_pair(50, 50 + 128));
    EXPECT_EQ(o->layout.measures.symbol_width, 128);

    struct B {
        int style;
    } styles[] = {{1}, {2}};
    for (const B& b : styles) {
        o->bearer_style = b.style;
        o->bearer_width = 10; // reach beyond the ends
        o->bearer_margin = 3; // thickness
        Canvas canvas(400, 200);
        controller.draw_barcode(&canvas.dc, o.get(), 1.0);
        const int x = 50, y = 20, w = 128, h = 50;
        // Three rows above and below the bars, reaching 10 beyond both ends (13 for the frame).
        const int reach = b.style == 1 ? 10 : 13;
        for (int yy : {y - 3, y - 1, y + h, y + h + 2}) {
            EXPECT_EQ(dark_extent(canvas, yy), std::make_pair(x - reach, x + w + reach)) << b.style << " row " << yy;
        }
        EXPECT_FALSE(canvas.dark(x, y - 4)) << b.style;
        EXPECT_FALSE(canvas.dark(x, y + h + 3)) << b.style;
        // The frame's sides are three columns thick, 10 clear of the symbol.
        const std::string middle = row(canvas, y + 25, x + 2);
        EXPECT_EQ(middle.substr(x - 13), b.style == 1 ? std::string("0000000000000"
                                                                    "11")
                                                      : std::string("1110000000000"
                                                                    "11"))
            << b.style;
        EXPECT_EQ(o->layout.i2of5.bearer_frame, platform::CRect(x - reach, y - 3, x + w + reach, y + h + 3)) << b.style;
        int answer = -1;
        controller.query_option(&answer, o.get());
        EXPECT_EQ(answer, 0);
    }
    o->bearer_style = 0;
    int answer = -1;
    controller.query_option(&answer, o.get());
    EXPECT_EQ(answer, 1);
}

TEST(Painting, CodabarWidth) {
    CCtrlBarcode_Codabar controller;
    auto o = ctrltest::new_object<CBarcode_Codabar>(controller, "12345678");
    o->narrow_width_mm = 0.2;
    o->bar_height_mm = 5.0;
    Canvas canvas(400, 200);
    controller.draw_barcode(&canvas.dc, o.get(), 1.0);
    // Ten characters, 204 pixels with the last gap, which is a space.
    EXPECT_EQ(dark_extent(canvas, 40), std::make_pair(50, 50 + 202));
    EXPECT_EQ(o->layout.measures.symbol_width, 204);
}

TEST(Painting, MsiWholeDotsInPrint) {
    // At 254 dpi and zoom 1 a view unit is a dot: 2.6 dots per module paint as 3.
    CCtrlBarcode_MSI controller;
    auto o = ctrltest::new_object<CBarcode_MSI>(controller, "0");
    o->msi_check_on = 0;
    o->narrow_width_mm = 0.26;
    o->bar_height_mm = 2.0;
    Canvas canvas(200, 100);
    controller.draw_object_preview(&canvas.dc, o.get(), {0, 0}, 1.0, 254);
    EXPECT_EQ(ctrltest::bar_row(canvas.image, 50, 25, 3),
              ctrltest::as_modules(std::string("bbs") + "bssbssbssbss" + "bssb"));
    EXPECT_EQ(row(canvas, 25, 57).substr(50), "1111110");
}

TEST(Pipeline, DeletedSelectedPreviewAndPrint) {
    testsupport::RecordingMessages messages;
    CCtrlBarcode_Code128 controller;
    auto o = ctrltest::new_object<CBarcode_Code128>(controller, "4711");
    o->narrow_width_mm = 0.2;
    o->bar_height_mm = 4.0;
    o->readable_hidden = 0;

    // Deleted: nothing at all.
    o->deleted = 1;
    Canvas blank(400, 200);
    controller.draw_barcode(&blank.dc, o.get(), 1.0);
    EXPECT_EQ(dark_extent(blank, 30).first, -1);
    o->deleted = 0;

    // Selected: the marks after the text, in the handle colour.
    o->selected = 1;
    Canvas marked(400, 200);
    controller.draw_barcode(&marked.dc, o.get(), 1.0);
    const CPoint m9 = o->mark(9);
    EXPECT_EQ(marked.image.pixel(m9.x, m9.y), QColor(0x00, 0xFF, 0x14).rgb());

    // Preview: no marks, in dots, and the object as it was.
    Canvas preview(400, 200);
    EXPECT_EQ(controller.draw_object_preview(&preview.dc, o.get(), {10, 5}, 1.0, 254), 0);
    EXPECT_NE(preview.image.pixel(m9.x - 10, m9.y - 5), QColor(0x00, 0xFF, 0x14).rgb());
    EXPECT_TRUE(preview.dark(40, 20));
    EXPECT_FALSE(preview.dark(39, 20));
    EXPECT_EQ(o->layout.origin.x, 50);
    EXPECT_EQ(o->selected, 1);

    // Print skips an object that is not printable; the preview still draws it.
    o->printable = 0;
    Canvas print(400, 200);
    EXPECT_EQ(controller.draw_object_print(&print.dc, o.get(), {10, 5}, 1.0, 254, nullptr, nullptr), 0);
    EXPECT_EQ(dark_extent(print, 20).first, -1);
    o->printable = 1;
    EXPECT_EQ(controller.draw_object_print(&print.dc, o.get(), {10, 5}, 1.0, 254, nullptr, nullptr), 0);
    EXPECT_EQ(dark_extent(print, 20).first, 40);
    EXPECT_EQ(controller.print_in_dots, 0);
    EXPECT_TRUE(messages.messages.empty());

    // An object of another class: the error box, nothing drawn.
    CBarcode_MSI msi;
    Canvas other(100, 100);
    controller.draw_barcode(&other.dc, &msi, 1.0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("000000EE"), std::string::npos);
    CText text;
    EXPECT_EQ(controller.draw_object_preview(&other.dc, &text, {0, 0}, 1.0, 254), 1);
    EXPECT_NE(messages.messages.back().text.find("000000BD"), std::string::npos);
}

TEST(Pipeline, DotConversionsOutlineAndInvalidMark) {
    CCtrlBarcode_Code128 controller;
    CPoint p(254, 127);
    controller.view_to_dots(&p, 1.0, 300);
    EXPECT_EQ(p, CPoint(300, 150));
    p = CPoint(254, 127);
    controller.view_to_dots(&p, 2.0, 300);
    EXPECT_EQ(p, CPoint(150, 75));
    p = CPoint(300, 150);
    controller.dots_to_view(&p, 1.0, 300);
    EXPECT_EQ(p, CPoint(254, 127));

    CBarcode_MSI o;
    o.reference_scale = 1.0;
    o.layout.origin.x = 100, o.layout.origin.y = 50;
    o.layout.measures.symbol_width = 20;
    o.layout.measures.bar_height = 40;
    o.readable_hidden = 1;
    platform::CRgn region;
    controller.copy_corner_points(&region, &o, 1.0);
    EXPECT_TRUE(region.PtInRegion(110, 70));
    EXPECT_FALSE(region.PtInRegion(125, 70));

    // The placeholder: a white square of twice the bounds' width (at most 60).
    for (const auto& [width, side] : {std::pair{20, 40}, std::pair{30, 60}, std::pair{80, 60}}) {
        o.layout.measures.symbol_width = width;
        Canvas canvas(300, 300);
        canvas.image.fill(Qt::black);
        controller.draw_invalid_mark(&canvas.dc, &o, 1.0);
        // Inside its outline, the row below the top edge.
        int white = 0;
        for (int x = 0; x < 300; ++x) white += canvas.image.pixel(x, 70 - side / 2 + 1) == qRgb(255, 255, 255);
        EXPECT_EQ(white, side - 2) << width;
    }

    // Drawn in printer dots, the placeholder stands on the symbol's bounds in dots.
    o.layout.measures.symbol_width = 20;
    CPoint top_left(100, 50), bottom_right(120, 90);
    controller.view_to_dots(&top_left, 1.0, 600);
    controller.view_to_dots(&bottom_right, 1.0, 600);
    const CPoint centre((top_left.x + bottom_right.x) / 2, (top_left.y + bottom_right.y) / 2);
    Canvas canvas(400, 400);
    canvas.image.fill(Qt::black);
    controller.begin_print_in_dots(600);
    controller.draw_invalid_mark(&canvas.dc, &o, 1.0);
    controller.end_print_in_dots();
    int first = -1, white = 0;
    for (int x = 0; x < 400; ++x)
        if (canvas.image.pixel(x, centre.y - 30 + 1) == qRgb(255, 255, 255)) {
            if (first < 0) first = x;
            ++white;
        }
    EXPECT_EQ(white, 58);
    EXPECT_EQ(first, centre.x - 30 + 1);
}
