#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontMetrics.h"
#include "platform/gdi/tests/GdiTestSupport.h"

using namespace platform;
using gditest::art;
using gditest::rows;

namespace {

// Every character 2 pixels wide; ascent 3, descent 1, whatever the font.
class PinnedMetrics : public FontMetrics {
public:
    TEXTMETRIC text_metrics(const LOGFONT&) override {
        TEXTMETRIC tm;
        tm.tmAscent = 3;
        tm.tmDescent = 1;
        tm.tmHeight = 4;
        tm.tmAveCharWidth = 2;
        return tm;
    }
    CSize text_extent(const LOGFONT&, const std::string& text) override { return CSize(2 * int(text.size()), 4); }
};

LOGFONT font(const char* face, int height, int width = 0, int escapement = 0) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfWeight = FW_NORMAL;
    set_face_name(lf, face);
    return lf;
}

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    double cx = 0, cy = 0;
    int count = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

Ink ink_of(const QImage& img) {
    Ink k;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                k.left = std::min(k.left, x);
                k.right = std::max(k.right, x);
                k.top = std::min(k.top, y);
                k.bottom = std::max(k.bottom, y);
                k.cx += x;
                k.cy += y;
                ++k.count;
            }
    if (k.count) {
        k.cx /= k.count;
        k.cy /= k.count;
    }
    return k;
}

Ink draw_text(const LOGFONT& lf, const std::string& text, unsigned align, int size = 200) {
    QImage img = gditest::white_image(size, size);
    CDC dc;
    dc.AttachImage(&img);
    CFont f;
    f.CreateFontIndirect(&lf);
    dc.SelectObject(&f);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(align);
    dc.TextOut(size / 2, size / 2, text);
    dc.DeleteDC();
    return ink_of(img);
}

} // namespace

TEST(Text, FaceNameIsCutAt31BytesOnACharacterBoundary) {
    LOGFONT lf;
    set_face_name(lf, std::string(40, 'x'));
    EXPECT_EQ(std::strlen(lf.lfFaceName), 31u);
    set_face_name(lf, std::string(29, 'x') + "\xE4\xBB\xBF"); // a 3-byte character at 29..31
    EXPECT_EQ(std::strlen(lf.lfFaceName), 29u);
    set_face_name(lf, "仿宋_GB2312");
    EXPECT_STREQ(lf.lfFaceName, "仿宋_GB2312");
}

TEST(Text, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
    for (const char* face : {"DejaVu Sans", "Liberation Sans"}) {
        QImage img = gditest::white_image(10, 10);
        CDC dc;
        dc.AttachImage(&img);
        CFont em, cell;
        LOGFONT a = font(face, -40), b = font(face, 40);
        em.CreateFontIndirect(&a);
        cell.CreateFontIndirect(&b);
        TEXTMETRIC tm_em, tm_cell;
        dc.SelectObject(&em);
        dc.GetTextMetrics(&tm_em);
        dc.SelectObject(&cell);
        dc.GetTextMetrics(&tm_cell);
        EXPECT_EQ(tm_cell.tmHeight, 40) << face;
        EXPECT_EQ(tm_cell.tmAscent + tm_cell.tmDescent, tm_cell.tmHeight) << face;
        EXPECT_GT(tm_em.tmHeight, 42) << face; // the cell of a 40-pixel em is taller
        EXPECT_GT(tm_em.tmInternalLeading, 2) << face;
        EXPECT_LT(tm_cell.tmAveCharWidth, tm_em.tmAveCharWidth) << face;
        // The capital H of a 40-pixel em is about 0.72 em tall in both faces.
        Ink h = draw_text(a, "H", TA_LEFT | TA_BASELINE);
        EXPECT_NEAR(h.height(), 29, 1) << face;
        Ink hc = draw_text(b, "H", TA_LEFT | TA_BASELINE);
        EXPECT_LT(hc.height(), h.height()) << face;
    }
}

