/*
 * Checks that copies between contexts give the pixels GDI gives: raster operations, stretching,
 * mirroring, colour to monochrome and back, key colours, pattern brushes and turned copies. Most
 * pictures are written as ASCII art: paint() turns letters into pixels, the copy under test runs,
 * and grab() reads the target back as letters to compare. MemoryDC supplies a context with a
 * bitmap already selected. Where state such as the background colour or the viewport steers a
 * copy, it has to be set before the copy and undone before grab() reads through the same mapping.
 */
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/tests/GdiTestSupport.h"

using namespace platform;
using gditest::art;
using gditest::rows;

namespace {

// The key colour is one step away from white in blue, so a mask that matched colours only roughly
// would take white pixels for key pixels and fail the tests.
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kKey = RGB(255, 255, 254);
const std::map<char, COLORREF> kLegend = {{'r', kRed}, {'b', kBlue}, {'k', kKey}};

// Paints ASCII art into a context: '.' white, '#' black, 'r' red, 'b' blue, 'k' the key colour.
void paint(CDC& dc, const std::string& picture) {
    // A newline moves to the next row, so pictures may end with or without one. Unlisted
    // characters paint white.
    int x = 0, y = 0;
    for (char ch : picture) {
        if (ch == '\n') {
            ++y;
            x = 0;
            continue;
        }
        COLORREF c = ch == '#' ? 0 : ch == 'r' ? kRed : ch == 'b' ? kBlue : ch == 'k' ? kKey : RGB(255, 255, 255);
        dc.SetPixel(x++, y, c);
    }
}

// Reads through GetPixel and not from the bitmap, so it works alike for 1-bit and 32-bit targets.
// The coordinates are logical: a viewport offset or world transform still set would shift what is
// read.
std::string grab(CDC& dc, int w, int h) {
    QImage out = gditest::white_image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF c = dc.GetPixel(x, y);
            out.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return art(out, kLegend);
}

// A memory context holding a new bitmap of the given context's kind.
struct MemoryDC {
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    // The bitmap is made like the given context, not like `dc`: a new memory context is
    // monochrome, and a bitmap made like it would hold 1 bit per pixel.
    MemoryDC(CDC* like, int w, int h) {
        dc.CreateCompatibleDC(like);
        bmp.CreateCompatibleBitmap(like, w, h);
        old = dc.SelectObject(&bmp);
    }
};

} // namespace

TEST(Blit, MemoryContextStartsMonochromeAndMakesMonochromeBitmaps) {
    CDC screen;
    ASSERT_TRUE(screen.CreateDC("DISPLAY"));
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    EXPECT_EQ(mem.GetDeviceCaps(BITSPIXEL), 1);
    EXPECT_EQ(mem.GetDeviceCaps(LOGPIXELSY), screen.GetDeviceCaps(LOGPIXELSY));
    CBitmap mono, colour;
    ASSERT_TRUE(mono.CreateCompatibleBitmap(&mem, 8, 4));
    ASSERT_TRUE(colour.CreateCompatibleBitmap(&screen, 8, 4));
    BITMAP bm;
    mono.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 8);
    colour.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // The returned default bitmap is kept so that it can be selected again below, which frees
    // `colour` and shows that SelectObject hands back the bitmap it replaces.
    CBitmap* first = mem.SelectObject(&colour);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mem.GetDeviceCaps(BITSPIXEL), 32);
    EXPECT_EQ(mem.GetDeviceCaps(HORZRES), 8);
    EXPECT_EQ(mem.SelectObject(first), &colour);

    // A bitmap in one context cannot be selected into another at the same time.
    CDC other;
    other.CreateCompatibleDC(&screen);
    // `mono` stays selected here while the next line offers it to `other`, which must refuse it.
    mem.SelectObject(&mono);
    EXPECT_EQ(other.SelectObject(&mono), nullptr);

    // A layer of height 0 is made without error and draws nothing.
    CBitmap empty;
    EXPECT_TRUE(empty.CreateCompatibleBitmap(&screen, 10, 0));
    EXPECT_FALSE(empty.CreateCompatibleBitmap(&screen, 10, -1));
}

