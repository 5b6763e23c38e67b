// Geometry of the barcode objects: handle points, readable-text origins, selection marks, bounds,
// the rotation centre, and the bearer frame of Interleaved 2 of 5.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "platform/gdi/CDC.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_UPCA.h"

using namespace zelmark;
using platform::CPoint;

namespace {

// A symbol of 300 x 50 view units at (100, 200) with a 40-unit font, text 100 wide.
void shape(CBarcodeBase& o) {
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
    o.layout.measures.readable_h_offset = 0;
    o.readable_position = CBarcodeBase::kBelow;
    o.readable_align = CBarcodeBase::kAlignCentre;
}

CHandleLayout layout(CBarcodeBase& o, int handle, double zoom = 1.0, int flag = 0) {
    CHandleLayout l{{-7, -7}, {-7, -7}, {-7, -7}};
    EXPECT_EQ(o.layout_at_handle(handle, zoom, &l, flag), 0);
    return l;
}

} // namespace

TEST(BarcodeGeometry, MarksAroundBarsAndText) {
    CBarcode_MSI o;
    shape(o);
    o.update_handles(1.0, 0);
    // Text below and narrower than the bars: the bottom marks lie below the text.
    for (int h : {7, 8, 9}) EXPECT_EQ(o.mark(h).y, 200 + 50 + 3 + 40 - 6) << h;
    for (int h : {1, 2, 3}) EXPECT_EQ(o.mark(h).y, 200) << h;
    EXPECT_EQ(o.mark(1).x, 100);
    EXPECT_EQ(o.mark(2).x, 250);
    EXPECT_EQ(o.mark(3).x, 400);
    EXPECT_EQ(o.mark(4).y, 200 + (50 + 3 + 40 - 6) / 2);
    EXPECT_EQ(o.handle_point(9), CPoint(400, 250));
    EXPECT_EQ(o.handle_point(5), CPoint(250, 225));
    EXPECT_EQ(o.mark(5), CPoint(250, 225));
    EXPECT_EQ(o.layout.origin.x, 100);
    EXPECT_EQ(o.layout.origin.y, 200);

    // Text above: the top marks lie above it, the bottom ones on the bars.
    o.readable_position = CBarcodeBase::kAbove;
    o.update_handles(1.0, 0);
    for (int h : {1, 2, 3}) EXPECT_EQ(o.mark(h).y, 200 - 3 - 40 + 9) << h;
    for (int h : {7, 8, 9}) EXPECT_EQ(o.mark(h).y, 250) << h;

    // Hidden text: every mark on the bar area.
    o.readable_hidden = 1;
    o.update_handles(1.0, 0);
    for (int h = 1; h <= 9; ++h) EXPECT_EQ(o.mark(h), o.handle_point(h)) << h;
}

TEST(BarcodeGeometry, TextOriginsOfTheLayouts) {
    CBarcode_MSI o;
    shape(o);
    o.layout.measures.readable_h_offset = 5;
    struct T {
        int handle;
        CPoint text;
    } cases[] = {
        {1, {105, 197}}, {2, {255, 197}}, {3, {405, 197}}, {7, {105, 200 + 50 + 3 - 6 - 2}},
        {8, {255, 253}}, {9, {405, 253}}, {4, {0, 0}},     {6, {0, 0}},
    };
    for (const T& t : cases) EXPECT_EQ(layout(o, t.handle).text, t.text) << t.handle;
    // The named layouts give the same points through their six outputs.
    int px = 0, py = 0, tx = 0, ty = 0, mx = 0, my = 0;
    EXPECT_EQ(o.layout_at_handle8(1.0, &px, &py, &tx, &ty, &mx, &my, 0), 0);
    EXPECT_EQ(CPoint(px, py), CPoint(250, 250));
    EXPECT_EQ(CPoint(tx, ty), CPoint(255, 253));
    // Another rotation leaves the outputs alone.
    o.rotation_degrees = 45;
    px = py = 77;
    EXPECT_EQ(o.layout_at_handle1(1.0, &px, &py, &tx, &ty, &mx, &my, 0), 1);
    EXPECT_EQ(CPoint(px, py), CPoint(77, 77));
}