TEST(Text, WeightItalicUnderlineAndStrikeOutReachTheDrawing) {
    const LOGFONT plain = font("DejaVu Sans", -40);
    const Ink n = draw_text(plain, "I", TA_LEFT | TA_BASELINE);
    ASSERT_GT(n.count, 0);
    LOGFONT lf = plain;
    lf.lfWeight = 0; // default weight
    EXPECT_EQ(draw_text(lf, "I", TA_LEFT | TA_BASELINE).count, n.count);
    lf = plain;
    lf.lfWeight = FW_BOLD;
    const Ink bold = draw_text(lf, "I", TA_LEFT | TA_BASELINE);
    EXPECT_GT(bold.width(), n.width());
    EXPECT_EQ(bold.bottom, n.bottom);
    lf = plain;
    lf.lfItalic = 1;
    const Ink italic = draw_text(lf, "I", TA_LEFT | TA_BASELINE);
    EXPECT_GT(italic.width(), n.width() + 4); // the stem leans
    EXPECT_NEAR(italic.height(), n.height(), 1);
    lf = plain;
    lf.lfUnderline = 1;
    const Ink under = draw_text(lf, "I", TA_LEFT | TA_BASELINE);
    EXPECT_GT(under.bottom, n.bottom); // a line below the baseline
    EXPECT_GT(under.width(), n.width());
    lf = plain;
    lf.lfStrikeOut = 1;
    const Ink struck = draw_text(lf, "I", TA_LEFT | TA_BASELINE);
    EXPECT_EQ(struck.bottom, n.bottom); // a line through the glyph, none below it
    EXPECT_EQ(struck.top, n.top);
    EXPECT_GT(struck.width(), n.width());
}

TEST(Text, WidthStretchesToTheAverageCharacterWidth) {
    QImage img = gditest::white_image(10, 10);
    CDC dc;
    dc.AttachImage(&img);
    LOGFONT natural_lf = font("DejaVu Sans", -30);
    CFont natural;
    natural.CreateFontIndirect(&natural_lf);
    dc.SelectObject(&natural);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    CSize plain = dc.GetTextExtent("HHHH");
    LOGFONT wide_lf = font("DejaVu Sans", -30, tm.tmAveCharWidth * 2);
    CFont wide;
    wide.CreateFontIndirect(&wide_lf);
    dc.SelectObject(&wide);
    TEXTMETRIC tm2;
    dc.GetTextMetrics(&tm2);
    EXPECT_NEAR(tm2.tmAveCharWidth, tm.tmAveCharWidth * 2, 1);
    EXPECT_EQ(tm2.tmHeight, tm.tmHeight);
    CSize stretched = dc.GetTextExtent("HHHH");
    EXPECT_NEAR(stretched.cx, plain.cx * 2, 2);
    EXPECT_EQ(stretched.cy, plain.cy);
    Ink a = draw_text(natural_lf, "HHHH", TA_LEFT | TA_BASELINE, 500);
    Ink b = draw_text(wide_lf, "HHHH", TA_LEFT | TA_BASELINE, 500);
    EXPECT_NEAR(b.width(), a.width() * 2, 4);
    EXPECT_EQ(b.height(), a.height());
}

TEST(Text, AlignmentAndOpaqueBackgroundFollowTheMetrics) {
    PinnedMetrics pinned;
    ScopedFontMetrics guard(&pinned);
    struct Case {
        unsigned align;
        std::string expect;
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, rows({"........", "........", "....rrrr", "....rrrr", "....rrrr", "....rrrr", "........"})},
        {TA_CENTER | TA_BASELINE,
         rows({"........", "..rrrr..", "..rrrr..", "..rrrr..", "..rrrr..", "........", "........"})},
        {TA_RIGHT | TA_BOTTOM,
         rows({"rrrr....", "rrrr....", "rrrr....", "rrrr....", "........", "........", "........"})},
    };
    for (const Case& c : cases) {
        QImage img = gditest::white_image(8, 7);
        CDC dc;
        dc.AttachImage(&img);
        dc.SetTextAlign(c.align);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(RGB(255, 0, 0));
        dc.SetTextColor(RGB(255, 0, 0));                       // glyphs vanish in the cell
        dc.TextOut(4, 2 + (c.align == TA_LEFT ? 0 : 2), "  "); // spaces: only the cell shows
        dc.DeleteDC();
        EXPECT_EQ(art(img, {{'r', RGB(255, 0, 0)}}), c.expect) << c.align;
    }
}

TEST(Text, EscapementTurnsTheCellCounterClockwise) {
    PinnedMetrics pinned;
    ScopedFontMetrics guard(&pinned);
    QImage img = gditest::white_image(8, 8);
    CDC dc;
    dc.AttachImage(&img);
    LOGFONT lf = font("DejaVu Sans", -4, 0, 900);
    CFont f;
    f.CreateFontIndirect(&lf);
    dc.SelectObject(&f);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.SetTextColor(RGB(255, 0, 0));
    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    dc.TextOut(4, 6, "  "); // reads upwards from (4, 6), the cell's top to the left
    dc.DeleteDC();
    EXPECT_EQ(art(img, {{'r', RGB(255, 0, 0)}}), rows({
                                                     "........",
                                                     "........",
                                                     ".rrrr...",
                                                     ".rrrr...",
                                                     ".rrrr...",
                                                     ".rrrr...",
                                                     "........",
                                                     "........",
                                                 }));
}

