// Fills, lines, pixels and copies written straight into a context's own image give the pixels the
// painter gives: each case is drawn both ways and compared.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/tests/GdiTestSupport.h"

using namespace platform;
using gditest::art;
using gditest::rows;

namespace {

using Steps = std::function<void(CDC&)>;

// One named drawing. The steps get a context whose target already holds the speckle, and they run
// several times on fresh targets, so they must not depend on anything an earlier run left behind.
struct DirectCase {
    const char* name;
    Steps steps;
};

// Puts the painter-only way back when a test ends.
struct PainterOnly {
    // The switch is static in CDC, so it holds for every context while this object lives. Declare
    // it before the contexts: it is then destroyed after them, and whatever they still write when
    // they go is written in the chosen way. The destructor turns direct pixels on rather than
    // restoring the earlier value, so these objects must not be nested.
    explicit PainterOnly(bool painter) { CDC::SetDirectPixels(!painter); }
    ~PainterOnly() { CDC::SetDirectPixels(true); }
};

// Width 37: rows end inside a byte, with padding after them.
constexpr int kW = 37, kH = 9;

// A start that is neither all black nor all white.
void speckle(CDC& dc) {
    // Two pixels in five turn white, and each row is shifted against the one before: row 0 has
    // white at x 0, 3, 5 and 8, row 1 at x 1, 4, 6 and 9. Only white is written, so the other
    // pixels keep what the target held, and two runs compare equal only if their targets started
    // alike.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if ((x * 7 + y * 3) % 5 < 2) dc.SetPixel(x, y, RGB(255, 255, 255));
}

// The steps on a monochrome memory bitmap, read back through the bitmap.
std::string on_mono(const Steps& steps, bool painter) {
    // Declared first so that it outlives the context and the bitmap below.
    PainterOnly mode(painter);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(kW, kH, 1, 1);
    dc.SelectObject(&bmp);
    speckle(dc);
    steps(dc);
    // The bitmap is still selected here, so image() has to show drawing that the context may be
    // holding back, such as bars gathered for one later store.
    return art(*bmp.image());
}

// The steps on a 32-bit image attached to a context.
std::string on_colour(const Steps& steps, bool painter) {
    PainterOnly mode(painter);
    QImage img(kW, kH, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the speckle sets only the white ones; without this
    // fill two runs could differ by chance.
    img.fill(Qt::black);
    {
        // The context ends with this block, before the image is read. The image is read directly,
        // not through a CBitmap, so nothing else would ask the context to finish its drawing.
        CDC dc;
        dc.AttachImage(&img);
        speckle(dc);
        steps(dc);
    }
    // Red gets its own letter; a colour that is not black, white or listed here shows as '?', so
    // cases with other colours are told apart only roughly in this form.
    return art(img, {{'r', RGB(255, 0, 0)}});
}

// Right and bottom are left out, as in FillRect: l 1 and r 3 paint the columns 1 and 2. The edges
// are passed on as given, so cases can hand in rectangles that are turned round or lie outside the
// target.
void fill(CDC& dc, int l, int t, int r, int b, COLORREF c) {
    CBrush brush(c);
    dc.FillRect(CRect(l, t, r, b), &brush);
}

void line(CDC& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// Cases for every target: plain copies of one colour.
const std::vector<DirectCase>& copy_cases() {
    // Built once, on the first call, and shared by later ones; the lambdas capture nothing, so
    // running them again is harmless. The coordinates are chosen against the bytes of a one-bit
    // row: x 9 to 11 lies within byte 1, while x 3 to 29 starts inside byte 0 and ends inside byte
    // 3.
    static const std::vector<DirectCase> cases = {
        {"fill inside one byte", [](CDC& dc) { fill(dc, 9, 1, 12, 8, 0); }},
        {"fill across bytes", [](CDC& dc) { fill(dc, 3, 2, 30, 7, 0); }},
        {"fill over every edge", [](CDC& dc) { fill(dc, -5, -3, 50, 4, RGB(255, 255, 255)); }},
        {"fill of whole rows", [](CDC& dc) { fill(dc, 0, 3, kW, 6, 0); }},
        {"fill outside", [](CDC& dc) { fill(dc, 40, 0, 45, 9, 0); }},
        {"fill turned round", [](CDC& dc) { fill(dc, 20, 8, 5, 2, 0); }},
        {"solid rect and pixels",
         [](CDC& dc) {
             dc.FillSolidRect(4, 1, 17, 6, RGB(255, 255, 255));
             dc.SetPixel(5, 2, 0);
             // Left of the image: this must change nothing, neither the end of the row before nor
             // memory in front of the image.
             dc.SetPixel(-1, 2, 0);
             // The last pixel of the image, in the byte of which only five bits (x 32 to 36)
             // belong to the row.
             dc.SetPixel(36, 8, 0);
         }},
        {"patblt",
         [](CDC& dc) {
             dc.PatBlt(1, 1, 30, 3, BLACKNESS);
             dc.PatBlt(6, 0, 3, 9, WHITENESS);
         }},
        {"pattern blits with the selected brush",
         [](CDC& dc) {
             CBrush white(RGB(255, 255, 255)), hatch;
             hatch.CreateHatchBrush(HS_CROSS, 0);
             dc.SelectObject(&white);
             dc.PatBlt(2, 1, 20, 6, PATCOPY);
             // With a white brush PATINVERT flips every pixel it covers. In the overlap with the
             // blit before, x 12 to 21 and y 3 to 6, the white just copied must become black,
             // which shows that the two were done in order.
             dc.PatBlt(12, 3, 20, 6, PATINVERT);
             dc.SelectObject(&hatch);
             // A hatch is not one colour, so this blit cannot be a plain fill. It covers x 25 to
             // 36 and ends exactly at the right edge.
             dc.PatBlt(25, 0, 12, 9, PATCOPY);
         }},
        {"bars of one height",
         [](CDC& dc) {
             // The widths take turns, two pixels from an odd x and one from an even x, while the
             // rows stay 1 to 7, so all the bars can be gathered for a single pass over the rows.
             for (int x = 1; x < 35; x += 3) fill(dc, x, 1, x + 1 + x % 2, 8, 0);
         }},
        {"bars of two heights read between",
         [](CDC& dc) {
             fill(dc, 2, 1, 4, 8, 0);
             fill(dc, 6, 1, 9, 8, 0);
             // Reading a pixel has to bring out the bars gathered so far: (7, 4) lies in the
             // second bar. The check runs in every mode and on both kinds of target.
             EXPECT_EQ(dc.GetPixel(7, 4), RGB(0, 0, 0));
             fill(dc, 12, 0, 14, 5, 0);
             // White over rows that black bars were drawn on before. If those bars were stored
             // later than this fill they would show through it, so the order of the calls has to
             // survive the gathering.
             fill(dc, 7, 1, 30, 8, RGB(255, 255, 255));
             fill(dc, 20, 1, 22, 8, 0);
         }},
        {"clip of two rectangles",
         [](CDC& dc) {
             dc.IntersectClipRect(2, 1, 33, 8);
             // Cuts a hole of x 10 to 19, y 3 to 4 out of the clip, so a row through it falls into
             // two runs. The line at y 4 must break there, and the pixel at (15, 3) must stay as
             // it was.
             dc.ExcludeClipRect(10, 3, 20, 5);
             fill(dc, 0, 0, kW, kH, 0);
             fill(dc, 5, 2, 7, 7, RGB(255, 255, 255));
             line(dc, 0, 4, 36, 4);
             dc.SetPixel(15, 3, RGB(255, 255, 255));
         }},
        {"lines in every direction",
         [](CDC& dc) {
             CPen pen(PS_SOLID, 1, 0);
             dc.SelectObject(&pen);
             line(dc, 1, 1, 30, 7);
             line(dc, 35, 0, 2, 8);
             line(dc, 4, 8, 4, 0);
             // Both ends lie outside the 37 columns, so the line has to be cut at the left and at
             // the right edge.
             line(dc, -3, 5, 50, 5);
             CPoint pts[] = {{10, 1}, {20, 2}, {14, 7}};
             dc.Polygon(pts, 3);
         }},
        {"rectangles with pen and brush",
         [](CDC& dc) {
             // A pen of width 0 draws one pixel wide whatever the mapping, so it must match the
             // painter as a one-pixel pen does.
             CPen pen(PS_SOLID, 0, 0);
             CBrush brush(RGB(255, 255, 255));
             dc.SelectObject(&pen);
             dc.SelectObject(&brush);
             dc.Rectangle(2, 1, 20, 8);
             CPen wide(PS_SOLID, 3, RGB(255, 255, 255));
             dc.SelectObject(&wide);
             dc.Rectangle(22, 2, 35, 9);
         }},
        {"dotted outlines over opaque and clear gaps",
         [](CDC& dc) {
             // In the opaque background mode, the default, the gaps of a dotted pen are painted in
             // the background colour; in the transparent mode they leave the target alone. The
             // steps below go through both.
             CPen dot(PS_DOT, 0, 0), dash_dot(PS_DASHDOT, 1, RGB(255, 255, 255));
             dc.SelectObject(&dot);
             CPoint box[] = {{2, 1}, {30, 1}, {30, 7}, {2, 7}, {2, 1}};
             dc.Polyline(box, 5);
             line(dc, 0, 0, 36, 8); // crosses the box
             dc.SelectObject(&dash_dot);
             // Turns the gaps black under a white pen, the reverse of the lines before, so a swap
             // of pen and gap colour cannot go unnoticed.
             dc.SetBkColor(0);
             line(dc, 36, 2, 0, 6);
             dc.SetBkMode(TRANSPARENT);
             line(dc, 1, 4, 36, 4);
         }},
        {"dotted line with gaps of a grey",
         [](CDC& dc) {
             CPen dot(PS_DOT, 0, 0);
             dc.SelectObject(&dot);
             // Grey cannot be held in one bit, so on the monochrome target the gaps must come out
             // black or white just as the painter decides it; on the colour target they stay grey.
             dc.SetBkColor(RGB(128, 128, 128));
             dc.IntersectClipRect(1, 0, 30, 9);
             line(dc, 0, 3, 36, 3);
             line(dc, 5, 0, 5, 9);
         }},
        {"shifted origins",
         [](CDC& dc) {
             // A point moves by the viewport origin minus the window origin, here by 5 + 3 = 8
             // across and 2 - 1 = 1 down. The fill of 0, 0, 9, 4 therefore lands on x 8 to 16 and
             // y 1 to 4.
             dc.SetViewportOrg(5, 2);
             dc.SetWindowOrg(-3, 1);
             fill(dc, 0, 0, 9, 4, 0);
             line(dc, 0, 0, 20, 5);
         }},
    };
    return cases;
}

} // namespace

// Draws each case four times: directly and by the painter, on a one-bit and on a 32-bit target.
// Comparing the two ways says nothing about a mistake they share, which is why one picture is also
// written out in full at the end.
TEST(DirectPixels, CopiesOfOneColourEqualThePaintersOnMonochromeAndColourTargets) {
    for (const auto& c : copy_cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(on_mono(c.steps, false), on_mono(c.steps, true));
        EXPECT_EQ(on_colour(c.steps, false), on_colour(c.steps, true));
    }
    // One of them spelled out: bars of one height gathered, then read through the context.
    const std::string mono = on_mono(
        [](CDC& dc) {
            fill(dc, 0, 0, kW, kH, RGB(255, 255, 255));
            for (int x = 1; x < 35; x += 5) fill(dc, x, 1, x + 2, 8, 0);
            // Other rows than the bars, and over one of them: the bar at x 31 and 32 merges with
            // this fill in rows 3 and 4 and shows alone above and below it.
            fill(dc, 30, 3, 37, 5, 0);
        },
        false);
    EXPECT_EQ(mono, rows({
                        ".....................................",
                        ".##...##...##...##...##...##...##....",
                        ".##...##...##...##...##...##...##....",
                        ".##...##...##...##...##...##..#######",
                        ".##...##...##...##...##...##..#######",
                        ".##...##...##...##...##...##...##....",
                        ".##...##...##...##...##...##...##....",
                        ".##...##...##...##...##...##...##....",
                        ".....................................",
                    }));
}

// Runs the sixteen binary raster operations with a black and with a white brush. The figures
// overlap on purpose: with operations that depend on the target, a pixel visited twice differs
// from one visited once, so the direct way must touch each pixel as often as the painter does.
TEST(DirectPixels, EveryRasterOperationOnAMonochromeBitmapEqualsThePainters) {
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop)
        for (COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255)}) {
            SCOPED_TRACE(testing::Message() << "rop " << rop << " colour " << colour);
            // Captures the loop variables by reference, which holds because the steps are run
            // within the same turn of the loop.
            const Steps steps = [&](CDC& dc) {
                dc.SetROP2(rop);
                CBrush brush(colour);
                // The complement of the brush: a black brush gets a white pen and the other way
                // round, so the outline and the inside cannot be confused.
                CPen pen(PS_SOLID, 1, colour ^ 0xFFFFFF);
                dc.SelectObject(&brush);
                dc.SelectObject(&pen);
                dc.Rectangle(3, 1, 33, 8); // brush inside, pen around
                line(dc, 0, 0, 36, 8);     // crosses both
                CPoint pts[] = {{5, 7}, {30, 2}, {30, 7}, {5, 2}};
                dc.Polyline(pts, 4); // crosses itself
                // The blits carry their own raster operation, and InvertRect inverts by
                // definition, so they test that the operation set by SetROP2 does not leak into
                // them.
                dc.PatBlt(10, 2, 12, 5, DSTINVERT);
                dc.PatBlt(4, 3, 12, 5, PATINVERT);
                dc.PatBlt(18, 3, 4, 5, PATCOPY);
                dc.InvertRect(CRect(1, 4, 36, 6));
                // x 5 to 11 is inverted twice and must return to what it was. If gathered
                // rectangles were merely joined into one mask, these pixels would be inverted
                // once.
                dc.InvertRect(CRect(5, 4, 12, 6)); // the same rows again, overlapping
            };
            EXPECT_EQ(on_mono(steps, false), on_mono(steps, true));
        }
}