TEST(BarcodeGeometry, RotationsAndScale) {
    CBarcode_MSI o;
    shape(o);
    o.readable_hidden = 1;
    struct R {
        int rotation;
        CPoint p1, p9, p3;
    } cases[] = {
        {0, {100, 200}, {400, 250}, {400, 200}},
        {90, {100, 200}, {150, -100}, {100, -100}},
        {180, {100, 200}, {-200, 150}, {-200, 200}},
        {270, {100, 200}, {50, 500}, {100, 500}},
    };
    for (const R& r : cases) {
        o.rotation_degrees = r.rotation;
        o.update_handles(1.0, 0);
        EXPECT_EQ(o.handle_point(1), r.p1) << r.rotation;
        EXPECT_EQ(o.handle_point(9), r.p9) << r.rotation;
        EXPECT_EQ(o.handle_point(3), r.p3) << r.rotation;
        platform::CRect bounds;
        o.get_bounds(&bounds, 1.0, 0);
        EXPECT_EQ(bounds.left, std::min(r.p1.x, r.p9.x));
        EXPECT_EQ(bounds.bottom, std::max(r.p1.y, r.p9.y));
    }
    // At zoom 2 the origin doubles; with the scale flag the sizes too.
    o.rotation_degrees = 0;
    EXPECT_EQ(layout(o, 9, 2.0, 0).bar, CPoint(500, 450));
    EXPECT_EQ(layout(o, 9, 2.0, 1).bar, CPoint(800, 500));
}

TEST(BarcodeGeometry, TextWiderThanTheBars) {
    CBarcode_MSI o;
    shape(o);
    o.layout.measures.text_width = 400;
    o.layout.measures.readable_h_offset = 5;
    struct A {
        int align;
        int x1, x2, x3;
    } cases[] = {
        {CBarcodeBase::kAlignLeft, 100, 100 + 202, 100 + 300 + 100 + 5},
        {CBarcodeBase::kAlignCentre, 100 - 45, 100 + 202 - 50, 100 + 300 + 50 + 5},
        {CBarcodeBase::kAlignRight, 100 - 95, 100 + 202 - 100, 100 + 300 + 5},
    };
    for (const A& a : cases) {
        o.readable_align = a.align;
        o.update_handles(1.0, 0);
        for (int h : {1, 4, 7}) EXPECT_EQ(o.mark(h).x, a.x1) << a.align << " " << h;
        for (int h : {2, 8}) EXPECT_EQ(o.mark(h).x, a.x2) << a.align << " " << h;
        for (int h : {3, 6, 9}) EXPECT_EQ(o.mark(h).x, a.x3) << a.align << " " << h;
    }
    // Right-aligned marks never pass the bar edge to the right.
    o.layout.measures.readable_h_offset = 200;
    o.readable_align = CBarcodeBase::kAlignRight;
    o.update_handles(1.0, 0);
    EXPECT_EQ(o.mark(1).x, 100);
    // A guard extension longer than the font carries mark 7 below it.
    o.layout.measures.readable_h_offset = 0;
    o.layout.measures.guard_extension = 60;
    o.update_handles(1.0, 0);
    EXPECT_EQ(o.mark(7).y, 200 + 50 + 3 + 60);
    EXPECT_EQ(o.mark(9).y, 200 + 50 + 3 + 40 - 6);
}

TEST(BarcodeGeometry, RotationCentre) {
    CBarcode_MSI o;
    shape(o);
    o.update_handles(1.0, 0);
    o.set_rotation_center(0, 5, 6);
    EXPECT_EQ(o.rotation_center, CPoint(5, 6));
    EXPECT_EQ(o.rotation_center_mode, 0);
    o.set_rotation_center(9, 0, 0);
    EXPECT_EQ(o.rotation_center, o.handle_point(9));
    o.set_rotation_center(12, 1, 1);
    EXPECT_EQ(o.rotation_center_mode, 12);
    EXPECT_EQ(o.rotation_center, o.handle_point(9));
    // The handle update moves a centre taken from a handle with it.
    o.set_rotation_center(5, 0, 0);
    o.layout.origin.x = 300;
    o.update_handles(1.0, 0);
    EXPECT_EQ(o.rotation_center, CPoint(450, 225));
}

TEST(BarcodeGeometry, BearerFrameWidensTheMarks) {
    CBarcode_I2of5 o;
    shape(o);
    o.readable_hidden = 1;
    struct C {
        int style, rotation, handle;
        CPoint offset;
    } cases[] = {
        {1, 0, 9, {6, 2}}, {1, 0, 1, {-6, -2}}, {1, 0, 2, {0, -2}},    {1, 0, 6, {6, 0}},
        {2, 0, 9, {8, 2}}, {1, 90, 7, {2, 6}},  {1, 180, 9, {-6, -2}}, {1, 270, 3, {2, 6}},
    };
    for (const C& c : cases) {
        o.rotation_degrees = c.rotation;
        o.bearer_style = 0;
        o.bearer_width = o.bearer_margin = 0;
        const CPoint plain = layout(o, c.handle).mark;
        o.bearer_style = c.style;
        o.bearer_width = 6;
        o.bearer_margin = 2;
        EXPECT_EQ(layout(o, c.handle).mark - plain, c.offset) << c.style << " " << c.rotation << " " << c.handle;
    }
    // The readable text stands against the frame the controller drew.
    o.rotation_degrees = 0;
    o.readable_hidden = 0;
    o.layout.i2of5.bearer_frame = platform::CRect(90, 190, 410, 260);
    EXPECT_EQ(layout(o, 8).text.y, 260);
    o.readable_position = CBarcodeBase::kAbove;
    EXPECT_EQ(layout(o, 2).text.y, 190);
    o.rotation_degrees = 90;
    EXPECT_EQ(layout(o, 2).text.x, 90);
}