TEST(Text, RotatedTextAtQuarterTurnsAndFortyFiveDegrees) {
    // The ink of a turned text is the upright ink turned about the reference point,
    // counter-clockwise on the screen.
    const int c = 100;
    Ink upright = draw_text(font("Liberation Sans", -24), "HHHHH", TA_LEFT | TA_BASELINE);
    double ux = upright.cx - c, uy = upright.cy - c;
    ASSERT_GT(ux, 10);
    ASSERT_LT(uy, -3);
    for (int esc : {900, 1800, 2700, 450}) {
        Ink ink = draw_text(font("Liberation Sans", -24, 0, esc), "HHHHH", TA_LEFT | TA_BASELINE);
        double a = esc / 10.0 * 3.14159265358979 / 180;
        EXPECT_NEAR(ink.cx - c, ux * std::cos(a) + uy * std::sin(a), 2) << esc;
        EXPECT_NEAR(ink.cy - c, -ux * std::sin(a) + uy * std::cos(a), 2) << esc;
        EXPECT_NEAR(ink.count, upright.count, upright.count / 4) << esc;
        if (esc == 900 || esc == 2700) {
            EXPECT_NEAR(ink.width(), upright.height(), 1) << esc;
            EXPECT_NEAR(ink.height(), upright.width(), 1) << esc;
        }
        if (esc == 1800) {
            EXPECT_NEAR(ink.width(), upright.width(), 1);
            EXPECT_NEAR(ink.height(), upright.height(), 1);
        }
    }
}

TEST(Text, UnknownFaceFallsBackAndStillDraws) {
    Ink ink = draw_text(font("No Such Face At All", -20), "Hello", TA_LEFT | TA_TOP);
    EXPECT_GT(ink.count, 30);
    LOGFONT cjk = font("仿宋_GB2312", -20);
    cjk.lfCharSet = GB2312_CHARSET;
    EXPECT_GT(draw_text(cjk, "中文", TA_LEFT | TA_TOP).count, 30);
}

TEST(Text, ExtentsAndMetricsAreLogicalUnits) {
    PinnedMetrics pinned;
    ScopedFontMetrics guard(&pinned);
    QImage img = gditest::white_image(10, 10);
    CDC dc;
    dc.AttachImage(&img, 508); // two pixels per 0.1 mm
    dc.SetMapMode(MM_LOMETRIC);
    EXPECT_EQ(dc.GetTextExtent("abc"), CSize(3, 2));
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmHeight, 2);
    EXPECT_EQ(tm.tmAveCharWidth, 1);
}

TEST(Text, MeasuresTakenAgainAreTheFirstOnesForEachFontAndText) {
    // The real fonts, measured twice over: texts and fonts that differ keep their own numbers.
    auto lf = [](LONG height, LONG weight, const char* face) {
        LOGFONT f;
        f.lfHeight = height;
        f.lfWeight = weight;
        set_face_name(f, face);
        return f;
    };
    const LOGFONT fonts[] = {lf(-20, 400, "DejaVu Sans"), lf(-20, 700, "DejaVu Sans"), lf(-31, 400, "DejaVu Sans"),
                             lf(24, 400, "Liberation Serif")};
    const char* texts[] = {"1", "11", "W", "iiii", "Zelmark 0123"};
    std::vector<CSize> first;
    std::vector<LONG> ascents;
    for (int round = 0; round < 2; ++round) {
        std::size_t at = 0;
        for (const LOGFONT& f : fonts) {
            const TEXTMETRIC tm = font_metrics().text_metrics(f);
            if (round == 0) ascents.push_back(tm.tmAscent);
            else EXPECT_EQ(tm.tmAscent, ascents[&f - fonts]);
            for (const char* t : texts) {
                const CSize e = font_metrics().text_extent(f, t);
                if (round == 0) first.push_back(e);
                else EXPECT_EQ(e, first[at]) << f.lfFaceName << " " << f.lfHeight << " " << t;
                ++at;
            }
        }
    }
    // Bold is wider than regular, a larger size wider still, and the cell height is kept.
    EXPECT_LT(first[4].cx, first[5 + 4].cx);
    EXPECT_LT(first[4].cx, first[10 + 4].cx);
    EXPECT_LT(first[0].cx, first[1].cx);
    EXPECT_EQ(first[15].cy, 24);
}