// Covers the pairs of depths that need care: one bit to one bit at another bit offset, colour to
// one bit by a key colour, and one bit to colour by the text and background colours. All the
// contexts and bitmaps are made anew for each run, so no operation sees the result of another.
TEST(DirectPixels, CopiesIntoAndOutOfMonochromeBitmapsEqualThePainters) {
    // Source: a monochrome bitmap with bars still gathered, and a colour bitmap with a key colour.
    auto blits = [](bool painter, DWORD rop) {
        PainterOnly mode(painter);
        CDC mono_dc, colour_dc, target_mono, target_colour;
        CBitmap mono, colour, out_mono, out_colour;
        CDC screen;
        screen.CreateDC("DISPLAY");
        for (CDC* dc : {&mono_dc, &colour_dc, &target_mono, &target_colour}) dc->CreateCompatibleDC(&screen);
        mono.CreateBitmap(kW, kH, 1, 1);
        out_mono.CreateBitmap(kW, kH, 1, 1);
        colour.CreateCompatibleBitmap(&screen, kW, kH);
        out_colour.CreateCompatibleBitmap(&screen, kW, kH);
        mono_dc.SelectObject(&mono);
        colour_dc.SelectObject(&colour);
        target_mono.SelectObject(&out_mono);
        target_colour.SelectObject(&out_colour);
        speckle(target_mono);
        speckle(target_colour);
        fill(mono_dc, 0, 0, kW, kH, RGB(255, 255, 255));
        // Black bars two wide from x 2 to x 31 on rows 1 to 7. They are drawn straight before the
        // blits, so a blit has to see them even if the source context has not stored them yet.
        for (int x = 2; x < 34; x += 4) fill(mono_dc, x, 1, x + 2, 8, 0);
        fill(colour_dc, 0, 0, kW, kH, RGB(255, 0, 0));
        // One step of blue away from white: the match with the key colour has to be exact, and
        // taking this colour for white would be a mistake.
        fill(colour_dc, 5, 2, 25, 6, RGB(255, 255, 254));
        // From colour to monochrome, the source pixels equal to the source's background colour
        // become white and the others black. So the background is set on the source here.
        colour_dc.SetBkColor(RGB(255, 255, 254));
        // From monochrome to colour it is the target's colours that count: black bits take its
        // text colour, white bits its background colour. The bars therefore arrive red on white
        // before the raster operation is applied.
        target_colour.SetTextColor(RGB(255, 0, 0));
        target_colour.SetBkColor(RGB(255, 255, 255));
        // Source column 3 goes to target column 1, so the bits have to be shifted and bytes cannot
        // simply be copied.
        target_mono.BitBlt(1, 0, 30, 9, &mono_dc, 3, 0, rop);    // monochrome to monochrome
        // Reaches x 39 on a target 37 wide: the last three columns must be dropped and the padding
        // bits left out of it.
        target_mono.BitBlt(20, 3, 20, 6, &colour_dc, 0, 0, rop); // colour to monochrome
        // Starts two columns left of the target, so the first pixel seen comes from source column
        // 2.
        target_colour.BitBlt(-2, 1, 30, 7, &mono_dc, 0, 0, rop); // monochrome to colour
        return art(*out_mono.image()) + art(*out_colour.image(), {{'r', RGB(255, 0, 0)}});
    };
    for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT}) {
        SCOPED_TRACE(testing::Message() << "rop " << rop);
        EXPECT_EQ(blits(false, rop), blits(true, rop));
    }
}