TEST(Blit, DrawingOnAMonochromeBitmapGivesBlackOrWhite) {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&mem, 4, 1);
    mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 4, 1, RGB(255, 255, 255));
    // Light grey ends up white, but pure red ends up black although one of its channels is full:
    // 200, 200, 200 is near white, 255, 0, 0 is not.
    mem.SetPixel(0, 0, RGB(200, 200, 200));
    mem.SetPixel(1, 0, RGB(255, 0, 0));
    mem.SetPixel(2, 0, RGB(20, 20, 20));
    EXPECT_EQ(grab(mem, 4, 1), ".##.\n");
}

TEST(Blit, ColourToMonochromeMarksTheSourceBackgroundColour) {
    CDC screen;
    screen.CreateDC("DISPLAY");
    MemoryDC colour(&screen, 5, 2);
    paint(colour.dc, "rkbk#\nkk.kr\n");
    CDC m;
    m.CreateCompatibleDC(&screen);
    CBitmap mask;
    mask.CreateCompatibleBitmap(&m, 5, 2); // monochrome: the memory context's own format
    m.SelectObject(&mask);
    // The background colour that decides the mask is the source's, so it is set on `colour` and
    // not on `m`. Pixels equal to it become white and the rest black: "rkbk#" gives "#.#.#".
    colour.dc.SetBkColor(kKey);
    ASSERT_TRUE(m.BitBlt(0, 0, 5, 2, &colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(grab(m, 5, 2), rows({"#.#.#", "..#.#"}));

    // Back onto colour: black takes the text colour, white the background colour.
    MemoryDC back(&screen, 5, 2);
    // In this direction the colours of the destination count. The mask row "#.#.#" becomes
    // "brbrb", black turning to the text blue and white to the background red.
    back.dc.SetTextColor(kBlue);
    back.dc.SetBkColor(kRed);
    back.dc.BitBlt(0, 0, 5, 2, &m, 0, 0, SRCCOPY);
    EXPECT_EQ(grab(back.dc, 5, 2), rows({"brbrb", "rrbrb"}));
}

TEST(Blit, RasterOperations) {
    CDC screen;
    screen.CreateDC("DISPLAY");
    struct Case {
        DWORD rop;
        const char* expect;
    };
    // Each column pairs a source pixel of "r#.b" with a target pixel of "#r#r". SRCAND gives black
    // in all four, as no pair shares a channel; SRCPAINT and SRCINVERT give red, red, white and
    // magenta; NOTSRCCOPY gives cyan, white, black and yellow. Colours without a letter are
    // written '?' and skipped in the comparison.
    const Case cases[] = {
        {SRCCOPY, "r#.b"},   {SRCAND, "####"},     {SRCPAINT, "rr.?"}, // blue OR red is magenta
        {SRCINVERT, "rr.?"}, {NOTSRCCOPY, "?.#?"},
    };
    for (const Case& c : cases) {
        MemoryDC src(&screen, 4, 1), dst(&screen, 4, 1);
        paint(src.dc, "r#.b\n");
        paint(dst.dc, "#r#r\n");
        dst.dc.BitBlt(0, 0, 4, 1, &src.dc, 0, 0, c.rop);
        std::string got = grab(dst.dc, 4, 1);
        std::string want = c.expect;
        // Four pixels and the newline; the assertion also keeps got[i] within the string.
        ASSERT_EQ(got.size(), 5u);
        for (size_t i = 0; i < want.size(); ++i)
            if (want[i] != '?') {
                EXPECT_EQ(got[i], want[i]) << std::hex << c.rop << " at " << i;
            }
    }
    // The magenta skipped above is checked here by its value. The XOR that follows takes the red
    // out of it again and leaves blue.
    MemoryDC src(&screen, 1, 1), dst(&screen, 1, 1);
    src.dc.SetPixel(0, 0, kRed);
    dst.dc.SetPixel(0, 0, kBlue);
    dst.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(dst.dc.GetPixel(0, 0), RGB(255, 0, 255));
    dst.dc.BitBlt(0, 0, 1, 1, &src.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.dc.GetPixel(0, 0), kBlue);
}

TEST(Blit, StretchBltScalesAndMirrors) {
    CDC screen;
    screen.CreateDC("DISPLAY");
    MemoryDC src(&screen, 2, 2), dst(&screen, 4, 4);
    paint(src.dc, "r#\nb.\n");
    dst.dc.StretchBlt(0, 0, 4, 4, &src.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(grab(dst.dc, 4, 4), rows({"rr##", "rr##", "bb..", "bb.."}));
    // A width of -2 from x 2 covers columns 0 and 1 from right to left, so "r#" arrives as "#r"
    // and "b." as ".b". Columns 2 and 3 and the lower rows keep the first copy.
    dst.dc.StretchBlt(2, 0, -2, 2, &src.dc, 0, 0, 2, 2, SRCCOPY); // mirrored in x
    EXPECT_EQ(grab(dst.dc, 4, 4), rows({"#r##", ".b##", "bb..", "bb.."}));
}

// The masked copy the picture and the canvas layers use: a source with a key colour is put on a
// target so that the key colour leaves the target unchanged.
TEST(Blit, TransparentCopyThroughAMonochromeMask) {
    CDC screen;
    screen.CreateDC("DISPLAY");
    MemoryDC target(&screen, 6, 3), picture(&screen, 6, 3);
    paint(target.dc, "bbbbbb\n######\nbbbbbb\n");
    paint(picture.dc, "kkrrkk\nk.rr.k\nkkkkkk\n");

    int w = 6, h = 3;
    MemoryDC colour(&target.dc, w, h);
    CDC mono_dc;
    mono_dc.CreateCompatibleDC(&target.dc);
    CBitmap mask;
    // One plane with one bit per pixel, so the copy into it makes a mask and not a second colour
    // picture.
    mask.CreateBitmap(w, h, 1, 1);
    mono_dc.SelectObject(&mask);
    colour.dc.BitBlt(0, 0, w, h, &picture.dc, 0, 0, SRCCOPY);
    // Must be set before the copy into the mask: the key pixels then turn white and the others
    // black, so "kkrrkk" gives "..##..".
    colour.dc.SetBkColor(kKey);
    mono_dc.BitBlt(0, 0, w, h, &colour.dc, 0, 0, SRCCOPY);
    // With background black and text white, the mask arrives inverted: key pixels are ANDed with
    // black and the others with white. The picture's first row becomes "##rr##", which the final
    // OR needs, since black adds nothing to the target.
    colour.dc.SetBkColor(0);
    colour.dc.SetTextColor(RGB(255, 255, 255));
    colour.dc.BitBlt(0, 0, w, h, &mono_dc, 0, 0, SRCAND);
    // Here the mask keeps its own colours, so the AND punches a black hole where the picture will
    // go: "bbbbbb" becomes "bb##bb". The OR with "##rr##" then gives "bbrrbb".
    target.dc.SetBkColor(RGB(255, 255, 255));
    target.dc.SetTextColor(0);
    target.dc.BitBlt(0, 0, w, h, &mono_dc, 0, 0, SRCAND);
    target.dc.BitBlt(0, 0, w, h, &colour.dc, 0, 0, SRCPAINT);

    EXPECT_EQ(grab(target.dc, 6, 3), rows({"bbrrbb", "#.rr.#", "bbbbbb"}));
}

TEST(Blit, DrawImageAndPatternBrush) {
    CDC screen;
    screen.CreateDC("DISPLAY");
    MemoryDC dst(&screen, 4, 2);
    QImage img(2, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 0, 255));
    ASSERT_TRUE(dst.dc.DrawImage(0, 0, 4, 2, img));
    EXPECT_EQ(grab(dst.dc, 4, 2), rows({"rrbb", "rrbb"}));
    QImage clear(1, 1, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    dst.dc.DrawImage(0, 0, 4, 2, clear); // fully transparent: nothing changes
    EXPECT_EQ(grab(dst.dc, 4, 2), rows({"rrbb", "rrbb"}));

    CBitmap pattern;
    pattern.CreateBitmap(2, 1, 1, 1); // black, then white on the left
    CDC pm;
    pm.CreateCompatibleDC(&screen);
    pm.SelectObject(&pattern);
    pm.SetPixel(1, 0, RGB(255, 255, 255));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&pattern));
    // The pattern is black at x 0 and white at x 1. Black takes the text colour and white the
    // background colour, so the two columns repeat as "rb" across the rectangle.
    dst.dc.SetTextColor(kRed);
    dst.dc.SetBkColor(kBlue);
    dst.dc.FillRect(CRect(0, 0, 4, 2), &brush);
    EXPECT_EQ(grab(dst.dc, 4, 2), rows({"rbrb", "rbrb"}));
}

TEST(Blit, WorldTransformTurnsACopy) {
    CDC screen;
    screen.CreateDC("DISPLAY");
    MemoryDC src(&screen, 3, 1), dst(&screen, 3, 3);
    paint(src.dc, "rb#\n");
    paint(dst.dc, "...\n...\n...\n");
    // A world transform is accepted only in the advanced mode, so this has to come first.
    dst.dc.SetGraphicsMode(GM_ADVANCED);
    XFORM quarter{0, 1, -1, 0, 2, 0}; // x goes down, y goes left; then 2 to the right
    // The unit row y 0..1 lands between device x 1 and 2: pixel column 1.
    dst.dc.SetWorldTransform(&quarter);
    dst.dc.BitBlt(0, 0, 3, 1, &src.dc, 0, 0, SRCCOPY);
    // GetPixel goes through the transform as well; without the identity, grab() would read the
    // turned positions.
    dst.dc.ModifyWorldTransform(nullptr, MWT_IDENTITY);
    EXPECT_EQ(grab(dst.dc, 3, 3), rows({".r.", ".b.", ".#."}));
}

TEST(Blit, PixelByPixelCopyTurnsABitmap) {
    // Turning a bitmap a quarter turn one pixel at a time, as the picture export does.
    CDC screen;
    screen.CreateDC("DISPLAY");
    MemoryDC src(&screen, 3, 2), dst(&screen, 2, 3);
    paint(src.dc, "rb#\n..k\n");
    // Pixel (i, j) goes to (1 - j, i): the '#' at (2, 0) lands at (1, 2) and the 'k' at (2, 1) at
    // (0, 2), which makes the last row "k#".
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) dst.dc.BitBlt(1 - j, i, 1, 1, &src.dc, i, j, SRCCOPY);
    EXPECT_EQ(grab(dst.dc, 2, 3), rows({".r", ".b", "k#"}));
}

