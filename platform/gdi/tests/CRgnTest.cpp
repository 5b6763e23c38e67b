/*
 * Builds regions from rectangles and polygons, combines them, and checks the results by point
 * tests, bounding boxes and the region type the calls return. Every test makes its own regions, so
 * the tests share no state and can run in any order. In the combining tests the target region is
 * created first and then overwritten by CombineRgn.
 */
#include "platform/gdi/CRgn.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CRgn, RectangleLeavesOutRightAndBottom) {
    CRgn r;
    r.CreateRectRgn(2, 3, 6, 5);
    EXPECT_TRUE(r.PtInRegion(2, 3));
    EXPECT_TRUE(r.PtInRegion(5, 4));
    EXPECT_FALSE(r.PtInRegion(6, 4));
    EXPECT_FALSE(r.PtInRegion(5, 5));
    CRect box;
    EXPECT_EQ(r.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(2, 3, 6, 5));
}

TEST(CRgn, PolygonWithAlternateFillingHasAHole) {
    // Two nested squares traced as one polygon: with alternate filling the inner one is a hole.
    CPoint pts[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}};
    CRgn alt, wind;
    // Both squares run the same way round, so (5, 5) is enclosed twice: an even count is outside
    // for ALTERNATE, a nonzero one is inside for WINDING.
    ASSERT_TRUE(alt.CreatePolygonRgn(pts, 10, ALTERNATE));
    ASSERT_TRUE(wind.CreatePolygonRgn(pts, 10, WINDING));
    EXPECT_TRUE(alt.PtInRegion(1, 1));
    EXPECT_FALSE(alt.PtInRegion(5, 5));
    EXPECT_TRUE(wind.PtInRegion(5, 5));
    EXPECT_FALSE(alt.PtInRegion(10, 5));
    EXPECT_EQ(alt.GetRgnBox(&*std::make_unique<CRect>()), COMPLEXREGION);
}

TEST(CRgn, CombineModes) {
    CRgn a, b, out;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 0, 15, 10);
    out.CreateRectRgn(0, 0, 1, 1);
    struct Case {
        int mode;
        int type;
        CPoint in;
        CPoint out;
        CRect box;
    };
    // a covers x 0 to 9 and b x 5 to 14 on the same rows, so RGN_XOR leaves 0 to 4 and 10 to 14:
    // two pieces, hence COMPLEXREGION.
    const Case cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5}, {4, 5}, {5, 0, 10, 10}},
        {RGN_OR, SIMPLEREGION, {14, 9}, {15, 9}, {0, 0, 15, 10}},
        {RGN_DIFF, SIMPLEREGION, {4, 5}, {5, 5}, {0, 0, 5, 10}},
        {RGN_XOR, COMPLEXREGION, {12, 5}, {7, 5}, {0, 0, 15, 10}},
        {RGN_COPY, SIMPLEREGION, {0, 0}, {10, 0}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(out.CombineRgn(&a, &b, c.mode), c.type) << c.mode;
        EXPECT_TRUE(out.PtInRegion(c.in)) << c.mode;
        EXPECT_FALSE(out.PtInRegion(c.out)) << c.mode;
        CRect box;
        out.GetRgnBox(&box);
        EXPECT_EQ(box, c.box) << c.mode;
    }
}

TEST(CRgn, EmptyEqualAndErrors) {
    CRgn a, b, c, never;
    a.CreateRectRgn(0, 0, 4, 4);
    b.CreateRectRgn(0, 0, 4, 4);
    c.CreateRectRgn(0, 0, 4, 5);
    EXPECT_TRUE(a.EqualRgn(&b));
    EXPECT_FALSE(a.EqualRgn(&c));
    CRgn diff;
    diff.CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(diff.CombineRgn(&a, &b, RGN_DIFF), NULLREGION);
    EXPECT_TRUE(diff.IsEmpty());
    // Starts off zero, so the null rectangle below can only come from GetRgnBox.
    CRect box(1, 1, 1, 1);
    EXPECT_EQ(diff.GetRgnBox(&box), NULLREGION);
    EXPECT_TRUE(box.IsRectNull());
    EXPECT_EQ(diff.CombineRgn(&a, &never, RGN_AND), RGN_ERROR);
    EXPECT_FALSE(never.PtInRegion(0, 0));
    EXPECT_EQ(c.OffsetRgn(10, 0), SIMPLEREGION);
    EXPECT_TRUE(c.PtInRegion(13, 4));
}