// Follows drawing through the moments at which it has to be in the bitmap: a read through image(),
// the making of a pattern brush, the selection of another bitmap and the end of the context. After
// each of the first two the context goes on drawing, so bringing the pixels out must not end its
// hold on the bitmap.
TEST(DirectPixels, PixelsDrawnAreThereWhenTheBitmapIsReadOrTheContextLetsItGo) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp, other;
    bmp.CreateBitmap(12, 2, 1, 1);
    other.CreateBitmap(12, 2, 1, 1);
    dc.SelectObject(&bmp);
    fill(dc, 0, 0, 12, 2, RGB(255, 255, 255));
    fill(dc, 2, 0, 4, 2, 0);
    EXPECT_EQ(art(*bmp.image()), rows({"..##........", "..##........"}));
    // Drawn after a read: the picture handed out before must not stop later fills from reaching
    // the bitmap.
    fill(dc, 6, 0, 7, 2, 0);
    CBrush pattern;
    ASSERT_TRUE(pattern.CreatePatternBrush(&bmp)); // reads the bitmap
    fill(dc, 9, 0, 10, 2, 0);
    dc.SelectObject(&other); // lets the first bitmap go
    EXPECT_EQ(art(*bmp.image()), rows({"..##..#..#..", "..##..#..#.."}));
    // The second bitmap is never cleared. Apart from these three pixels it shows the black that a
    // new monochrome bitmap starts with, as the picture below expects.
    fill(dc, 0, 0, 3, 1, RGB(255, 255, 255));
    // Ends the context with the bitmap still selected and a fill just made; the fill must not be
    // lost with it.
    dc.DeleteDC();
    EXPECT_EQ(art(*other.image()), rows({"...#########", "############"}));
}

// Runs text, curves, dashes and stretched copies, once on a bitmap of one bit per pixel and once
// on one of 32, and compares the art. Both runs leave direct pixels switched on, so here the depth
// of the bitmap is what differs, not the way of drawing.
TEST(DirectPixels, PainterDrawingOnAOneBitBitmapEqualsTheSameInBlackAndWhiteOnAColourBitmap) {
    // Monochrome bitmaps hold one bit per pixel; what the painter draws on them in black and
    // white is what it draws on a 32-bit bitmap.
    const std::vector<DirectCase> cases = {
        {"text",
         [](CDC& dc) {
             CFont font;
             font.CreatePointFont(90, "DejaVu Sans");
             dc.SelectObject(&font);
             dc.SetTextColor(0);
             dc.SetBkColor(RGB(255, 255, 255));
             // Starts above the bitmap, so the top of the text is cut off. It is drawn with an
             // opaque background, the W below without one.
             dc.TextOut(1, -2, "Zg8");
             dc.SetBkMode(TRANSPARENT);
             dc.TextOut(20, 0, "W");
         }},
        {"ellipse with a hatch brush and a wide pen",
         [](CDC& dc) {
             CBrush hatch;
             hatch.CreateHatchBrush(HS_DIAGCROSS, 0);
             CPen wide(PS_SOLID, 3, RGB(255, 255, 255));
             dc.SelectObject(&hatch);
             dc.SelectObject(&wide);
             dc.Ellipse(2, 1, 34, 9);
         }},
        {"dashed lines and a polygon",
         [](CDC& dc) {
             CPen dash(PS_DASH, 1, 0);
             dc.SelectObject(&dash);
             line(dc, 0, 1, 36, 1);
             CBrush white(RGB(255, 255, 255));
             dc.SelectObject(&white);
             CPoint pts[] = {{3, 8}, {18, 2}, {33, 8}};
             dc.Polygon(pts, 3);
         }},
        {"stretched copy and masks from a one-bit bitmap",
         [](CDC& dc) {
             CDC src;
             src.CreateCompatibleDC(&dc);
             CBitmap bars;
             bars.CreateBitmap(8, 3, 1, 1);
             src.SelectObject(&bars);
             fill(src, 0, 0, 8, 3, RGB(255, 255, 255));
             fill(src, 1, 0, 3, 3, 0);
             fill(src, 5, 1, 6, 3, 0);
             // With black text and a white background the one-bit source keeps its black and white
             // on the 32-bit target, so that the two depths can be compared at all.
             dc.SetTextColor(0);
             dc.SetBkColor(RGB(255, 255, 255));
             // Stretches 8 by 3 to 20 by 9: three rows for each source row, but two and a half
             // columns for each source column, so the rounding across has to be the same at both
             // depths.
             dc.StretchBlt(0, 0, 20, 9, &src, 0, 0, 8, 3, SRCCOPY);
             dc.BitBlt(22, 1, 8, 3, &src, 0, 0, SRCAND);
             dc.BitBlt(22, 5, 8, 3, &src, 0, 0, SRCPAINT);
             CBrush pattern;
             // Made from a bitmap that is still selected into src and was just drawn on; the brush
             // needs the finished bars.
             pattern.CreatePatternBrush(&bars);
             dc.FillRect(CRect(30, 0, 37, 9), &pattern);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string on_bits, on_rgb;
        for (int bits : {1, 32}) {
            CDC screen, dc;
            screen.CreateDC("DISPLAY");
            dc.CreateCompatibleDC(&screen);
            CBitmap bmp;
            // Neither bitmap is cleared. The speckle writes only white, so the comparison counts
            // on new bitmaps of both depths starting with the same pixels.
            bmp.CreateBitmap(kW, kH, 1, bits);
            dc.SelectObject(&bmp);
            speckle(dc);
            c.steps(dc);
            (bits == 1 ? on_bits : on_rgb) = art(*bmp.image());
        }
        EXPECT_EQ(on_bits, on_rgb);
        // No '?' means that the 32-bit bitmap holds nothing but black and white. Smoothed edges
        // would put greys there, which one bit could not hold.
        EXPECT_EQ(on_rgb.find('?'), std::string::npos);
    }
}

namespace {

// Every 32-bit pixel of an image as hex, alpha included.
std::string raw_pixels(const QImage& img) {
    // Rows are read as QRgb, so the image must have 32 bits per pixel. Unlike the art, this form
    // keeps every colour and the alpha apart, so it suits tests where a wrong alpha or a small
    // difference in colour matters.
    std::string out;
    // Eight digits, a space and the closing zero take ten characters, so twelve are enough for any
    // 32-bit value.
    char cell[12];
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            std::snprintf(cell, sizeof cell, "%08x ", line[x]);
            out += cell;
        }
        out += '\n';
    }
    return out;
}

// The target rectangle of a blit and the source point (xs, ys) it starts from, in the logical
// coordinates of the two contexts. The flags make mask_blit set a clip with a hole or move the
// origins of both contexts.
struct MaskBlitCase {
    const char* name;
    int x, y, w, h, xs, ys;
    bool clip, shifted;
};

// A blit of `rop` from a monochrome or a colour bitmap onto a 32-bit target: an attached image,
// or a memory bitmap just made (its pixels not yet opaque) with a start drawn over part of it.
std::string mask_blit(bool painter, DWORD rop, bool from_mono, bool attached, const MaskBlitCase& c,
                      QImage::Format format = QImage::Format_RGB32) {
    PainterOnly mode(painter);
    CDC screen, src;
    screen.CreateDC("DISPLAY");
    src.CreateCompatibleDC(&screen);
    CBitmap source;
    if (from_mono) source.CreateBitmap(21, 7, 1, 1);
    else source.CreateCompatibleBitmap(&screen, 21, 7);
    src.SelectObject(&source);
    // Ground, bars and a band across them. The bars are two wide from x 1 to 20 on rows 1 to 5,
    // and the band cuts through them at x 4 to 16 in rows 3 and 4, so rows of the source differ
    // and a row copied from the wrong place shows up.
    fill(src, 0, 0, 21, 7, from_mono ? RGB(255, 255, 255) : RGB(30, 200, 90));
    for (int x = 1; x < 20; x += 3) fill(src, x, 1, x + 2, 6, from_mono ? 0 : RGB(255, 255, 254));
    fill(src, 4, 3, 17, 5, from_mono ? RGB(255, 255, 255) : RGB(12, 0, 250));
    QImage img(kW, kH, format);
    // Only the attached target uses this image; it needs a known start because a new QImage has
    // undefined pixels.
    img.fill(qRgb(200, 100, 50));
    CBitmap out;
    CDC dc;
    if (attached) {
        dc.AttachImage(&img);
    } else {
        dc.CreateCompatibleDC(&screen);
        out.CreateCompatibleBitmap(&screen, kW, kH);
        dc.SelectObject(&out);
    }
    // Covers rows 0 to 4 only. In rows 5 to 8 the pixels between the speckles keep what the target
    // started with, so the blit also meets pixels that no drawing has touched.
    fill(dc, 0, 0, kW, 5, RGB(255, 0, 0));
    speckle(dc);
    // Used when the source is monochrome: its black bits take the text colour and its white bits
    // the background colour. The three channels of each colour differ, so swapped channels would
    // be seen.
    dc.SetTextColor(RGB(0, 128, 255));
    dc.SetBkColor(RGB(250, 240, 10));
    if (c.shifted) {
        // The target moves by 3 across and 1 up, the source by 2 to the left and 1 up. Source
        // point (0, 0) is then pixel (-2, -1), outside the bitmap, so shifting also tests the
        // source's edge.
        dc.SetViewportOrg(3, -1);
        src.SetWindowOrg(2, 1);
    }
    if (c.clip) {
        // Set after the origins, so in a case with both flags the clip is moved along with the
        // target.
        dc.IntersectClipRect(2, 1, 33, 8);
        dc.ExcludeClipRect(10, 3, 20, 5);
    }
    dc.BitBlt(c.x, c.y, c.w, c.h, &src, c.xs, c.ys, rop);
    // The context has to let go of its target first; only then is the image read.
    dc.DeleteDC();
    return raw_pixels(attached ? img : *out.image());
}

// Runs `test` once with each vector width the processor has (`first`: the widest), and leaves the
// widest chosen again.
void each_vector_width(const std::function<void(int used, bool first)>& test) {
    // A destructor puts the width back, so later tests get the widest again even if the test
    // function leaves by an exception. The setting is static in CDC and outlasts the contexts.
    struct Restore {
        ~Restore() { CDC::SetVectorBits(512); }
    } restore;
    std::vector<int> widths_in_use;
    for (int bits : {512, 256, 0}) {
        // Returns the width really in use, which can be less than the one asked for. If 512 is
        // answered with 256, the later request for 256 gives the same width again and is skipped,
        // so no width is tested twice.
        const int used = CDC::SetVectorBits(bits);
        if (std::find(widths_in_use.begin(), widths_in_use.end(), used) != widths_in_use.end()) continue;
        widths_in_use.push_back(used);
        // True on the first width only, for tests with a part that need not be repeated for each
        // width.
        test(used, widths_in_use.size() == 1);
    }
}

} // namespace

