/*
 * Draws lines, shapes, fills, paths and clipped areas through a CDC and compares the resulting
 * pixels with pictures written as ASCII art, along with the state the context reports: current
 * position, mapping, selected objects and saved levels. Most tests follow one path: a Canvas
 * starts white, calls on its context draw into its image, and show() closes the context and
 * returns the picture as text. That text has one character per pixel and a newline after each row,
 * so pixel (x, y) of a picture w wide sits at y * (w + 1) + x.
 */
#include "platform/gdi/CDC.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/tests/GdiTestSupport.h"

using namespace platform;
using gditest::art;
using gditest::rows;

namespace {

// A white image with a context drawing on it. The image is declared first because the context
// keeps drawing on it: it is built before the context and destroyed after it.
struct Canvas {
    QImage img;
    CDC dc;
    Canvas(int w, int h) : img(gditest::white_image(w, h)) { dc.AttachImage(&img); }
    // Can serve only as the last step of a test, since the context is gone afterwards. The legend
    // names colours beyond black and white.
    std::string show(const std::map<char, COLORREF>& legend = {}) {
        dc.DeleteDC(); // ends the painter
        return art(img, legend);
    }
};

} // namespace

TEST(CDC, LineToLeavesOutItsEndPointInEveryDirection) {
    Canvas c(10, 7);
    // From (1, 1) to (6, 1) the line paints x 1 to 5.
    c.dc.MoveTo(1, 1);
    c.dc.LineTo(6, 1);
    c.dc.MoveTo(8, 5); // right to left
    // Drawn leftwards, the line paints its start at x 8 and stops at x 4. An implementation that
    // sorted the ends first would leave out the wrong one.
    c.dc.LineTo(3, 5);
    c.dc.MoveTo(8, 1); // downwards
    c.dc.LineTo(8, 4);
    // The position is the given end point although its pixel was not painted, so a following
    // LineTo paints it as its own start.
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(8, 4));
    EXPECT_EQ(c.show(), rows({
                            "..........",
                            ".#####..#.",
                            "........#.",
                            "........#.",
                            "..........",
                            "....#####.",
                            "..........",
                        }));
}

TEST(CDC, PolylineDrawsEachSegmentOnceAndLeavesOutTheLastPoint) {
    Canvas c(8, 6);
    CPoint pts[] = {{1, 1}, {6, 1}, {6, 4}, {1, 4}};
    // The inner corners (6, 1) and (6, 4) are painted, as each starts a new segment; only (1, 4),
    // which starts none, stays white.
    c.dc.Polyline(pts, 4);
    EXPECT_EQ(c.show(), rows({
                            "........",
                            ".######.",
                            "......#.",
                            "......#.",
                            "..#####.",
                            "........",
                        }));
}

TEST(CDC, RectangleLeavesOutRightAndBottomAndCentresAWidePenOnTheOutline) {
    Canvas c(14, 10);
    CBrush red(RGB(255, 0, 0));
    c.dc.SelectObject(&red);
    // The box 1, 1, 6, 5 paints columns 1 to 5 and rows 1 to 4, with the red brush filling what
    // the outline leaves.
    c.dc.Rectangle(1, 1, 6, 5); // one-pixel pen
    CPen wide(PS_SOLID, 2, RGB(0, 0, 255));
    c.dc.SelectObject(&wide);
    // The left edge covers columns 7 and 8 and the right edge 11 and 12, so only columns 9 and 10
    // stay red.
    c.dc.Rectangle(8, 2, 13, 9); // outline x 8..12, y 2..8; the second pixel lies left and above
    EXPECT_EQ(c.show({{'r', RGB(255, 0, 0)}, {'b', RGB(0, 0, 255)}}), rows({
                                                                          "..............",
                                                                          ".#####.bbbbbb.",
                                                                          ".#rrr#.bbbbbb.",
                                                                          ".#rrr#.bbrrbb.",
                                                                          ".#####.bbrrbb.",
                                                                          ".......bbrrbb.",
                                                                          ".......bbrrbb.",
                                                                          ".......bbbbbb.",
                                                                          ".......bbbbbb.",
                                                                          "..............",
                                                                      }));
}

