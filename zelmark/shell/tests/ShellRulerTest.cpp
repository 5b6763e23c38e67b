#include "zelmark/shell/CRulerView.h"

#include <gtest/gtest.h>

namespace {

using zelmark::CRulerView;
using zelmark::ruler_mark;

const platform::CSize kExtent(5000, 8000);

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
    EXPECT_EQ(h[250], (ruler_mark{2500, 9, "0"}));
    EXPECT_EQ(h.back(), (ruler_mark{4990, 5, ""}));
    EXPECT_EQ(long_marks(h).back(), (ruler_mark{4900, 9, "240"}));
    const auto v = long_marks(CRulerView::compute_marks(0, 1.0, kExtent));
    EXPECT_EQ(v.back(), (ruler_mark{7900, 9, "540"}));
}

TEST(RulerMarks, SmallZoomsThinOutMarksAndNumbers) {
    // Zoom 0.25: no short marks, a numbered long mark every 25 pixels.
    const auto quarter = CRulerView::compute_marks(1, 0.25, kExtent);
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
    EXPECT_EQ(long_marks(h)[25], (ruler_mark{5000, 9, "0"}));
}

} // namespace