// Compares eight raster operations with two kinds of source, two kinds of target and eight
// placements: 256 pairs of pictures, and then 48 more on an image with premultiplied alpha. The
// comparison is on raw pixels, so the alpha has to agree as well as the colours.
TEST(DirectPixels, BlitsOfEveryRasterOperationOntoColourTargetsEqualThePainters) {
    // Each placement is target x, y, width, height, then source x and y. In the third one 30
    // columns are read from source column -3 on, so columns -3 to -1 and 21 to 26 have no source
    // pixel; the direct way must treat them as the painter does.
    const MaskBlitCase cases[] = {
        {"inside", 3, 1, 21, 7, 0, 0, false, false},
        {"part of the source", 10, 2, 9, 4, 5, 1, false, false},
        {"past the source's edges", 1, 0, 30, 9, -3, -1, false, false},
        {"past the target's edges", -4, -2, 21, 7, 0, 0, false, false},
        {"over the right and bottom edges", 30, 5, 21, 7, 0, 0, false, false},
        {"clipped to two rectangles", 0, 0, 37, 9, -8, 0, true, false},
        {"shifted origins", 4, 2, 21, 7, 0, 0, false, true},
        {"shifted and clipped", 0, 0, 25, 9, -2, -1, true, true},
    };
    for (DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, SRCERASE, NOTSRCCOPY, NOTSRCERASE, MERGEPAINT})
        for (bool from_mono : {true, false})
            for (bool attached : {true, false})
                for (const auto& c : cases) {
                    SCOPED_TRACE(testing::Message() << "rop " << std::hex << rop << std::dec << " mono " << from_mono
                                                    << " attached " << attached << " " << c.name);
                    EXPECT_EQ(mask_blit(true, rop, from_mono, attached, c),
                              mask_blit(false, rop, from_mono, attached, c));
                }
    // An attached image with premultiplied alpha.
    for (DWORD rop : {SRCAND, SRCPAINT, SRCINVERT})
        for (bool from_mono : {true, false})
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << "premultiplied rop " << std::hex << rop << std::dec << " mono "
                                                << from_mono << " " << c.name);
                const auto f = QImage::Format_ARGB32_Premultiplied;
                // The raster operation works on the colours, yet this format also stores an alpha
                // that counts; the raw pixels show if the direct way leaves another one behind.
                EXPECT_EQ(mask_blit(true, rop, from_mono, true, c, f), mask_blit(false, rop, from_mono, true, c, f));
            }
}

// When pen and brush have one colour, outline and inside can be filled as a single figure. The
// test checks that such a figure has the same extent as a rectangle whose outline and inside are
// drawn in two colours, and does so for both ways of drawing.
TEST(DirectPixels, RectanglesWithAPenOfTheBrushColourAreTheFigureOfTwoColoursInOne) {
    // Drawn once with a pen and brush of one colour and once with a brush of another colour: the
    // second, with that colour turned into the first, is the first.
    struct PenCase {
        const char* name;
        int style, width;
        bool clip;
    };
    const PenCase pens[] = {
        {"one pixel", PS_SOLID, 1, false},
        {"width 0", PS_SOLID, 0, false},
        {"width 3", PS_SOLID, 3, false},
        {"width 4", PS_SOLID, 4, false},
        {"inside frame", PS_INSIDEFRAME, 3, false},
        {"wide dashes", PS_DASH, 3, false},
        {"clipped", PS_SOLID, 2, true},
        {"wider than the box", PS_SOLID, 9, false},
    };
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
    for (bool painter : {false, true})
        for (const auto& c : pens) {
            SCOPED_TRACE(testing::Message() << c.name << (painter ? " through the painter" : ""));
            // Only the brush colour changes between the two calls; the pen is red in both. With a
            // red brush the figure can be drawn in one go, with a green one it cannot.
            auto draw = [&](COLORREF brush_colour) {
                return on_colour(
                    [&](CDC& dc) {
                        if (c.clip) dc.ExcludeClipRect(10, 3, 20, 5);
                        CPen pen(c.style, c.width, red);
                        CBrush brush(brush_colour);
                        dc.SelectObject(&pen);
                        dc.SelectObject(&brush);
                        dc.Rectangle(3, 1, 30, 8);
                        dc.Rectangle(32, 2, 35, 5);
                    },
                    painter);
            };
            std::string two = draw(green);
            const std::string one = draw(red);
            // Guards against a hollow success: two pictures in which nothing was drawn would be
            // equal too.
            EXPECT_NE(one.find('r'), std::string::npos);
            // The art marks red 'r' and shows green as '?': green becomes red.
            for (char& ch : two)
                if (ch == '?') ch = 'r';
            EXPECT_EQ(one, two);
        }
}

// Copies a colour bitmap of 23 by 5 into a one-bit bitmap so that the key colour becomes white and
// the rest black. Each offset is drawn directly and by the painter, over a speckle that must
// survive outside the copied rectangle.
TEST(DirectPixels, ColourCopiedIntoMonochromeAtAnyOffsetEqualsThePainters) {
    // The mask of a key colour, at offsets that start and end the rows inside bytes, with parts of
    // the source outside it.
    auto mask = [](bool painter, int x, int y, int w, int xs) {
        PainterOnly mode(painter);
        CDC screen, colour_dc, mono_dc;
        screen.CreateDC("DISPLAY");
        colour_dc.CreateCompatibleDC(&screen);
        mono_dc.CreateCompatibleDC(&screen);
        CBitmap colour, mono;
        colour.CreateCompatibleBitmap(&screen, 23, 5);
        mono.CreateBitmap(kW, kH, 1, 1);
        colour_dc.SelectObject(&colour);
        mono_dc.SelectObject(&mono);
        speckle(mono_dc);
        fill(colour_dc, 0, 0, 23, 5, RGB(9, 9, 9));
        // The widths go 2, 3, 4 and round again, from x 0, 4, 8 and so on. The bar at x 8 ends at
        // 11 and touches the next one at 12, and the last would end at 23, one column past the
        // bitmap, so runs of the key colour have several lengths.
        for (int i = 0; i < 23; i += 4) fill(colour_dc, i, 1, i + 2 + i % 3, 4, RGB(250, 0, 250));
        // The source's background colour is the key: pixels equal to it become white in the copy,
        // the grey ones black.
        colour_dc.SetBkColor(RGB(250, 0, 250));
        mono_dc.BitBlt(x, y, w, 5, &colour_dc, xs, 0, SRCCOPY);
        return art(*mono.image());
    };
    // Target x, target y, width, source x. The last one fills x 9 to 14, inside byte 1, so both
    // ends of the row need masking within the same byte; {13, 4, 30, 5} runs past the right edges
    // of the target and of the source.
    const int offsets[][4] = {{0, 0, 23, 0},   {5, 2, 23, 0},  {3, 1, 20, 7},
                              {-3, 0, 30, -2}, {13, 4, 30, 5}, {9, 0, 6, 1}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(testing::Message() << o[0] << "," << o[1] << " w " << o[2] << " from " << o[3]);
        EXPECT_EQ(mask(true, o[0], o[1], o[2], o[3]), mask(false, o[0], o[1], o[2], o[3]));
    }
}