TEST(CDC, WidePenIsCentredOnTheOutlineUnlessItIsAnInsideFramePen) {
    // The objects' geometric pen (flat ends, mitred joins) and an inside-frame pen, both three
    // pixels wide, on the same box: x 3..9, y 3..9 with the right and bottom edges left out.
    LOGBRUSH lb{BS_SOLID, 0, 0};
    CPen geometric(0, 0, 0);
    ASSERT_TRUE(geometric.CreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, &lb));
    // Same width as the geometric pen, but this style moves the whole thickness inside the box, so
    // the two pictures differ only in where the pen lies.
    CPen inside(PS_INSIDEFRAME, 3, 0);
    CBrush red(RGB(255, 0, 0));
    const std::map<char, COLORREF> legend{{'r', RGB(255, 0, 0)}};

    Canvas centred(13, 13);
    centred.dc.SelectObject(&red);
    centred.dc.SelectObject(&geometric);
    // Each edge grows one pixel to both sides: the edge at 3 covers 2 to 4 and the one at 9 covers
    // 8 to 10. Red is left at 5 to 7.
    centred.dc.Rectangle(3, 3, 10, 10);
    EXPECT_EQ(centred.show(legend), rows({
                                        ".............",
                                        ".............",
                                        "..#########..",
                                        "..#########..",
                                        "..#########..",
                                        "..###rrr###..",
                                        "..###rrr###..",
                                        "..###rrr###..",
                                        "..#########..",
                                        "..#########..",
                                        "..#########..",
                                        ".............",
                                        ".............",
                                    }));

    Canvas framed(13, 13);
    framed.dc.SelectObject(&red);
    framed.dc.SelectObject(&inside);
    // The pen covers 3 to 5 and 7 to 9, so a single red pixel remains at (6, 6) and nothing is
    // drawn outside the box.
    framed.dc.Rectangle(3, 3, 10, 10);
    EXPECT_EQ(framed.show(legend), rows({
                                       ".............",
                                       ".............",
                                       ".............",
                                       "...#######...",
                                       "...#######...",
                                       "...#######...",
                                       "...###r###...",
                                       "...#######...",
                                       "...#######...",
                                       "...#######...",
                                       ".............",
                                       ".............",
                                       ".............",
                                   }));

    // The centred outline is what the same pen draws along the one-pixel outline.
    Canvas polygon(13, 13);
    polygon.dc.SelectStockObject(NULL_BRUSH);
    polygon.dc.SelectObject(&geometric);
    // The corners are at 9 where Rectangle is given 10: a polygon's outline runs through its
    // points, while a rectangle leaves out its right and bottom edges.
    CPoint outline[] = {{3, 3}, {9, 3}, {9, 9}, {3, 9}};
    polygon.dc.Polygon(outline, 4);
    Canvas hollow(13, 13);
    hollow.dc.SelectStockObject(NULL_BRUSH);
    hollow.dc.SelectObject(&geometric);
    hollow.dc.Rectangle(3, 3, 10, 10);
    EXPECT_EQ(hollow.show(), polygon.show());
}