TEST(BarcodeGeometry, SelectionMarksDrawnAroundTheObject) {
    CBarcode_MSI o;
    shape(o);
    o.readable_hidden = 1;
    o.update_handles(1.0, 0);
    o.set_rotation_center(5, 0, 0);
    o.update_handles(1.0, 0);
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    platform::CDC dc;
    ASSERT_TRUE(dc.AttachImage(&image));
    o.draw_marks(&dc, 1.0, platform::CRect(10, 20, 0, 0), CViewServices::none());
    dc.DeleteDC();
    // A handle at every mark, moved back by the scroll; the centre keeps its place.
    for (int h : {1, 2, 3, 4, 6, 7, 8, 9}) {
        const CPoint m = o.mark(h) - CPoint(10, 20);
        EXPECT_NE(image.pixel(m.x, m.y), qRgb(255, 255, 255)) << h;
    }
    EXPECT_EQ(o.rotation_center, CPoint(250, 225));
    EXPECT_EQ(image.pixel(250, 225), qRgb(255, 255, 255));
}

// The handles laid out together give each handle's own layout, for the shared layout, a class
// with its own (Interleaved 2 of 5's bearers) and the EAN/UPC marks around the add-on: rotations,
// text above, below and hidden, every alignment, text wider than the bars, both scale flags and
// a zoom off the object's scale. Another rotation leaves the points and marks as they were.
TEST(BarcodeGeometry, HandlesLaidOutTogetherAsEachAlone) {
    for (int kind = 0; kind < 3; ++kind)
        for (int rotation : {0, 90, 180, 270, 45})
            for (int position : {0, 1, 2}) // below, above, hidden
                for (int align : {0, 1, 2})
                    for (int text_width : {100, 437})
                        for (int flag : {0, 1})
                            for (double zoom : {1.0, 1.7}) {
                                std::unique_ptr<CBarcodeBase> o;
                                if (kind == 0) o = std::make_unique<CBarcode_MSI>();
                                else if (kind == 1) o = std::make_unique<CBarcode_I2of5>();
                                else {
                                    auto u = std::make_unique<CBarcode_UPCA>();
                                    u->addon_layout = text_width == 100 ? 2 : 0;
                                    u->addon2 = std::make_unique<CBarcode_EANUPC_2digit>();
                                    u->addon2->readable_position = align == 1 ? 1 : 0;
                                    o = std::move(u);
                                }
                                shape(*o);
                                o->reference_scale = 1.3;
                                o->rotation_degrees = rotation;
                                o->readable_position = position == 1 ? 1 : 0;
                                o->readable_hidden = position == 2;
                                o->readable_align = align;
                                o->layout.measures.text_width = text_width;
                                o->layout.measures.readable_h_offset = 7 * align;
                                o->layout.measures.guard_extension = 61;
                                o->rotation_center_mode = 1 + (align * 3 + text_width) % 9;
                                for (int h = 1; h <= 9; ++h)
                                    o->handle_points()[h - 1] = CPoint(h, -h), o->mark(h) = CPoint(-h, h);
                                o->update_handles(zoom, flag);
                                const std::string at = std::to_string(kind) + " " + std::to_string(rotation) + " " +
                                                       std::to_string(position) + " " + std::to_string(align) + " " +
                                                       std::to_string(text_width) + " " + std::to_string(flag) + " " +
                                                       std::to_string(zoom);
                                for (int h : {1, 2, 3, 4, 6, 7, 8, 9}) {
                                    CHandleLayout l{CPoint(h, -h), {}, CPoint(-h, h)};
                                    if (kind == 2) static_cast<CBarcode_UPCA&>(*o).layout_at_handle_addon(h, zoom, &l);
                                    else o->layout_at_handle(h, zoom, &l, flag);
                                    EXPECT_EQ(o->handle_point(h), l.bar) << at << " handle " << h;
                                    EXPECT_EQ(o->mark(h), l.mark) << at << " handle " << h;
                                }
                                EXPECT_EQ(o->mark(5), o->handle_point(5)) << at;
                                EXPECT_EQ(o->rotation_center, o->handle_point(o->rotation_center_mode)) << at;
                                if (rotation == 45) {
                                    EXPECT_EQ(o->handle_point(9), CPoint(9, -9)) << at;
                                }
                            }
}