// Gives each box to Polygon with four points and with five, the fifth repeating the first, and
// expects the same pixels under several pens, brushes, clips and modes. Both drawings are made
// directly here, so it is two forms of one polygon that are compared. The painter comes in at the
// end, where Polygons is set against single calls.
TEST(DirectPixels, UprightBoxPolygonsWithAPenOfTheBrushColourEqualTheOutlineAndFill) {
    // Four corners of an upright box are filled at once; the same box with its first corner
    // repeated at the end is filled and outlined as any polygon.
    struct Box {
        const char* name;
        std::vector<CPoint> corners;
    };
    // Polygon corners are pixels of the outline, so {3, 1} to {12, 6} covers x 3 to 12 inclusive,
    // unlike the edges of a rectangle. That is why corners that coincide still make a line or a
    // point. The last one has a slanting side and must not be taken for a box.
    const Box boxes[] = {
        {"across", {{3, 1}, {12, 1}, {12, 6}, {3, 6}}},
        {"down", {{20, 2}, {20, 7}, {14, 7}, {14, 2}}},
        {"two pixels", {{30, 3}, {31, 3}, {31, 4}, {30, 4}}},
        {"one pixel wide", {{33, 0}, {33, 8}, {33, 8}, {33, 0}}},
        {"one pixel high", {{24, 5}, {24, 5}, {29, 5}, {29, 5}}},
        {"one point", {{35, 7}, {35, 7}, {35, 7}, {35, 7}}},
        {"over the edges", {{-4, -2}, {40, -2}, {40, 3}, {-4, 3}}},
        {"not a box", {{5, 1}, {15, 2}, {15, 7}, {5, 7}}},
    };
    const struct {
        const char* name;
        std::function<void(CDC&)> set;
    } states[] = {
        {"black", [](CDC& dc) { dc.SelectStockObject(BLACK_BRUSH); }},
        {"white pen and brush",
         [](CDC& dc) {
             dc.SelectStockObject(WHITE_BRUSH);
             dc.SelectStockObject(WHITE_PEN);
         }},
        {"clipped and shifted",
         [](CDC& dc) {
             dc.SelectStockObject(BLACK_BRUSH);
             // Set before the origin moves, so the hole stays at x 8 to 16, y 2 to 3 of the target
             // while only the boxes are shifted.
             dc.ExcludeClipRect(8, 2, 17, 4);
             dc.SetViewportOrg(2, 1);
         }},
        {"a pen of another colour", [](CDC& dc) { dc.SelectStockObject(WHITE_BRUSH); }},
        {"a wide pen",
         [](CDC& dc) {
             dc.SelectStockObject(BLACK_BRUSH);
             // Static because it stays selected after this function returns: the polygon is drawn
             // later, and a local pen would be gone by then.
             static CPen wide(PS_SOLID, 3, 0);
             dc.SelectObject(&wide);
         }},
        {"exclusive or",
         [](CDC& dc) {
             dc.SelectStockObject(BLACK_BRUSH);
             // Exclusive or with black changes no pixel, so the speckle must come through
             // untouched. A box filled as a plain copy in this mode would show at once.
             dc.SetROP2(R2_XORPEN);
         }},
    };
    for (const auto& state : states)
        for (const Box& box : boxes) {
            SCOPED_TRACE(testing::Message() << state.name << ", " << box.name);
            auto draw = [&](bool repeat_first) {
                // repeat_first is captured by value because draw returns before the steps run; a
                // reference to its parameter would dangle. The state and the box outlive the call,
                // so they can be captured by reference.
                return [&, repeat_first](CDC& dc) {
                    state.set(dc);
                    std::vector<CPoint> pts = box.corners;
                    if (repeat_first) pts.push_back(pts.front());
                    dc.Polygon(pts.data(), int(pts.size()));
                    // Leaves a stock pen selected when the context goes, in place of the pen the
                    // state chose.
                    dc.SelectStockObject(BLACK_PEN);
                };
            };
            EXPECT_EQ(on_mono(draw(false), false), on_mono(draw(true), false));
            EXPECT_EQ(on_colour(draw(false), false), on_colour(draw(true), false));
        }
    // All the boxes in one call equal the same drawn one by one.
    std::vector<CPoint> all;
    // Four corners for each box with nothing between them: Polygons is told four points to a
    // polygon and finds the number of polygons as the size divided by four.
    for (const Box& box : boxes) all.insert(all.end(), box.corners.begin(), box.corners.end());
    for (const auto& state : states) {
        SCOPED_TRACE(testing::Message() << state.name << ", all at once");
        const Steps at_once = [&](CDC& dc) {
            state.set(dc);
            dc.Polygons(all.data(), 4, int(all.size() / 4));
            dc.SelectStockObject(BLACK_PEN);
        };
        const Steps one_by_one = [&](CDC& dc) {
            state.set(dc);
            for (std::size_t k = 0; k < all.size(); k += 4) dc.Polygon(&all[k], 4);
            dc.SelectStockObject(BLACK_PEN);
        };
        // Only here is the painter the measure: the boxes drawn directly in one call against the
        // painter's, one by one. Where boxes overlap, the result has to be that of drawing them in
        // order.
        EXPECT_EQ(on_mono(at_once, false), on_mono(one_by_one, true));
        EXPECT_EQ(on_colour(at_once, false), on_colour(one_by_one, true));
    }
}

// FillRects may join rectangles and store them together, but the picture has to be that of filling
// them in order. Each set of rectangles is filled at once, directly and through the painter, and
// both are compared with the painter filling them one at a time.
TEST(DirectPixels, RectanglesFilledAtOnceEqualTheSameFilledOneByOne) {
    // Bars of one height gathered into a row mask, single rows, overlaps, rectangles turned round,
    // outside or empty; and the states that leave them to FillRect one by one.
    const std::vector<CRect> bars = {{1, 1, 3, 8},   {5, 1, 6, 8},   {6, 1, 10, 8}, {8, 1, 9, 8},
                                     {12, 1, 20, 8}, {30, 1, 40, 8}, {-4, 1, 0, 8}};
    // {14, 6, 3, 4} is turned round both ways and means x 3 to 13, y 4 to 5; {24, 9, 30, 4} is
    // turned round in its rows only. {22, 3, 22, 8} has no width, and {33, -2, 36, 2} starts above
    // the image.
    const std::vector<CRect> mixed = {{1, 0, 3, 1},   {4, 0, 9, 1},   {2, 2, 7, 5},   {9, 2, 20, 5},  {14, 6, 3, 4},
                                      {22, 3, 22, 8}, {24, 9, 30, 4}, {26, 5, 36, 7}, {40, 1, 45, 8}, {33, -2, 36, 2}};
    const std::vector<CRect> sparse = {{1, 1, 2, 8}, {20, 1, 21, 8}, {35, 1, 36, 8}, {20, 1, 22, 8}};
    // Bars of four heights in turn (a 4-state symbol), and of more heights than are gathered.
    std::vector<CRect> four_state, many_heights;
    for (int x = 0; x < 36; x += 2) {
        // Goes 0, 3, 2, 1 and round again as x grows by 2. Bit 0 moves the top from 0 to 3 and bit
        // 1 the bottom from 6 to 9, which gives the row ranges 0-6, 3-9, 0-9 and 3-6.
        const int kind = (x * 7 / 2) % 4;
        four_state.emplace_back(x, kind & 1 ? 3 : 0, x + 1, kind & 2 ? 9 : 6);
        // The remainders by 5 and by 3 run through all fifteen pairs of top and bottom, so
        // neighbouring bars hardly ever share their rows.
        many_heights.emplace_back(x, x % 5, x + 2, 9 - x % 3);
    }
    const auto one_row_unlike = [](CDC& dc) {
        fill(dc, 0, 0, kW, kH, RGB(255, 255, 255));
        fill(dc, 2, 4, 31, 5, 0);
    };
    // The rectangles are held by reference, so the vectors above must outlive the table. An empty
    // set means that the context is left as it is.
    const struct {
        const char* name;
        const std::vector<CRect>& rects;
        COLORREF colour;
        std::function<void(CDC&)> set;
    } cases[] = {
        {"bars", bars, 0, nullptr},
        {"white bars", bars, RGB(255, 255, 255), nullptr},
        {"red bars", bars, RGB(255, 0, 0), nullptr},
        {"mixed rows", mixed, 0, nullptr},
        {"bars far apart", sparse, RGB(255, 0, 0), nullptr},
        {"four heights", four_state, 0, nullptr},
        {"many heights", many_heights, RGB(255, 0, 0), nullptr},
        {"shifted", mixed, 0,
         [](CDC& dc) {
             dc.SetViewportOrg(3, -1);
             dc.SetWindowOrg(-2, 1);
         }},
        {"one clip rectangle", bars, 0, [](CDC& dc) { dc.IntersectClipRect(4, 2, 33, 6); }},
        {"two clip rectangles", mixed, 0, [](CDC& dc) { dc.ExcludeClipRect(5, 0, 8, 9); }},
        {"scaled", mixed, 0,
         [](CDC& dc) {
             // The extents count only in a mapping mode that scales, so the mode comes first. Here
             // x is stretched by 3/2 and y stays the same, which puts edges such as x 3 between
             // two pixels and makes the rounding matter.
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(2, 2);
             dc.SetViewportExt(3, 2);
         }},
        {"bars still gathered before", bars, 0, [](CDC& dc) { fill(dc, 0, 2, 37, 3, RGB(255, 255, 255)); }},
        // Rows of the same pixels: filled once and copied.
        {"bars on a plain ground", bars, 0, [](CDC& dc) { fill(dc, 0, 0, 37, 9, RGB(255, 255, 255)); }},
        {"red bars on a plain ground", mixed, RGB(255, 0, 0),
         [](CDC& dc) { fill(dc, 0, 0, 37, 9, RGB(255, 255, 255)); }},
        {"sparse bars on rows alike but one pixel", sparse, 0,
         [](CDC& dc) {
             fill(dc, 0, 0, 37, 9, RGB(255, 255, 255));
             // One black pixel in row 5, in none of the bars but close to the one at x 20: the row
             // may not be replaced by a copy of another row, or the pixel would vanish or be
             // repeated.
             dc.SetPixel(19, 5, 0);
         }},
        // Rows alike under the bars but for one, filled apart from the copies of the first.
        {"one row unlike the others", bars, RGB(255, 0, 0), one_row_unlike},
        {"one row unlike, bars far apart", sparse, RGB(255, 0, 0), one_row_unlike},
    };
    for (const auto& c : cases)
        for (bool painter : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (painter ? ", painter" : ""));
            const Steps at_once = [&](CDC& dc) {
                // Calling an empty std::function would throw, so the cases without a set-up are
                // skipped.
                if (c.set) c.set(dc);
                CBrush brush(c.colour);
                // Must succeed in every state, also through the painter: where the rectangles
                // cannot be joined, they still have to be filled.
                EXPECT_TRUE(dc.FillRects(c.rects.data(), int(c.rects.size()), &brush));
            };
            const Steps one_by_one = [&](CDC& dc) {
                if (c.set) c.set(dc);
                for (const CRect& r : c.rects) fill(dc, r.left, r.top, r.right, r.bottom, c.colour);
            };
            EXPECT_EQ(on_mono(at_once, painter), on_mono(one_by_one, true));
            EXPECT_EQ(on_colour(at_once, painter), on_colour(one_by_one, true));
        }
}