TEST(CDC, EllipseWithAWidePenIsCentredOnTheOutlineUnlessItIsAnInsideFramePen) {
    LOGBRUSH lb{BS_SOLID, 0, 0};
    CPen geometric(0, 0, 0);
    ASSERT_TRUE(geometric.CreatePen(PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, &lb));
    CPen inside(PS_INSIDEFRAME, 3, 0);
    CBrush red(RGB(255, 0, 0));
    for (CPen* pen : {&geometric, &inside}) {
        SCOPED_TRACE(pen == &inside ? "inside frame" : "centred");
        Canvas c(17, 17);
        c.dc.SelectObject(&red);
        c.dc.SelectObject(pen);
        c.dc.Ellipse(3, 3, 14, 14); // outline x 3..13, y 3..13
        std::string a = c.show({{'r', RGB(255, 0, 0)}});
        // A row takes 18 characters, 17 pixels and the newline.
        auto at = [&](int x, int y) { return a[y * 18 + x]; };
        // Extent of the drawing, and the pen three pixels thick across the middle row.
        int first = 17, last = -1, top = 17, bottom = -1;
        // The extremes start the wrong way round, so the first drawn pixel sets all four; a blank
        // picture would fail the checks below.
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x)
                if (at(x, y) != '.') {
                    first = std::min(first, x);
                    last = std::max(last, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // The centred pen reaches one pixel past the outline 3 to 13, to 2 and 14, while the
        // inside-frame pen ends on it.
        const int l = pen == &inside ? 3 : 2, r = pen == &inside ? 13 : 14;
        EXPECT_EQ(first, l);
        EXPECT_EQ(last, r);
        EXPECT_EQ(top, l);
        EXPECT_EQ(bottom, r);
        // Four characters of row 8 from the left edge inwards: three of pen, then the fill. The
        // next check reads the same at the right edge, with the fill first.
        EXPECT_EQ(std::string(a, 8 * 18 + l, 4), "###r");
        EXPECT_EQ(std::string(a, 8 * 18 + r - 3, 4), "r###");
        EXPECT_EQ(at(8, 8), 'r');
    }
}

TEST(CDC, NullBrushKeepsTheInsideAndNullPenFillsTheWholeBox) {
    Canvas c(9, 5);
    // The green ground tells an inside that was left alone from one painted white.
    c.dc.FillSolidRect(0, 0, 9, 5, RGB(0, 255, 0));
    c.dc.SelectStockObject(NULL_BRUSH);
    c.dc.Rectangle(0, 0, 4, 4);
    c.dc.SelectStockObject(BLACK_BRUSH);
    c.dc.SelectStockObject(NULL_PEN);
    // Without a pen the fill also takes the pixels an outline would have covered: x 5 to 7 and y 1
    // to 2.
    c.dc.Rectangle(5, 1, 8, 3);
    EXPECT_EQ(c.show({{'g', RGB(0, 255, 0)}}), rows({
                                                   "####ggggg",
                                                   "#gg#g###g",
                                                   "#gg#g###g",
                                                   "####ggggg",
                                                   "ggggggggg",
                                               }));
}

TEST(CDC, EllipseStaysInsideItsBox) {
    Canvas c(11, 9);
    c.dc.SelectStockObject(BLACK_BRUSH);
    // The curve touches all four sides of the box, with its last column at 9 and its last row at
    // 7, one less than the right and bottom given.
    c.dc.Ellipse(1, 1, 10, 8);
    std::string a = c.show();
    EXPECT_EQ(a, rows({
                     "...........",
                     "...#####...",
                     "..#######..",
                     ".#########.",
                     ".#########.",
                     ".#########.",
                     "..#######..",
                     "...#####...",
                     "...........",
                 }));
}

TEST(CDC, GeometricPenHasFlatEndsAndMitredJoins) {
    Canvas c(12, 12);
    LOGBRUSH lb{BS_SOLID, 0, 0};
    CPen pen(0, 0, 0);
    ASSERT_TRUE(pen.CreatePen(PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT, 3, &lb));
    c.dc.SelectObject(&pen);
    CPoint pts[] = {{2, 3}, {9, 3}, {9, 10}};
    // The three-pixel pen covers rows 2 to 4 and columns 8 to 10. Flat ends stop the ink at x 2
    // and after y 9, where square ends would reach further, and the mitre fills the corner pixel
    // (10, 2).
    c.dc.Polyline(pts, 3);
    EXPECT_EQ(c.show(), rows({
                            "............",
                            "............",
                            "..#########.",
                            "..#########.",
                            "..#########.",
                            "........###.",
                            "........###.",
                            "........###.",
                            "........###.",
                            "........###.",
                            "............",
                            "............",
                        }));
}

TEST(CDC, PenWidthZeroAndOneAreOnePixelAtAnyMapping) {
    for (int width : {0, 1}) {
        Canvas c(8, 4);
        // The mode has to be set before the extents, which a fixed mapping such as MM_TEXT
        // ignores.
        c.dc.SetMapMode(MM_ANISOTROPIC);
        c.dc.SetWindowExt(1, 1);
        c.dc.SetViewportExt(3, 3);
        CPen pen(PS_SOLID, width, 0);
        c.dc.SelectObject(&pen);
        c.dc.MoveTo(0, 0);
        // Two logical units make six device pixels in length, but the thickness does not follow
        // the scale: a width of 1 would otherwise fill three rows.
        c.dc.LineTo(2, 0);
        EXPECT_EQ(c.show(), rows({"######..", "........", "........", "........"})) << width;
    }
}

TEST(CDC, DottedCosmeticPenPaintsGapsWithTheBackgroundWhenOpaque) {
    Canvas c(14, 3);
    c.dc.FillSolidRect(0, 0, 14, 3, RGB(0, 255, 0));
    CPen dot(PS_DOT, 0, 0);
    c.dc.SelectObject(&dot);
    // Has to follow FillSolidRect, which leaves its own green as the background colour; the gaps
    // would then be painted green and look the same in both modes.
    c.dc.SetBkColor(RGB(255, 255, 255));
    c.dc.MoveTo(0, 0);
    c.dc.LineTo(14, 0);
    // The second line leaves its gaps alone, so the green shows in them. Dots and gaps are three
    // pixels each, which gives 3, 3, 3, 3 and a last dot cut to 2.
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.MoveTo(0, 2);
    c.dc.LineTo(14, 2);
    EXPECT_EQ(c.show({{'g', RGB(0, 255, 0)}}), rows({
                                                   "###...###...##",
                                                   "gggggggggggggg",
                                                   "###ggg###ggg##",
                                               }));
}

TEST(CDC, SolidFillsKeepToTheClipAndTheImageBetweenPainterDrawing) {
    // This line is drawn before the clip is narrowed, so it stays whole across columns 2 and 3. It
    // also has to survive the solid fills that follow.
    Canvas c(8, 4);
    c.dc.MoveTo(0, 3);
    c.dc.LineTo(8, 3);
    c.dc.ExcludeClipRect(2, 0, 4, 4);
    // Starts left of the image and ends beyond it. Only rows 1 and 2 are painted, without the
    // excluded columns 2 and 3.
    c.dc.FillSolidRect(-2, 1, 20, 2, RGB(0, 255, 0));
    // Six rows from y -5 reach down to y 0, so just columns 6 and 7 of the top row turn black.
    c.dc.FillSolidRect(6, -5, 10, 6, 0);
    EXPECT_EQ(c.show({{'g', RGB(0, 255, 0)}}), rows({
                                                   "......##",
                                                   "gg..gggg",
                                                   "gg..gggg",
                                                   "########",
                                               }));
    // A copy taken between fills keeps its pixels.
    Canvas d(3, 1);
    d.dc.FillSolidRect(0, 0, 1, 1, 0);
    // A QImage copy shares its pixels until one side is written to. The second fill must therefore
    // detach the canvas image, or `shot` would show it too.
    const QImage shot = d.img;
    d.dc.FillSolidRect(1, 0, 2, 1, 0);
    EXPECT_EQ(art(shot), rows({"#.."}));
    EXPECT_EQ(d.show(), rows({"###"}));
}

TEST(CDC, NotXorDrawnTwiceRestoresThePicture) {
    Canvas c(20, 16);
    c.dc.FillSolidRect(0, 0, 20, 16, RGB(10, 200, 30));
    c.dc.FillSolidRect(5, 4, 8, 6, RGB(250, 20, 90));
    // A deep copy, so that drawing on the canvas cannot reach the picture it is compared with.
    QImage before = c.img.copy();
    CPen band(PS_DOT, 0, RGB(0, 0, 255));
    CPen wide(PS_SOLID, 2, 0);
    // This mode stores NOT (pen XOR target), which undoes itself. Under a black pen, a channel of
    // 10 becomes 245 in the first pass and 10 again in the second. It holds only if both passes
    // touch exactly the same pixels with the same pen colours.
    c.dc.SetROP2(R2_NOTXORPEN);
    c.dc.SelectStockObject(NULL_BRUSH);
    // The shapes cross one another, but that does not matter: each is drawn twice, and the order
    // of the operations does not change the result.
    for (int pass = 0; pass < 2; ++pass) {
        c.dc.SelectObject(&band);
        c.dc.Rectangle(2, 1, 17, 14);
        c.dc.SelectObject(&wide);
        c.dc.Ellipse(3, 2, 15, 12);
        c.dc.MoveTo(0, 15);
        c.dc.LineTo(19, 0);
        if (pass == 0) {
            // Without this check, a context that drew nothing would pass.
            EXPECT_FALSE(c.img.copy() == before);
        }
    }
    c.dc.DeleteDC();
    EXPECT_TRUE(c.img == before);
}

TEST(CDC, PolygonFillsAlternateOrWinding) {
    // A five-pointed outline crossing itself: the middle is outside with ALTERNATE.
    CPoint star[] = {{1, 6}, {11, 6}, {3, 11}, {6, 1}, {9, 11}};
    std::string alt, wind;
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(13, 13);
        c.dc.SelectStockObject(BLACK_BRUSH);
        // With no outline the picture shows the fill rule alone.
        c.dc.SelectStockObject(NULL_PEN);
        c.dc.SetPolyFillMode(mode);
        c.dc.Polygon(star, 5);
        (mode == ALTERNATE ? alt : wind) = c.show();
    }
    // The centre pixel lies in the doubly covered middle.
    EXPECT_EQ(alt[7 * 14 + 6], '.');
    // Pixel (6, 7) is enclosed twice in the same direction. ALTERNATE counts crossings, finds an
    // even number and leaves it out; WINDING adds up directions, gets a sum other than zero and
    // fills it.
    EXPECT_EQ(wind[7 * 14 + 6], '#');
    // Both cover the tips alike.
    EXPECT_EQ(alt.substr(0, 5 * 14), wind.substr(0, 5 * 14));
}