TEST(Blit, SizesConvertWithTheirSign) {
    QImage img = gditest::white_image(4, 4);
    CDC dc;
    // At 508 dots per inch, a tenth of a millimetre is 508 / 254 = 2 pixels. The size doubles, and
    // its height keeps its sign although the y axis of this mapping points up.
    dc.AttachImage(&img, 508);
    dc.SetMapMode(MM_LOMETRIC);
    CSize s(10, -20);
    dc.LPtoDP(&s);
    EXPECT_EQ(s, CSize(20, -40));
    dc.DPtoLP(&s);
    EXPECT_EQ(s, CSize(10, -20));
    EXPECT_NE(dc.GetSafeHdc(), nullptr);
    dc.DeleteDC();
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
}

TEST(Blit, TransparentBltLeavesOutTheKeyColour) {
    CDC screen;
    screen.CreateDC("DISPLAY");
    MemoryDC src(&screen, 3, 1), dst(&screen, 6, 2);
    paint(src.dc, "rkb\n");
    paint(dst.dc, "######\n######\n");
    // Every source pixel covers 2 x 2 target pixels. The key pixel skips columns 2 and 3, where
    // the black painted before shows through.
    ASSERT_TRUE(dst.dc.TransparentBlt(0, 0, 6, 2, &src.dc, 0, 0, 3, 1, kKey));
    EXPECT_EQ(grab(dst.dc, 6, 2), rows({"rr##bb", "rr##bb"}));
}