// PolygonsAt draws one figure, given as polygons of four points, at a list of places. Its pixels
// must be those of the painter drawing each polygon moved to each place. In states it does not
// handle it has to return false without having drawn.
TEST(DirectPixels, OneFigureAtManyPlacesEqualsItsPolygonsMovedOneByOne) {
    // Boxes across and down, overlapping, a single point and a line; a figure wider than the
    // bitmap; places inside, across every edge (the word of bits moved back at the row's end),
    // outside and on top of each other.
    const std::vector<CPoint> figure = {{0, 1}, {4, 1}, {4, 3}, {0, 3}, {1, 0}, {1, 4}, {3, 4}, {3, 0},
                                        {2, 2}, {2, 2}, {2, 2}, {2, 2}, {6, 0}, {6, 4}, {6, 4}, {6, 0}};
    const std::vector<CPoint> wide = {{0, 0}, {44, 0}, {44, 1}, {0, 1}, {3, 3}, {5, 3}, {5, 5}, {3, 5}};
    // At {33, 3} the figure would reach x 39 and is cut at the right edge; at {5, -9} it ends at y
    // -5, wholly above the image. {9, 2} comes twice, and drawing it again must change nothing.
    const std::vector<CPoint> places = {{1, 1},  {9, 2},   {12, 2}, {28, 4}, {31, 0}, {33, 3},
                                        {-3, 5}, {17, -2}, {20, 7}, {50, 2}, {5, -9}, {9, 2}};
    const struct {
        const char* name;
        const std::vector<CPoint>& figure;
        std::function<void(CDC&)> set;
        // Whether PolygonsAt is expected to draw in this state; the test checks its return value
        // against it.
        bool stored;
    } cases[] = {
        {"black", figure, [](CDC& dc) { dc.SelectStockObject(BLACK_BRUSH); }, true},
        {"white pen and brush", figure,
         [](CDC& dc) {
             dc.SelectStockObject(WHITE_BRUSH);
             dc.SelectStockObject(WHITE_PEN);
         },
         true},
        {"shifted and clipped to one rectangle", figure,
         [](CDC& dc) {
             dc.SelectStockObject(BLACK_BRUSH);
             dc.SetViewportOrg(2, -1);
             dc.IntersectClipRect(3, 1, 30, 8);
         },
         true},
        {"wider than the bitmap", wide, [](CDC& dc) { dc.SelectStockObject(BLACK_BRUSH); }, true},
        {"a pen of another colour", figure, [](CDC& dc) { dc.SelectStockObject(WHITE_BRUSH); }, false},
        {"two clip rectangles", figure,
         [](CDC& dc) {
             dc.SelectStockObject(BLACK_BRUSH);
             dc.ExcludeClipRect(8, 2, 17, 4);
         },
         false},
        {"scaled", figure,
         [](CDC& dc) {
             dc.SelectStockObject(BLACK_BRUSH);
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetWindowExt(2, 2);
             dc.SetViewportExt(3, 2);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int polygons = int(c.figure.size() / 4);
        const Steps at_once = [&](CDC& dc) {
            c.set(dc);
            EXPECT_EQ(dc.PolygonsAt(c.figure.data(), 4, polygons, places.data(), int(places.size())), c.stored);
            dc.SelectStockObject(BLACK_PEN);
        };
        const Steps one_by_one = [&](CDC& dc) {
            c.set(dc);
            // When PolygonsAt refuses, the picture to compare with is the bare speckle. That is
            // how the test shows that a refusal leaves no partial drawing.
            if (c.stored)
                for (const CPoint& at : places)
                    for (int k = 0; k < polygons; ++k) {
                        CPoint moved[4];
                        // The polygons lie one after another in the figure, so corner i of polygon
                        // k is at k * 4 + i.
                        for (int i = 0; i < 4; ++i) moved[i] = c.figure[std::size_t(k) * 4 + i] + at;
                        dc.Polygon(moved, 4);
                    }
            dc.SelectStockObject(BLACK_PEN);
        };
        EXPECT_EQ(on_mono(at_once, false), on_mono(one_by_one, true));
        EXPECT_EQ(on_colour(at_once, false), on_colour(one_by_one, true));
    }
}

// Unlike the other tests this one allows differences, but only next to a change of colour along
// the row and only few of them. FillRings is expected to draw with direct pixels on and to refuse
// with them off, where the rings are then drawn as ellipses.
TEST(DirectPixels, RingsStoredStraightAreTheEllipsesThePainterDrawsToTheirEdges) {
    // Rings of pens one to seven wide, small and large, about centres on and across the edges. The
    // bands are the ellipses' own, sampled at pixel centres; the painter's curves are flattened
    // into lines, so a pixel may differ where a band ends on a row, never elsewhere.
    const struct {
        // The centre, the radii and the pen width. A ring of radius r is compared with an ellipse
        // in the box from x - r to x + r, and the pen lies over its edge, so the ring reaches
        // further out than r.
        int x, y;
        std::vector<int> radii;
        int pen;
    } cases[] = {
        {40, 35, {9, 23, 36}, 6}, {40, 35, {4, 10, 18}, 3}, {20, 30, {3, 7, 12}, 2}, {60, 10, {5, 15, 30}, 1},
        {0, 70, {8, 20}, 7},      {41, 36, {1, 2, 26}, 4},  {79, 0, {33}, 5},
    };
    constexpr int kRW = 80, kRH = 72;
    for (const auto& c : cases)
        for (bool mono : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " pen " << c.pen << (mono ? " 1-bit" : " 32-bit"));
            auto draw = [&](bool painter) {
                PainterOnly mode(painter);
                CBitmap bmp;
                QImage img(kRW, kRH, QImage::Format_RGB32);
                std::string out;
                {
                    CDC dc;
                    if (mono) {
                        dc.CreateCompatibleDC(nullptr);
                        bmp.CreateBitmap(kRW, kRH, 1, 1);
                        dc.SelectObject(&bmp);
                    } else {
                        dc.AttachImage(&img);
                    }
                    // Covers the whole target; the new QImage has undefined pixels until then.
                    dc.PatBlt(0, 0, kRW, kRH, WHITENESS);
                    const bool stored =
                        dc.FillRings(c.x, c.y, c.radii.data(), int(c.radii.size()), c.pen, RGB(0, 0, 0));
                    EXPECT_EQ(stored, !painter);
                    if (!stored) {
                        CPen pen(PS_SOLID, c.pen, RGB(0, 0, 0));
                        CPen* old = dc.SelectObject(&pen);
                        dc.SelectStockObject(HOLLOW_BRUSH);
                        for (int r : c.radii) dc.Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
                        // The old pen is selected again before the local one is destroyed at the
                        // end of this block.
                        dc.SelectObject(old);
                    }
                    // The bitmap may be read while it is selected. The image is read after the
                    // context has ended, outside the block.
                    if (mono) out = art(*bmp.image());
                }
                return mono ? out : art(img);
            };
            const std::string ours = draw(false), painters = draw(true);
            ASSERT_EQ(ours.size(), painters.size());
            // The art has one character for each pixel and a line break after each row, so a row
            // takes 81 characters: index 170 is x 8 in row 2.
            const std::size_t line = kRW + 1;
            int differ = 0, dark = 0;
            for (std::size_t i = 0; i < ours.size(); ++i) {
                if (painters[i] == '#') ++dark;
                if (ours[i] == painters[i]) continue;
                ++differ;
                const std::size_t x = i % line;
                // Judged by the painter's picture: the pixel has a neighbour of another colour to
                // its left or right. The bounds keep the test within the row, so a line break is
                // not taken for a neighbour.
                const bool edge =
                    (x > 0 && painters[i - 1] != painters[i]) || (x + 1 < kRW && painters[i + 1] != painters[i]);
                EXPECT_TRUE(edge) << "pixel " << x << "," << i / line;
            }
            // At most a tenth of the painter's dark pixels may differ. Without this limit, rings
            // that are one pixel off all along their edges could pass the check above.
            EXPECT_LE(differ * 10, dark) << ours;
        }
}

// Compares FillRects with one FillRect for each bar on one-bit bitmaps of up to 2100 columns. Both
// drawings are made directly, so this tests the joining of bars over long rows and not the
// agreement with the painter.
TEST(DirectPixels, WideMonochromeBarsFilledAtOnceEqualThemOneByOne) {
    // Rows of 1-bit bars as wide as a symbol: the row mask applied word by word, from a word
    // boundary inside the row to one at or before its end, over rows of several widths.
    for (int width : {33, 70, 150, 161, 2100})
        for (int first : {0, 5, 29}) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", first bar at " << first);
            std::vector<CRect> bars;
            // Bars one to three wide with uneven gaps, so their edges fall on many different bits
            // of a word. All of them have rows 2 to 8 and can share one row mask.
            for (int x = first; x + 2 <= width; x += 3 + x % 4) bars.emplace_back(x, 2, x + 1 + x % 3, 9);
            auto draw = [&](bool at_once) {
                CDC dc;
                dc.CreateCompatibleDC(nullptr);
                CBitmap bmp;
                bmp.CreateBitmap(width, 12, 1, 1);
                dc.SelectObject(&bmp);
                dc.PatBlt(0, 0, width, 12, WHITENESS);
                // Gives row 5 black pixels that the others lack, so its result cannot be taken
                // over from another row, and pixels between the bars have to be kept.
                for (int x = 0; x < width; x += 7) dc.SetPixel(x, 5, RGB(0, 0, 0));
                CBrush brush(RGB(0, 0, 0));
                if (at_once) EXPECT_TRUE(dc.FillRects(bars.data(), int(bars.size()), &brush));
                else
                    for (const CRect& r : bars) dc.FillRect(r, &brush);
                return art(*bmp.image());
            };
            EXPECT_EQ(draw(true), draw(false));
        }
}