TEST(CDC, PolygonOutlineIsClosed) {
    Canvas c(7, 6);
    CPoint tri[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    c.dc.SelectStockObject(NULL_BRUSH);
    // The edge from (1, 4) back to (1, 1) is drawn without being given, and no point is left out,
    // unlike with Polyline.
    c.dc.Polygon(tri, 4);
    EXPECT_EQ(c.show(), rows({
                            ".......",
                            ".#####.",
                            ".#...#.",
                            ".#...#.",
                            ".#####.",
                            ".......",
                        }));
}

TEST(CDC, SetPixelAndGetPixel) {
    Canvas c(4, 3);
    // SetPixel returns the colour it has set.
    EXPECT_EQ(c.dc.SetPixel(2, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(c.dc.GetPixel(2, 1), RGB(1, 2, 3));
    EXPECT_EQ(c.dc.GetPixel(0, 0), RGB(255, 255, 255));
    // A position outside the 4 x 3 image gives the invalid marker, not a colour.
    EXPECT_EQ(c.dc.GetPixel(9, 9), CLR_INVALID);
}

TEST(CDC, FillSolidRectSetsTheBackgroundColour) {
    Canvas c(4, 3);
    c.dc.FillSolidRect(CRect(1, 0, 3, 2), RGB(0, 0, 0));
    // The fill colour stays behind as the background colour, so later opaque text, hatches and
    // dotted lines use it unless it is set again.
    EXPECT_EQ(c.dc.GetBkColor(), RGB(0, 0, 0));
    EXPECT_EQ(c.show(), rows({".##.", ".##.", "...."}));
}

TEST(CDC, HatchBrushUsesBackgroundOnlyWhenOpaque) {
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(8, 3);
        c.dc.FillSolidRect(0, 0, 8, 3, RGB(0, 255, 0));
        // Set after the green fill, as that fill changes the background colour itself.
        c.dc.SetBkColor(RGB(255, 255, 255));
        c.dc.SetBkMode(mode);
        CBrush hatch;
        ASSERT_TRUE(hatch.CreateHatchBrush(HS_VERTICAL, 0));
        // The hatch has one vertical line in these eight columns. Between the lines, OPAQUE paints
        // the white background and TRANSPARENT keeps the green.
        c.dc.FillRect(CRect(0, 0, 8, 3), &hatch);
        std::string expect =
            mode == OPAQUE ? rows({"#.......", "#.......", "#......."}) : rows({"#ggggggg", "#ggggggg", "#ggggggg"});
        EXPECT_EQ(c.show({{'g', RGB(0, 255, 0)}}), expect);
    }
}

TEST(CDC, LometricMapsTenthsOfAMillimetreWithYUp) {
    QImage img = gditest::white_image(30, 20);
    CDC dc;
    dc.AttachImage(&img, 254); // one pixel per 0.1 mm
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetViewportOrg(2, 18);
    CPoint p(10, 5);
    dc.LPtoDP(&p);
    // x is 2 + 10 = 12. y runs upwards from the origin at 18, so it is 18 - 5 = 13.
    EXPECT_EQ(p, CPoint(12, 13));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(10, 5));
    dc.SelectStockObject(BLACK_BRUSH);
    // The corners map to (2, 18) and (6, 15). The box is put in device order before an edge is
    // left out, so row 18 stays white and not row 15.
    dc.Rectangle(0, 0, 4, 3); // device x 2..5, y 15..17
    dc.DeleteDC();
    // The mask drops the alpha byte. Two opposite corners must be black, and the pixels just
    // right, below and above the box white.
    EXPECT_EQ(img.pixel(2, 17) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(5, 15) & 0xFFFFFF, 0u);
    EXPECT_EQ(img.pixel(6, 15) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(2, 18) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(img.pixel(2, 14) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CDC, WindowAndViewportOriginsAndWorldTransform) {
    Canvas c(10, 10);
    c.dc.SetWindowOrg(10, 10);
    c.dc.SetViewportOrg(2, 2);
    // The mapping subtracts the window origin and adds the viewport origin: 10 - 10 + 2 = 2 on
    // both axes.
    c.dc.SetPixel(10, 10, 0); // device (2, 2)
    c.dc.SetWindowOrg(0, 0);
    c.dc.SetViewportOrg(0, 0);
    ASSERT_TRUE(c.dc.SetGraphicsMode(GM_ADVANCED));
    // The matrix gives x' = 6 - y and y' = x + 1, so (3, 0) lands on (6, 4).
    XFORM quarter{0, 1, -1, 0, 6, 1}; // a quarter turn clockwise on the screen, then (6, 1)
    ASSERT_TRUE(c.dc.SetWorldTransform(&quarter));
    c.dc.SetPixel(3, 0, 0); // device (6, 4)
    EXPECT_EQ(c.dc.SetGraphicsMode(GM_COMPATIBLE), 0) << "refused while a transform is set";
    // The transform has to go back to the identity before the compatible mode is accepted.
    c.dc.ModifyWorldTransform(nullptr, MWT_IDENTITY);
    c.dc.SetGraphicsMode(GM_COMPATIBLE);
    std::string a = c.show();
    EXPECT_EQ(a[2 * 11 + 2], '#');
    EXPECT_EQ(a[4 * 11 + 6], '#');
}

TEST(CDC, SaveAndRestoreBringBackStateAndObjects) {
    Canvas c(4, 4);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* first = c.dc.GetCurrentPen();
    // The returned level is kept because a second SaveDC follows; restoring by this number goes
    // back past that one too.
    int id = c.dc.SaveDC();
    c.dc.SelectObject(&red);
    c.dc.SetMapMode(MM_LOMETRIC);
    c.dc.SetROP2(R2_NOTXORPEN);
    c.dc.SaveDC();
    c.dc.SetTextColor(RGB(1, 1, 1));
    // -1 undoes only the latest save: the text colour is black again, but the raster mode set
    // before that save stays.
    EXPECT_TRUE(c.dc.RestoreDC(-1));
    EXPECT_EQ(c.dc.GetTextColor(), 0u);
    EXPECT_EQ(c.dc.GetROP2(), R2_NOTXORPEN);
    // Back to the first level: pen, mapping and raster mode all return, including the pointer to
    // the pen selected at the start.
    EXPECT_TRUE(c.dc.RestoreDC(id));
    EXPECT_EQ(c.dc.GetCurrentPen(), first);
    EXPECT_EQ(c.dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(c.dc.GetROP2(), R2_COPYPEN);
    // Restoring used up the saved levels, so there is nothing left to go back to.
    EXPECT_FALSE(c.dc.RestoreDC(1));
}

TEST(CDC, SelectObjectReturnsThePreviousObject) {
    // No device is attached: selecting objects works on a bare context.
    CDC dc;
    CPen a(PS_SOLID, 1, 0), b(PS_SOLID, 1, 0);
    CPen* stock = dc.SelectObject(&a);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(dc.SelectObject(&b), &a);
    // Putting the first pen back also releases `b`, which is destroyed before the context is.
    EXPECT_EQ(dc.SelectObject(stock), &b);
    CPen none;
    EXPECT_EQ(dc.SelectObject(&none), nullptr) << "a pen that was never created";
}

TEST(CDC, ClipRegionLimitsDrawing) {
    Canvas c(8, 4);
    CRgn clip;
    CPoint tri[] = {{0, 0}, {8, 0}, {0, 4}};
    // The slanted side runs from (8, 0) to (0, 4), so each row loses two more pixels: 8, 6, 4 and
    // 2 of them are painted.
    clip.CreatePolygonRgn(tri, 3, ALTERNATE);
    c.dc.SelectClipRgn(&clip);
    c.dc.FillSolidRect(0, 0, 8, 4, 0);
    // Null removes the clip; the pixel at (7, 3) lies outside the triangle and could not be
    // painted before.
    c.dc.SelectClipRgn(nullptr);
    c.dc.SetPixel(7, 3, 0);
    EXPECT_EQ(c.show(), rows({
                            "########",
                            "######..",
                            "####....",
                            "##.....#",
                        }));
}

TEST(CDC, PathFilledAndStroked) {
    Canvas c(10, 8);
    c.dc.SelectStockObject(BLACK_BRUSH);
    // From here to EndPath the lines are collected and not drawn.
    c.dc.BeginPath();
    c.dc.MoveTo(1, 1);
    c.dc.LineTo(8, 1);
    c.dc.LineTo(8, 6);
    c.dc.LineTo(1, 6);
    c.dc.CloseFigure();
    c.dc.EndPath();
    // Closing the figure adds the last edge but leaves the position at the last point given, not
    // at the figure's start.
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(1, 6));
    // Fills without an outline, so the right edge at x 8 and the bottom edge at y 6 stay white.
    c.dc.FillPath();
    EXPECT_FALSE(c.dc.StrokePath()) << "filling used the path up";
    EXPECT_EQ(c.show(), rows({
                            "..........",
                            ".#######..",
                            ".#######..",
                            ".#######..",
                            ".#######..",
                            ".#######..",
                            "..........",
                            "..........",
                        }));
}

TEST(CDC, ArcToFollowsTheArcDirection) {
    // A quarter of a circle from the left of its centre to the top, as a rounded corner is made.
    for (int dir : {AD_CLOCKWISE, AD_COUNTERCLOCKWISE}) {
        Canvas c(21, 21);
        c.dc.SetArcDirection(dir);
        c.dc.MoveTo(0, 10);
        // The last four numbers are two points whose directions from the centre (10, 10) give the
        // start and the end of the arc: left, then up. ArcTo moves the current position to the
        // end, whichever way round it went.
        c.dc.ArcTo(0, 0, 20, 20, 0, 10, 10, 0);
        EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(10, 0));
        std::string a = c.show();
        // Counts within one quarter, as the exact pixels of the curve do not matter here, only
        // which side it took. A row has 22 characters.
        auto ink = [&](int x0, int y0) { // black pixels in one 10 x 10 quarter
            int n = 0;
            for (int y = y0; y < y0 + 10; ++y)
                for (int x = x0; x < x0 + 10; ++x) n += a[y * 22 + x] == '#';
            return n;
        };
        if (dir == AD_CLOCKWISE) {
            EXPECT_GT(ink(0, 0), 10); // the short way through the top-left
            EXPECT_EQ(ink(11, 11), 0);
        } else {
            EXPECT_LT(ink(0, 0), 3); // the long way round
            EXPECT_GT(ink(11, 11), 10);
        }
    }
}

TEST(CDC, PolyBezierPassesThroughItsEndPoints) {
    Canvas c(12, 8);
    CPoint pts[] = {{1, 6}, {1, 1}, {10, 1}, {10, 6}};
    // Half way along, the curve is at x (1 + 3 * 1 + 3 * 10 + 10) / 8 = 5.5 and y (6 + 3 * 1 + 3 *
    // 1 + 6) / 8 = 2.25, which is pixel (5, 2). The inner points only pull the curve and are not
    // on it.
    c.dc.PolyBezier(pts, 4);
    std::string a = c.show();
    EXPECT_EQ(a[6 * 13 + 1], '#');
    EXPECT_EQ(a[2 * 13 + 5], '#'); // the top of the curve
    EXPECT_EQ(a[6 * 13 + 5], '.');
}

TEST(CDC, RoundRectCornersAreCut) {
    Canvas c(10, 8);
    c.dc.SelectStockObject(BLACK_BRUSH);
    // The last two numbers are the full width and height of the corner ellipse, so the curve takes
    // three pixels on each side. Pixel (0, 0) is cut off, while (0, 3) and (5, 0) lie on the
    // straight parts.
    c.dc.RoundRect(0, 0, 10, 8, 6, 6);
    std::string a = c.show();
    EXPECT_EQ(a[0], '.');
    EXPECT_EQ(a[3 * 11 + 0], '#');
    EXPECT_EQ(a[0 * 11 + 5], '#');
}

TEST(CDC, DrawsThroughACallersPainterAndGivesItBack) {
    QImage img = gditest::white_image(6, 3);
    QPainter painter(&img);
    // A shift and a pen of the caller's own, which the context must set aside while it draws and
    // bring back later.
    painter.translate(100, 100);
    painter.setPen(Qt::red);
    {
        // The inner block ends the context's life, and its destructor hands the painter back
        // before the checks.
        CDC dc;
        ASSERT_TRUE(dc.AttachPainter(&painter, 96));
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 6);
        dc.MoveTo(0, 1);
        // Lands in row 1 from x 0: had the shift of 100 still applied, the line would lie outside
        // the image.
        dc.LineTo(4, 1);
    }
    EXPECT_EQ(painter.transform().dx(), 100);
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    painter.end();
    EXPECT_EQ(art(img), rows({"......", "####..", "......"}));
}

TEST(CDC, AnisotropicMappingScalesEachAxis) {
    Canvas c(12, 6);
    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetWindowExt(2, 1);
    // x is scaled by 6 / 2 = 3 and y by -2 / 1 = -2, so with the origin at row 6 a logical y of 1
    // maps to 4 and a y of 2 to 2.
    c.dc.SetViewportExt(6, -2); // x three times, y twice and upwards
    c.dc.SetViewportOrg(0, 6);
    c.dc.FillSolidRect(1, 1, 2, 1, 0); // device x 3..8, y 2..3
    EXPECT_EQ(c.show(), rows({
                            "............",
                            "............",
                            "...######...",
                            "...######...",
                            "............",
                            "............",
                        }));
}

TEST(CDC, BitmapMadeInAColourHasThePixelsOfOneFilledWithIt) {
    CDC mono_context;
    ASSERT_TRUE(mono_context.CreateCompatibleDC(nullptr));
    // Without a context the bitmaps have 32 bits per pixel; made like a fresh memory context they
    // have 1, and the colour must be reduced to black or white just as a fill reduces it.
    for (CDC* like : {static_cast<CDC*>(nullptr), &mono_context})
        for (COLORREF colour :
             {RGB(112, 112, 112), RGB(255, 255, 255), RGB(0, 0, 0), RGB(200, 10, 10), RGB(128, 128, 127)}) {
            CBitmap made, filled;
            // The colour given at creation has to match the fill pixel for pixel, so that callers
            // may use either way.
            ASSERT_TRUE(made.CreateCompatibleBitmap(like, 7, 5, colour));
            ASSERT_TRUE(filled.CreateCompatibleBitmap(like, 7, 5));
            CDC dc;
            ASSERT_TRUE(dc.CreateCompatibleDC(like));
            dc.SelectObject(&filled);
            dc.FillSolidRect(0, 0, 7, 5, colour);
            // Ends the drawing before the bitmap's image is read.
            dc.DeleteDC();
            EXPECT_EQ(made.bits_pixel(), like ? 1 : 32);
            EXPECT_EQ(*made.image(), *filled.image()) << (like ? "1-bit " : "32-bit ") << std::hex << colour;
        }
}
