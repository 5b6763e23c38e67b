// What the canvas puts on the screen: the grey canvas, the label paper by its shape, the objects,
// the selection marks and the rotation-centre mark, and the refresh after a change of selection.
#include <gtest/gtest.h>

#include "tests/common/CanvasTestSupport.h"

using namespace zelmark;
using canvastest::Board;
using canvastest::Environment;

namespace {

constexpr unsigned kGrey = 0x707070, kWhite = 0xFFFFFF, kGreen = 0x00FF14;

TEST(CanvasPainting, LabelShapeOnTheGreyCanvas) {
    Environment env;
    Board b(env);
    EXPECT_EQ(b.pixel(2450, 2450), kGrey);
    EXPECT_EQ(b.pixel(2700, 2700), kWhite);
    // A rounded label leaves its very corner to the canvas; shape 1 is a plain white rectangle.
    EXPECT_EQ(b.pixel(2501, 2501), kGrey);
    b.doc.paper_format.label_setting.shape = 1;
    b.paint();
    EXPECT_EQ(b.pixel(2501, 2501), kWhite);
    EXPECT_EQ(b.pixel(2499, 2499), kGrey);
}

TEST(CanvasPainting, ObjectsMarksAndRotationCentre) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2800, 2700);
    ASSERT_NE(r, nullptr);
    b.paint();
    EXPECT_NE(b.pixel(2700, 2600), kWhite); // the outline
    EXPECT_EQ(b.pixel(2700, 2650), kWhite); // inside, not filled

    // Selected: the corner handle is drawn on the screen by the refresh.
    b.canvas.select_all(&b.dc, &b.view);
    const unsigned handle = b.pixel(2602, 2602);
    b.canvas.deselect_all(&b.dc, &b.view);
    EXPECT_NE(b.pixel(2602, 2602), handle);

    // Rotate mode with one object selected: the green mark at the rotation centre.
    b.canvas.select_all(&b.dc, &b.view);
    b.canvas.enter_rotate_mode(&b.dc, &b.view);
    const platform::CPoint c = b.canvas.get_rotation_center();
    EXPECT_EQ(b.pixel(c.x + 4, c.y), kGreen);
    EXPECT_EQ(b.pixel(c.x, c.y), 0x000000u);
    // Back to select mode: the mark goes with the refresh.
    b.canvas.enter_select_mode(&b.dc, &b.view);
    EXPECT_NE(b.pixel(c.x + 4, c.y), kGreen);
}

TEST(CanvasPainting, LayersOfNegativeSizeAreNotMade) {
    Environment env;
    Board b(env);
    CCanvasLayer layer;
    EXPECT_EQ(b.canvas.prepare_memory_dc(layer, &b.dc, platform::CRect(10, 10, 5, 20), 0xFFFFFF), 1);
    EXPECT_EQ(layer.dc, nullptr);
    EXPECT_EQ(b.canvas.prepare_memory_dc(layer, &b.dc, platform::CRect(10, 10, 20, 10), 0xFFFFFF), 0);
    EXPECT_NE(layer.dc, nullptr);
    layer.reset();
}

TEST(CanvasPainting, ALayerMadeAgainHoldsOnlyItsFillWhetherItsBitmapIsKeptOrNew) {
    Environment env;
    Board b(env);
    CCanvasLayer layer;
    auto only = [&](QRgb colour, int w, int h) {
        const QImage* img = layer.bitmap ? layer.bitmap->image() : nullptr;
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->size(), QSize(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(img->pixel(x, y), colour) << x << "," << y;
    };
    ASSERT_EQ(b.canvas.prepare_memory_dc(layer, &b.dc, platform::CRect(0, 0, 30, 20), platform::RGB(1, 2, 3)), 0);
    only(qRgb(1, 2, 3), 30, 20);
    // Drawn on, then made again at the same size elsewhere and at other sizes.
    layer.dc->FillSolidRect(5, 5, 10, 10, platform::RGB(0, 255, 0));
    layer.dc->SetViewportOrg(7, 7);
    ASSERT_EQ(b.canvas.prepare_memory_dc(layer, &b.dc, platform::CRect(100, 100, 130, 120), platform::RGB(4, 5, 6)), 0);
    only(qRgb(4, 5, 6), 30, 20);
    EXPECT_EQ(layer.rect, platform::CRect(100, 100, 130, 120));
    layer.dc->FillSolidRect(0, 0, 3, 3, platform::RGB(0, 255, 0)); // a new context: no origin kept
    EXPECT_EQ(layer.bitmap->image()->pixel(0, 0), qRgb(0, 255, 0));
    ASSERT_EQ(b.canvas.prepare_memory_dc(layer, &b.dc, platform::CRect(0, 0, 31, 20), platform::RGB(7, 8, 9)), 0);
    only(qRgb(7, 8, 9), 31, 20);
    ASSERT_EQ(b.canvas.prepare_memory_dc(layer, &b.dc, platform::CRect(0, 0, 0, 20), platform::RGB(7, 8, 9)), 0);
    only(qRgb(0, 0, 0), 1, 20); // no width: a black bitmap of one column, nothing filled
    layer.reset();
}

} // namespace