// Runs the same list of bars through FillRects directly and through single fills by the painter,
// over many row widths, first columns, colours and states. The start is a two-coloured pattern in
// every pixel, so a pixel wrongly touched or left out shows.
TEST(DirectPixels, BarsOfSeveralHeightsFilledAtOnceEqualThePaintersWithEveryVectorWidth) {
    // Bars gathered into row masks by their rows, a few sets of rows at once, or stored at once
    // when short, and filled by blocks of pixels: rows of widths around and between the vector
    // widths, bars from several first columns, across blocks, wider than a word and past the right
    // edge, of two heights in turn and of more heights than are gathered at once, short and tall;
    // in black, white and red, shifted and clipped; on 1-bit bitmaps and 32-bit images with every
    // vector width the processor has.
    each_vector_width([&](int used, bool mono_too) {
        for (int tall : {1, 12})
            for (int width : {5, 8, 15, 16, 17, 37, 64, 181})
                for (int first : {0, 3, 13})
                    for (COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)})
                        for (int state = 0; state < 3; ++state) {
                            // The tall run is kept to one width and one first column, which saves
                            // time; the short run goes through all of them.
                            if (tall > 1 && (width != 181 || first != 13)) continue; // tall: one row width does
                            SCOPED_TRACE(testing::Message()
                                         << used << " bits, rows x" << tall << ", width " << width << ", first "
                                         << first << ", colour " << colour << ", state " << state);
                            const int height = 12 * tall;
                            std::vector<CRect> bars;
                            for (int x = first; x < width; x += 2 + x % 5) {
                                const int kind = x % 7 == 0 ? 2 + x % 4 : x % 2; // two heights, now and then others
                                // Kinds 0 and 1 cover rows 0 to 6 and 1 to 7. Every x divisible by
                                // 7 gives a kind from 2 to 5 instead, such as 2 with rows 2 to 8,
                                // so the usual turn of two heights is broken now and then. For
                                // tall bars all of this is multiplied by 12.
                                bars.emplace_back(x, kind * tall, x + 1 + x % 3, (7 + kind % 3) * tall);
                            }
                            bars.emplace_back(width - 1, 7 * tall, width + 4, tall); // turned round, past the edge
                            bars.emplace_back(first + 1, 9 * tall, first + 90, 9 * tall + 1); // one row, wide
                            bars.emplace_back(first, 10 * tall, first + 70, height);          // wider than a word
                            bars.emplace_back(first + 75, 10 * tall, first + 76, height);     // and another of its rows
                            auto draw = [&](bool at_once, bool mono) {
                                // Bars filled at once go directly, bars filled one by one through
                                // the painter, so a single flag chooses both the call and the way.
                                PainterOnly mode(!at_once);
                                QImage img(width, height, QImage::Format_RGB32);
                                CBitmap bmp;
                                std::string out;
                                {
                                    CDC dc;
                                    if (mono) {
                                        dc.CreateCompatibleDC(nullptr);
                                        bmp.CreateBitmap(width, height, 1, 1);
                                        dc.SelectObject(&bmp);
                                    } else {
                                        dc.AttachImage(&img);
                                    }
                                    for (int y = 0; y < height; ++y)
                                        for (int x = 0; x < width; ++x)
                                            dc.SetPixel(x, y,
                                                        (x * 7 + y * 3) % 5 < 2 ? RGB(0, 255, 0) : RGB(0, 0, 255));
                                    if (state == 1) dc.SetViewportOrg(2, 1);
                                    // The clip cuts bars in their height as well as their width.
                                    // At width 5 it leaves only x 1 and 2, so narrow rows have
                                    // next to nothing to store.
                                    if (state == 2) dc.IntersectClipRect(1, 2 * tall, width - 2, 6 * tall);
                                    // One bit holds no red, so on the monochrome bitmap the red
                                    // run is drawn in black.
                                    CBrush brush(mono && colour == RGB(255, 0, 0) ? RGB(0, 0, 0) : colour);
                                    if (at_once) EXPECT_TRUE(dc.FillRects(bars.data(), int(bars.size()), &brush));
                                    else
                                        for (const CRect& r : bars) dc.FillRect(r, &brush);
                                    if (mono) out = art(*bmp.image());
                                }
                                return mono ? out : raw_pixels(img);
                            };
                            EXPECT_EQ(draw(true, false), draw(false, false));
                            // The one-bit bitmaps are compared in the first run only, with the
                            // widest vectors; the later runs repeat the 32-bit images alone.
                            if (mono_too) {
                                EXPECT_EQ(draw(true, true), draw(false, true));
                            }
                        }
    });
}