TEST(Blit, AttachImageRefusesFormatsItCannotDrawOn) {
    QImage indexed(4, 4, QImage::Format_Indexed8);
    CDC dc;
    EXPECT_FALSE(dc.AttachImage(&indexed));
    QImage argb(4, 4, QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(dc.AttachImage(&argb));
}

// A colour copy that reaches past the source's edges: the part outside the source is black, the
// rest the source's pixels, on every row, with the destination's viewport offset applied.
TEST(Blit, ColourCopyPastTheSourceEdgesIsBlackOutside) {
    QImage src_img = gditest::white_image(3, 2), dst_img = gditest::white_image(6, 4);
    CDC src, dst;
    src.AttachImage(&src_img);
    dst.AttachImage(&dst_img);
    paint(src, "rbr\nb#b");
    dst.SetViewportOrg(1, 0);
    // With the offset of 1 the copy covers device x 0 to 4 and y 0 to 2, taken from source x -1 to
    // 3 and y 0 to 2. Columns 0 and 4 and row 2 lie outside the 3 x 2 source and turn black;
    // column 5 and row 3 are not touched.
    ASSERT_TRUE(dst.BitBlt(-1, 0, 5, 3, &src, -1, 0, SRCCOPY));
    dst.SetViewportOrg(0, 0);
    EXPECT_EQ(grab(dst, 6, 4), "#rbr#.\n"
                               "#b#b#.\n"
                               "#####.\n"
                               "......\n");
}

TEST(Blit, CopyThroughAWindowPainterEqualsTheCopyOntoAnImage) {
    // A window's paint draws through a painter: a copy from a bitmap gives the pixels a copy onto
    // an image gives, inside the source, past its edges, shifted and clipped.
    CDC screen;
    ASSERT_TRUE(screen.CreateDC("DISPLAY"));
    MemoryDC src(&screen, 40, 30);
    // The colour changes from pixel to pixel, so a copy shifted by one shows. The largest values,
    // 39 * 6 = 234 and 29 * 8 = 232, still fit a channel.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) src.dc.SetPixel(x, y, RGB(x * 6, y * 8, (x * y) % 256));
    struct Case {
        int x, y, w, h, xs, ys, org;
        bool clip;
    } cases[] = {{0, 0, 40, 30, 0, 0, 0, false},
                 {5, 3, 20, 10, 7, 9, 0, false},
                 {5, 3, 20, 10, 7, 9, -4, false},
                 {0, 0, 40, 30, 0, 0, 0, true},
                 {-3, 2, 30, 20, 25, 15, 0, false}};
    // The third case's offset of -4 puts the top row at y -1, above the image. The last one starts
    // left of the image and asks for source x up to 54 and y up to 34 from a 40 x 30 bitmap.
    for (const Case& c : cases) {
        QImage direct = gditest::white_image(48, 36), painted = gditest::white_image(48, 36);
        CDC on_image;
        on_image.AttachImage(&direct);
        QPainter painter(&painted);
        CDC on_painter;
        ASSERT_TRUE(on_painter.AttachPainter(&painter, 96));
        for (CDC* dc : {&on_image, &on_painter}) {
            dc->SetViewportOrg(c.org, c.org);
            if (c.clip) dc->IntersectClipRect(6, 4, 30, 20);
            ASSERT_TRUE(dc->BitBlt(c.x, c.y, c.w, c.h, &src.dc, c.xs, c.ys, SRCCOPY));
        }
        on_image.DeleteDC();
        // The context gives the painter back before the painter ends, and both are finished before
        // the images are compared.
        on_painter.DeleteDC();
        painter.end();
        EXPECT_EQ(painted, direct) << c.x << " " << c.y << " " << c.xs << " " << c.ys << " " << c.org << " " << c.clip;
    }
}
