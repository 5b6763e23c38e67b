// Resizing a barcode by its handles: bar height from the top and bottom edges, the narrow module
// width from the left and right edges in whole printer dots, unrotated and rotated.
#include <gtest/gtest.h>

#include "tests/common/ControllerTestSupport.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_MSI.h"
#include "zelmark/model/CMark.h"

using namespace zelmark;
using platform::CPoint;
using C = CCtrlBarcodeBase;

namespace {

// A symbol of 100 modules, 0.25 mm each (25 view units per module at zoom 1 would be too wide:
// the symbol width is taken as 250), 4 mm high at (100, 100), readable text hidden.
struct Fixed : CBarcode_MSI {
    int get_module_count() override { return 100; }
};

struct Resize : ::testing::Test {
    Resize() {
        o.reference_scale = 1.0;
        o.layout.origin.x = 100, o.layout.origin.y = 100;
        o.narrow_width_mm = 0.25;
        o.bar_height_mm = 4.0;
        o.layout.measures.bar_height = 40;
        o.layout.measures.symbol_width = 250;
        o.readable_hidden = 1;
        o.dot_size_mm = 0.125;
        o.min_module_width_mm = 0.125;
        o.max_module_multiple = 50;
        o.update_handles(1.0, 0);
        start = o.marks();
        o.deleted = o.controller_hidden = 1;
    }
    void drag(int hit, int x, int y) { controller.resize_by_handle(hit, &o, start, nullptr, x, y, 1.0, 1, {}); }
    void drag_rotated(int hit, int x, int y) {
        controller.resize_by_handle_rotated(hit, &o, start, nullptr, x, y, 1.0, 1, {});
    }

    CCtrlBarcode_MSI controller;
    Fixed o;
    CMark start;
};

} // namespace

TEST_F(Resize, BarHeightFromTheTopAndBottomEdges) {
    o.readable_position = CBarcodeBase::kAbove;
    drag(C::kBottomMiddle, 250, 200);
    EXPECT_DOUBLE_EQ(o.bar_height_mm, 10.0);
    EXPECT_EQ(o.deleted, 0);
    EXPECT_EQ(o.controller_hidden, 0);
    EXPECT_EQ(o.saved_origin, CPoint(100, 100));

    // Text below: the bottom edge less the text height.
    o.readable_position = CBarcodeBase::kBelow;
    o.layout.measures.font_height = 20;
    drag(C::kBottomRight, 350, 200);
    EXPECT_DOUBLE_EQ(o.bar_height_mm, 8.0);

    // The top edge moves the origin; dragged past the bottom the bars collapse at the start's
    // bottom edge.
    o.layout.measures.font_height = 0;
    o.bar_height_mm = 4.0;
    drag(C::kTopMiddle, 250, 90);
    EXPECT_EQ(o.layout.origin.y, 90);
    EXPECT_DOUBLE_EQ(o.bar_height_mm, 5.0);
    o.update_handles(1.0, 0);
    drag(C::kTopLeft, 100, 300);
    EXPECT_DOUBLE_EQ(o.bar_height_mm, 0.0);
    EXPECT_EQ(o.layout.origin.y, 140);
}

TEST_F(Resize, ModuleWidthInWholeDots) {
    // 100 modules at zoom 1: the drag beyond the end, shared out per module in millimetres.
    struct W {
        int beyond;
        double width;
    } cases[] = {{10, 0.25}, {30, 0.25},    {70, 0.25},     {125, 0.375},
                 {300, 0.5}, {-130, 0.125}, {-2000, 0.125}, {100000, 6.25}};
    for (const W& w : cases) {
        o.narrow_width_mm = 0.25;
        drag(C::kRightMiddle, 100 + 250 + w.beyond, 120);
        EXPECT_DOUBLE_EQ(o.narrow_width_mm, w.width) << w.beyond;
        EXPECT_EQ(o.layout.origin.x, 100);
    }
    // The left edge keeps the symbol's right end where it was.
    o.narrow_width_mm = 0.25;
    drag(C::kLeftMiddle, 100 - 125, 120);
    EXPECT_DOUBLE_EQ(o.narrow_width_mm, 0.375);
    EXPECT_EQ(o.layout.origin.x, 350 - 375);
    // Another hit code only records the origin and rotation.
    o.deleted = 1;
    o.layout.origin.x = 7;
    drag(0x27, 0, 0);
    EXPECT_EQ(o.deleted, 1);
    EXPECT_EQ(o.saved_origin, CPoint(7, 100));
}

TEST_F(Resize, RotatedByOneDotPerMove) {
    o.rotation_degrees = 90;
    o.update_handles(1.0, 0);
    start = o.marks();
    // At 90 degrees the symbol runs upwards from the origin.
    for (double expected : {0.375, 0.5}) {
        drag_rotated(C::kRightMiddle, 120, 100 - 250 - 300);
        EXPECT_DOUBLE_EQ(o.narrow_width_mm, expected);
    }
    drag_rotated(C::kRightMiddle, 120, 100 - 250 - 40);
    EXPECT_DOUBLE_EQ(o.narrow_width_mm, 0.5);
    for (int i = 0; i < 6; ++i) drag_rotated(C::kRightMiddle, 120, 100);
    EXPECT_DOUBLE_EQ(o.narrow_width_mm, 0.125);
    // The bottom edge runs along x.
    o.readable_position = CBarcodeBase::kAbove;
    drag_rotated(C::kBottomMiddle, 100 + 60, 0);
    EXPECT_DOUBLE_EQ(o.bar_height_mm, 6.0);
}