// Both drawings go through FillRects, directly and by the painter. The raw pixels are compared, so
// a store of fixed size that writes past a narrow bar, or leaves another alpha, is found.
TEST(DirectPixels, SparseBarsOfEveryNarrowWidthEqualThePainters) {
    // Bars of heights in turn, few to a block of pixels (a 4-state symbol), are stored each on its
    // own, a narrow row in one or two stores of fixed size: every width from one pixel to past two
    // stores, from every alignment, at the right edge, turned round, shifted and clipped.
    for (int width = 1; width <= 11; ++width)
        for (int state = 0; state < 3; ++state) {
            SCOPED_TRACE(testing::Message() << "bars " << width << " wide, state " << state);
            std::vector<CRect> bars;
            // The step is the width plus 7, 8 or 9, so the bars start at changing alignments. In
            // every four bars the rows are 5-16, 0-16, 5-9 and 5-16, so neighbours mostly cannot
            // be joined by their rows.
            for (int x = 0, k = 0; x < 150; x += width + 7 + k % 3, ++k)
                bars.emplace_back(x, k % 4 == 1 ? 0 : 5, x + width, k % 4 == 2 ? 9 : 16);
            // Covers the columns from 158 - width to 157 on an image of 155. Up to width 3 nothing
            // of it is visible; at width 4 only column 154 is, where a store of fixed size would
            // run past the end of the row.
            bars.emplace_back(158, 16, 158 - width, 2); // turned round, past the right edge
            auto draw = [&](bool painter) {
                PainterOnly mode(painter);
                QImage img(155, 18, QImage::Format_RGB32);
                img.fill(0xFF00FF00u);
                {
                    CDC dc;
                    dc.AttachImage(&img);
                    if (state == 1) dc.SetViewportOrg(3, -2);
                    if (state == 2) dc.IntersectClipRect(2, 3, 140, 12);
                    CBrush brush(RGB(255, 0, 0));
                    EXPECT_TRUE(dc.FillRects(bars.data(), int(bars.size()), &brush));
                }
                return raw_pixels(img);
            };
            EXPECT_EQ(draw(false), draw(true));
        }
}

// Draws horizontal runs of one row each on a green ground, then one small image filled from corner
// to corner, and compares the raw pixels of both ways. The lengths lie around 8, 16, 32 and 64
// pixels, where a vector loop hands over to its remainder.
TEST(DirectPixels, ColourFillsOfEveryLengthEqualThePaintersWithEveryVectorWidth) {
    // Runs of 32-bit pixels from every alignment, shorter and longer than a vector and a cache
    // line, and whole images in one run, with every vector width the processor has.
    each_vector_width([&](int used, bool) {
        for (COLORREF colour : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0)}) {
            SCOPED_TRACE(testing::Message() << used << " bits, colour " << colour);
            auto draw = [&](bool painter) {
                PainterOnly mode(painter);
                QImage img(150, 36, QImage::Format_RGB32);
                img.fill(0xFF00FF00u);
                {
                    CDC dc;
                    dc.AttachImage(&img);
                    CBrush brush(colour);
                    int y = 0;
                    for (int x : {0, 1, 5, 13, 16})
                        for (int len : {1, 7, 8, 15, 16, 17, 31, 33, 64, 65, 100, 137}) {
                            // Drops only the run of 137 from x 16, which would end at 153; the one
                            // from x 13 ends exactly at the right edge.
                            if (x + len > 150) continue;
                            // There are more runs than the 36 rows, so y wraps round and the later
                            // runs are drawn over rows that already hold one.
                            dc.FillRect(CRect(x, y % 36, x + len, y % 36 + 1), &brush);
                            ++y;
                        }
                }
                // At 32 bits per pixel the rows have no padding, so a fill of the full width is
                // one unbroken run of 37 * 5 = 185 pixels.
                QImage whole(37, 5, QImage::Format_RGB32);
                {
                    CDC dc;
                    dc.AttachImage(&whole);
                    dc.FillSolidRect(0, 0, 37, 5, colour);
                }
                return raw_pixels(img) + raw_pixels(whole);
            };
            EXPECT_EQ(draw(false), draw(true));
        }
    });
}

// Texts stamped from the pixels the painter drew for them once are the painter's pixels wherever
// the pen stands: every quarter turn and alignment, decorations, a clip, the image's edges, and
// a text drawn again at another place (from the stamp kept).
TEST(DirectPixels, TextsStampedEqualThePaintersAtEveryQuarterTurnAndAlignment) {
    struct TextCase {
        const char* text;
        // The escapement is in tenths of a degree, so 900 is a quarter turn. A negative height is
        // that of the characters, a positive one that of the whole cell.
        int height, weight, escapement;
        bool italic, underline, strike;
        unsigned align;
    };
    const TextCase cases[] = {
        {"Zelmark 0042", -13, FW_NORMAL, 0, false, false, false, TA_LEFT | TA_TOP},
        {"5901234", -11, FW_BOLD, 900, false, false, false, TA_CENTER | TA_BOTTOM},
        {"Wj|gy", -17, FW_NORMAL, 1800, true, false, false, TA_RIGHT | TA_BASELINE},
        {"ABC-39", 15, FW_NORMAL, 2700, false, true, true, TA_CENTER | TA_TOP},
        {"\xe6\xa0\x87\xe7\xad\xbe 12", -14, FW_NORMAL, 0, false, true, false, TA_LEFT | TA_BOTTOM},
    };
    // Pens inside, across the edges, off the image and at odd places; a clip on the second image.
    const CPoint pens[] = {{40, 40}, {3, 2}, {77, 61}, {150, 30}, {41, 38}};
    for (const TextCase& c : cases)
        for (bool clipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.text << " at " << c.escapement << (clipped ? " clipped" : ""));
            auto draw = [&](bool painter) {
                PainterOnly mode(painter);
                QImage img(80, 64, QImage::Format_RGB32);
                img.fill(Qt::white);
                CDC dc;
                dc.AttachImage(&img);
                LOGFONT lf;
                lf.lfHeight = c.height;
                // Both angles are set alike, so the letters turn together with their line.
                lf.lfEscapement = lf.lfOrientation = c.escapement;
                lf.lfWeight = c.weight;
                lf.lfItalic = c.italic;
                lf.lfUnderline = c.underline;
                lf.lfStrikeOut = c.strike;
                set_face_name(lf, "DejaVu Sans");
                CFont font;
                font.CreateFontIndirect(&lf);
                dc.SelectObject(&font);
                dc.SetBkMode(TRANSPARENT);
                dc.SetTextAlign(c.align);
                dc.SetTextColor(RGB(200, 0, 0));
                if (clipped) {
                    CRgn clip;
                    clip.CreateRectRgn(10, 12, 60, 50);
                    dc.SelectClipRgn(&clip);
                }
                // The same text five times in one context, so the later ones can come from what
                // the first one left, and each pen position puts it at another place against the
                // edges and the clip.
                for (const CPoint& pen : pens) dc.TextOut(pen.x, pen.y, c.text);
                // Lets go of the image before it is read, as the context is still in scope here.
                dc.DeleteDC();
                return art(img, {{'r', RGB(200, 0, 0)}});
            };
            const std::string stamped = draw(false);
            EXPECT_EQ(stamped, draw(true));
            // Some pixels must have the full text colour; two empty pictures would be equal as
            // well.
            EXPECT_NE(stamped.find('r'), std::string::npos);
        }
}

// A text with a colour glyph (an emoji of Noto Color Emoji) drawn again keeps its colours: no stamp of
// one colour is made of it, on the view's own pixels as in print.
TEST(DirectPixels, ATextWithAColourGlyphKeepsItsColoursWhenDrawnAgain) {
    if (QFontDatabase::families().indexOf(QStringLiteral("Noto Color Emoji")) < 0)
        GTEST_SKIP() << "needs fonts-noto-color-emoji (scripts/setup)";
    QImage img(400, 200, QImage::Format_RGB32);
    // Draws the text on a cleared image with a new context and font and returns how many pixels
    // are clearly coloured. Anything that survives from one call to the next is kept outside the
    // context, which is what the repeated calls are there to test.
    auto coloured = [&] {
        img.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&img);
        LOGFONT lf;
        lf.lfHeight = -120;
        set_face_name(lf, "DejaVu Sans");
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(10, 10, "A \xF0\x9F\x8D\x8E");
        dc.DeleteDC();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                // Counts a pixel if its largest and smallest channel are more than 80 apart. Black
                // letters with grey edges on white have equal channels and add nothing: (128, 128,
                // 128) gives 0, while (220, 40, 40) gives 180 and counts.
                n += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 80;
            }
        return n;
    };
    const int first = coloured();
    // Makes sure that the glyph came out in colour the first time; otherwise the equal counts
    // below would prove nothing.
    EXPECT_GT(first, 1000);
    // The second and third drawings are the ones that could use something kept from the first. A
    // stamp in the one text colour, black, would bring the count down to nothing.
    for (int drawing = 2; drawing <= 3; ++drawing) EXPECT_EQ(coloured(), first) << "drawing " << drawing;
}
