// Fills on a vector device (a recorded picture stands for the PDF writer) cover the pixels the
// same fills cover on an image, with the clip of the moment each is drawn.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPicture>
#include <functional>
#include <vector>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/tests/GdiTestSupport.h"

using namespace platform;
using gditest::art;

namespace {

using Steps = std::function<void(CDC&)>;

constexpr int kVectorW = 40, kVectorH = 12;

std::string on_image(const Steps& steps) {
    QImage img = gditest::white_image(kVectorW, kVectorH);
    {
        CDC dc;
        dc.AttachImage(&img);
        steps(dc);
    }
    return art(img);
}

// The steps recorded through a painter on a picture, then played onto a white image.
std::string on_vector(const Steps& steps) {
    QPicture picture;
    {
        QPainter p(&picture);
        CDC dc;
        EXPECT_TRUE(dc.AttachPainter(&p, 300));
        steps(dc);
        dc.DeleteDC();
    }
    QImage img = gditest::white_image(kVectorW, kVectorH);
    QPainter p(&img);
    p.drawPicture(0, 0, picture);
    p.end();
    return art(img);
}

void fill_all(CDC& dc, const std::vector<CRect>& rects) {
    CBrush black(RGB(0, 0, 0));
    EXPECT_TRUE(dc.FillRects(rects.data(), int(rects.size()), &black));
}

void fill(CDC& dc, int l, int t, int r, int b) {
    CBrush black(RGB(0, 0, 0));
    dc.FillRect(CRect(l, t, r, b), &black);
}

} // namespace

TEST(VectorDevice, RectanglesFilledAtOnceCoverWhatTheyCoverOnAnImageUnderTheClipOfTheMoment) {
    // Modules of a matrix symbol: runs in a row, columns of runs, an L, a diagonal touch only.
    const std::vector<CRect> modules = {{2, 1, 4, 3},  {4, 1, 6, 3},   {8, 1, 10, 3},  {2, 3, 4, 5},
                                        {4, 3, 6, 5},  {10, 3, 12, 5}, {12, 5, 14, 7}, {2, 7, 4, 9},
                                        {2, 9, 4, 11}, {4, 9, 10, 11}, {6, 5, 8, 7},   {6, 5, 8, 7}};
    // Bars: overlapping, one pixel apart, turned round, empty, outside.
    const std::vector<CRect> bars = {{16, 1, 18, 11}, {17, 1, 20, 11}, {21, 1, 22, 11}, {26, 11, 24, 1},
                                     {28, 2, 28, 9},  {30, 1, 33, 6},  {30, 6, 33, 11}, {50, 0, 60, 5}};
    const struct {
        const char* name;
        Steps steps;
    } cases[] = {
        {"modules", [&](CDC& dc) { fill_all(dc, modules); }},
        {"bars", [&](CDC& dc) { fill_all(dc, bars); }},
        {"shifted",
         [&](CDC& dc) {
             dc.SetViewportOrg(3, 1);
             fill_all(dc, modules);
         }},
        {"clipped",
         [&](CDC& dc) {
             dc.IntersectClipRect(3, 2, 31, 10);
             fill_all(dc, modules);
             fill_all(dc, bars);
         }},
        {"clip taken away between fills",
         [&](CDC& dc) {
             dc.IntersectClipRect(0, 0, 20, 6);
             fill_all(dc, bars);
             dc.SelectClipRgn(nullptr);
             fill_all(dc, modules);
             fill(dc, 34, 0, 36, 12);
         }},
        {"clip narrowed, then given back",
         [&](CDC& dc) {
             fill(dc, 0, 0, 2, 12);
             const int saved = dc.SaveDC();
             dc.IntersectClipRect(0, 4, 40, 8);
             fill_all(dc, bars);
             dc.ExcludeClipRect(2, 0, 6, 12);
             fill_all(dc, modules);
             dc.RestoreDC(saved);
             fill(dc, 36, 0, 38, 12);
         }},
        {"clip of two rectangles",
         [&](CDC& dc) {
             CRgn region;
             region.CreateRectRgn(0, 0, 10, 4);
             CRgn other;
             other.CreateRectRgn(20, 8, 34, 12);
             region.CombineRgn(&region, &other, RGN_OR);
             dc.SelectClipRgn(&region);
             fill_all(dc, bars);
             fill_all(dc, modules);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(on_vector(c.steps), on_image(c.steps));
    }
}
