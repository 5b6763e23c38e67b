/*
 * Checks the marks that CRulerView::compute_marks returns as position, length and number, over one
 * fixed canvas extent. The first tests pin literal values at chosen zooms. The last compares whole
 * rulers and stretches of them with marks_by_definition, which walks the pixel positions one by
 * one, so a change to the mark rules has to be made in both places.
 */
#include "zelmark/shell/CRulerView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using zelmark::CRulerView;
using zelmark::ruler_mark;

const platform::CSize kExtent(5000, 8000);

// Keeps the order, so index k of the result is the k-th long mark counted from zero.
std::vector<ruler_mark> long_marks(const std::vector<ruler_mark>& marks) {
    std::vector<ruler_mark> out;
    for (const auto& m : marks)
        if (m.length == 9) out.push_back(m);
    return out;
}

TEST(RulerMarks, ZoomOneHasMillimetreAndCentimetreMarks) {
    const auto h = CRulerView::compute_marks(1, 1.0, kExtent);
    // 500 marks: a long one every 100 pixels, a short one every 10.
    ASSERT_EQ(h.size(), 500u);
    EXPECT_EQ(h.front(), (ruler_mark{0, 9, "-250"}));
    EXPECT_EQ(h[1], (ruler_mark{10, 5, ""}));
    // Numbers start at -250 and grow by one per 10 pixels at this zoom: 2500 / 10 - 250 = 0.
    EXPECT_EQ(h[250], (ruler_mark{2500, 9, "0"}));
    EXPECT_EQ(h.back(), (ruler_mark{4990, 5, ""}));
    EXPECT_EQ(long_marks(h).back(), (ruler_mark{4900, 9, "240"}));
    const auto v = long_marks(CRulerView::compute_marks(0, 1.0, kExtent));
    EXPECT_EQ(v.back(), (ruler_mark{7900, 9, "540"}));
}

TEST(RulerMarks, SmallZoomsThinOutMarksAndNumbers) {
    // Zoom 0.25: no short marks, a numbered long mark every 25 pixels.
    const auto quarter = CRulerView::compute_marks(1, 0.25, kExtent);
    // On an empty result the loop below would pass without checking anything.
    ASSERT_FALSE(quarter.empty());
    for (const auto& m : quarter) {
        EXPECT_EQ(m.length, 9);
        EXPECT_EQ(m.position % 25, 0);
        EXPECT_FALSE(m.number.empty());
    }
    EXPECT_EQ(quarter[1], (ruler_mark{25, 9, "-240"}));
    // Zoom 0.14: only numbers whose tens are even, on both rulers.
    for (int orientation : {0, 1}) {
        const auto m = CRulerView::compute_marks(orientation, 0.14, kExtent);
        EXPECT_EQ(m[0], (ruler_mark{0, 9, ""})); // -250
        EXPECT_EQ(m[1], (ruler_mark{14, 9, "-240"}));
        EXPECT_EQ(m[2], (ruler_mark{28, 9, ""})); // -230
        EXPECT_EQ(m[3], (ruler_mark{42, 9, "-220"}));
    }
    // Zoom 0.15: the horizontal ruler prints every number, the vertical none.
    for (const auto& m : CRulerView::compute_marks(1, 0.15, kExtent)) EXPECT_FALSE(m.number.empty());
    for (const auto& m : CRulerView::compute_marks(0, 0.15, kExtent)) EXPECT_TRUE(m.number.empty());
}

TEST(RulerMarks, LargeZoomCoversTheZoomedCanvas) {
    const auto h = CRulerView::compute_marks(1, 2.0, kExtent);
    EXPECT_EQ(h.back().position, 9980);
    // Long marks are 200 pixels apart here, so index 25 is at 5000, and 5000 / 20 - 250 = 0.
    EXPECT_EQ(long_marks(h)[25], (ruler_mark{5000, 9, "0"}));
}

// Every position of the ruler tried in turn, as the marks are defined.
std::vector<ruler_mark> marks_by_definition(int orientation, double zoom, int from, int to) {
    std::vector<ruler_mark> out;
    // Both steps are truncated: zoom 0.35 gives 35 and 3.
    const int major = static_cast<int>(100 * zoom), minor = static_cast<int>(10 * zoom);
    const int length = orientation == 1 ? kExtent.cx : kExtent.cy;
    const double unit = 10 * zoom;
    // Below zoom 1 the ruler still runs over the unzoomed length.
    for (int p = 0; p < std::max(static_cast<int>(length * zoom), length); ++p) {
        // Both ends of the stretch are included. At zoom 0.35 position 35 is dropped, as 35 % 3 is
        // 2, so the first long mark after 0 is at 105.
        if (p < from || p > to || (unit >= 3.0 && p % minor != 0)) continue;
        if (p % major == 0) {
            const int n = static_cast<int>(std::ceil(p / unit)) - 250;
            // The rulers differ only at a major step of 15: the horizontal one prints every
            // number, the vertical one none.
            const bool print =
                orientation == 1 ? major >= 15 || (n / 10) % 2 == 0 : major > 15 || (major != 15 && (n / 10) % 2 == 0);
            out.push_back({p, 9, print ? std::to_string(n) : std::string()});
        } else if (unit > 3.0) {
            out.push_back({p, 5, {}});
        }
    }
    return out;
}

TEST(RulerMarks, WholeRulersAndStretchesOfThemFollowTheDefinition) {
    for (int orientation : {0, 1})
        for (double zoom : {0.14, 0.15, 0.25, 0.3, 0.35, 0.7, 1.0, 2.5, 4.0}) {
            EXPECT_EQ(CRulerView::compute_marks(orientation, zoom, kExtent),
                      marks_by_definition(orientation, zoom, 0, 1 << 30))
                << orientation << " " << zoom;
            // The stretches start before the ruler, run past its end, or hold a single position.
            for (auto [from, to] : {std::pair{-40, 900}, {7, 8}, {1234, 2345}, {4990, 40000}, {0, 0}})
                EXPECT_EQ(CRulerView::compute_marks(orientation, zoom, kExtent, from, to),
                          marks_by_definition(orientation, zoom, from, to))
                    << orientation << " " << zoom << " " << from << "-" << to;
        }
}

} // namespace
