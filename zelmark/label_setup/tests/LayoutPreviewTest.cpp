// The layout preview drawn into an image: where the paper goes, how many labels, the numbering
// corner, and the refusals with their messages. Also the layout arithmetic of the two label size
// pages.
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/gdi/CDC.h"
#include "tests/common/DialogChecks.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/label_setup/CDrawPreviewPicture.h"
#include "zelmark/label_setup/LabelLayoutMath.h"

using namespace zelmark;

namespace {

// The tests compare single pixels with these colours exactly, so a picture whose area, paper or
// label colour shifts by one step fails. kWhite is what counts as label.
constexpr QRgb kArea = qRgb(238, 242, 239);
constexpr QRgb kPaper = qRgb(128, 128, 128);
constexpr QRgb kWhite = qRgb(255, 255, 255);

// The picture is 300 by 300, which leaves room under the drawing area (it ends at y 225) for the
// text lines checked at y 235 and below.
struct Rendered {
    QImage image{300, 300, QImage::Format_RGB32};
    std::uint32_t result = 0;
    platform::CRect paper;
    std::vector<std::string> texts;
};

// The preview caption at (10, 10)-(70, 20): the area is (10, 25)-(210, 225).
CDrawPreviewPicture::Layout base_layout() {
    CDrawPreviewPicture::Layout l;
    l.preview = platform::CRect(10, 10, 70, 20);
    return l;
}

// Draws one layout on a fresh picture and gathers all that the tests look at. The fill colour
// differs from kArea, kPaper and kWhite, so ink outside the area can be told from an untouched
// background.
Rendered render(const CDrawPreviewPicture::Layout& l, bool roll) {
    Rendered r;
    r.image.fill(qRgb(215, 232, 252));
    CDrawPreviewPicture preview;
    platform::CDC dc;
    dc.AttachImage(&r.image, 96);
    r.result = roll ? preview.draw_roll_preview(&dc, l) : preview.draw_sheet_preview(&dc, l);
    // The context is given up before the picture is saved and returned, so drawing has ended by
    // the time pixels are read.
    dc.DeleteDC();
    // The paper rectangle and the texts are read from the preview object after drawing, because
    // the object lives no longer than this call.
    r.paper = preview.paper_rect();
    r.texts = preview.drawn_texts();
    // Kept for a look when a test fails.
    r.image.save(QString::fromStdString((std::filesystem::temp_directory_path() / "zelmark_preview.png").string()));
    return r;
}

// Labels found along the centre line of each row and column: runs of white pixels.
int white_runs(const QImage& img, int x0, int x1, int y) {
    // A run is counted where white begins after a pixel that is not white, so grey, white, white,
    // grey, white gives 2. Labels with no other pixel between them would count as one. x1 itself
    // is not looked at.
    int runs = 0;
    bool in = false;
    for (int x = x0; x < x1; ++x) {
        const bool white = img.pixel(x, y) == kWhite;
        if (white && !in) ++runs;
        in = white;
    }
    return runs;
}

// The same count down one column of pixels, with y1 left out.
int white_runs_vertical(const QImage& img, int x, int y0, int y1) {
    int runs = 0;
    bool in = false;
    for (int y = y0; y < y1; ++y) {
        const bool white = img.pixel(x, y) == kWhite;
        if (white && !in) ++runs;
        in = white;
    }
    return runs;
}

// Ink is any pixel that differs from the given background, be it text, paper or label. QRect's
// bottom and right are inside the rectangle, hence the <= in both loops. The rectangle must lie
// within the image.
bool region_has_ink(const QImage& img, const QRect& r, QRgb background) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != background) return true;
    return false;
}

// The numbers fill the sheet exactly: 2 x 101.8 + 2 x 3.2 = 210 and 5 x 54.32 + 2 x 12.7 = 297. No
// gap is left, so the run counts below also need a pixel that is not white between neighbouring
// labels.
CDrawPreviewPicture::Layout a4_two_by_five() {
    CDrawPreviewPicture::Layout l = base_layout();
    l.paper_width = 210;
    l.paper_height = 297;
    l.label_width = 101.8;
    l.label_height = 54.32;
    l.margin_left = l.margin_right = 3.2;
    l.margin_top = l.margin_bottom = 12.7;
    l.rows = 5;
    l.columns = 2;
    return l;
}

} // namespace

// The long side is drawn 180 pixels high, which makes the scale 180 / 297, about 0.606. The width
// follows as 210 x 0.606 = 127.27, cut to 127.
TEST(LayoutPreview, SheetA4PortraitDrawsTenLabelsOnACentredPaper) {
    const Rendered r = render(a4_two_by_five(), false);
    // A refused layout has no picture to measure, so the test stops here instead of reporting
    // every later check.
    ASSERT_EQ(r.result, 0u);
    EXPECT_EQ(r.paper.Width(), 127);
    EXPECT_EQ(r.paper.Height(), 180);
    // Centred on the area's centre (110, 125).
    EXPECT_EQ(r.paper.left, 110 - 63);
    EXPECT_EQ(r.paper.top, 125 - 90);
    // The point (15, 30) is inside the area but outside the paper, which starts at (47, 35).
    EXPECT_EQ(r.image.pixel(15, 30), kArea);
    // One pixel in from the corner still lies in the margins, which are about 1.9 pixels wide at
    // the left and 7.7 high at the top.
    EXPECT_EQ(r.image.pixel(r.paper.left + 1, r.paper.top + 1), kPaper);
    // Two labels across each row and five down each column.
    const double s = 180.0 / 297;
    for (int row = 0; row < 5; ++row) {
        // Takes the middle of each row: for row 0, (12.7 + 27.16) x 0.606 gives 24, so y is 59.
        const int y = r.paper.top + int((12.7 + (row + 0.5) * 54.32) * s);
        EXPECT_EQ(white_runs(r.image, r.paper.left, r.paper.right, y), 2) << row;
    }
    for (int col = 0; col < 2; ++col) {
        // The middle of each column in the same way: 32 pixels into the paper for column 0 and 94
        // for column 1.
        const int x = r.paper.left + int((3.2 + (col + 0.5) * 101.8) * s);
        EXPECT_EQ(white_runs_vertical(r.image, x, r.paper.top, r.paper.bottom), 5) << col;
    }
    // The two text lines under the picture.
    EXPECT_TRUE(region_has_ink(r.image, QRect(50, 235, 150, 24), qRgb(215, 232, 252)));
}

// Paper and label are the same 100 x 150 size, and the expected rectangle is 100 x 150 pixels: one
// pixel to the millimetre, not enlarged to fill the 200 x 200 area.
TEST(LayoutPreview, RollOfOneLabelAtScaleOne) {
    CDrawPreviewPicture::Layout l = base_layout();
    l.paper_width = 100;
    l.paper_height = 150;
    l.label_width = 100;
    l.label_height = 150;
    l.size_by_hand = 1;
    const Rendered r = render(l, true);
    ASSERT_EQ(r.result, 0u);
    EXPECT_EQ(r.paper, platform::CRect(10 + 50, 25 + 25, 210 - 50, 225 - 25));
    // The scan crosses the whole area at its centre line, so a second label beside the first would
    // show as another run.
    EXPECT_EQ(white_runs(r.image, 10, 210, 125), 1);
    // One text line (the label size), no paper line for a single label.
    EXPECT_TRUE(region_has_ink(r.image, QRect(50, 235, 150, 12), qRgb(215, 232, 252)));
    EXPECT_FALSE(region_has_ink(r.image, QRect(50, 250, 150, 12), qRgb(215, 232, 252)));
}

// Each case builds a layout that must be refused with its own code. The same table is then drawn
// again in English to check the language of the texts.
TEST(LayoutPreview, RefusalsAndTheirMessages) {
    struct Case {
        const char* what;
        bool roll;
        std::uint32_t expected;
        std::function<void(CDrawPreviewPicture::Layout&)> set;
        bool message;
    };
    const std::vector<Case> cases = {
        {"too wide", false, 0x3001Bu,
         [](auto& l) {
             l = a4_two_by_five();
             // Two labels of 110 and the side margins need 226.4 mm, more than the 210 of the
             // paper.
             l.size_by_hand = 1;
             l.label_width = 110;
         },
         true},
        {"too high", false, 0x3001Au,
         [](auto& l) {
             l = a4_two_by_five();
             // Five labels of 60 and the margins need 325.4 mm, more than the paper's 297.
             l.size_by_hand = 1;
             l.label_height = 60;
         },
         true},
        {"negative label", false, 0x30007u,
         [](auto& l) {
             l = a4_two_by_five();
             // Here size_by_hand is not set, and the margins leave 297 - 400 = -103 mm for five
             // rows. The refusal comes although label_height still holds 54.32.
             l.margin_top = l.margin_bottom = 200;
         },
         true},
        {"above the printer's extent (roll)", true, 0x3001Eu,
         [](auto& l) {
             l = base_layout();
             l.paper_width = 120;
             l.paper_height = 150;
             l.label_width = 120;
             l.label_height = 150;
             // The upper limit is in the high 16 bits and the lower one in the low 16 bits, in
             // tenths of a millimetre. A width of 120 mm is 1200, over 1080, while the height of
             // 1500 lies within 100 to 3000.
             l.width_range = (1080u << 16) | 250u;
             l.height_range = (3000u << 16) | 100u;
         },
         true},
        {"below the printer's extent (sheet, no message)", false, 0x3001Fu,
         [](auto& l) {
             l = a4_two_by_five();
             // The width of 210 mm is 2100 tenths, under the lower limit of 2500. The height of
             // 2970 is within its range, so the width alone causes the refusal.
             l.width_range = (3000u << 16) | 2500u;
             l.height_range = (4000u << 16) | 100u;
         },
         false},
    };
    for (const Case& c : cases) {
        CDrawPreviewPicture::Layout l;
        c.set(l);
        const Rendered r = render(l, c.roll);
        EXPECT_EQ(r.result, c.expected) << c.what;
        // The band lies near the top of the area, where a message would be written. For the case
        // without a message it must be plain area colour, which also shows that no paper was drawn
        // there, since the A4 paper would begin at y 35.
        EXPECT_EQ(region_has_ink(r.image, QRect(20, 35, 180, 12), kArea), c.message) << c.what;
    }

    // With the English menus the sizes and the reasons are written in English.
    zelfeed::CLanguage::SetBuiltinLanguage(0x409);
    // The language set above stays in force for later drawings until it is set back to 0 near the
    // end. An ASSERT in between would leave the test early and keep English for the tests that
    // follow.
    for (const Case& c : cases) {
        CDrawPreviewPicture::Layout l;
        c.set(l);
        const Rendered r = render(l, c.roll);
        // Without this check an empty list would pass the loop below unnoticed. It holds for the
        // case without a message too.
        EXPECT_FALSE(r.texts.empty()) << c.what;
        for (const std::string& text : r.texts) EXPECT_FALSE(testsupport::has_cjk(text)) << c.what << ": " << text;
    }
    CDrawPreviewPicture::Layout roll = base_layout();
    roll.paper_width = roll.label_width = 100;
    roll.paper_height = roll.label_height = 150;
    roll.size_by_hand = 1;
    roll.shape = 3;
    // Shape 3 reports one diameter in place of a width and a height. Comparing the whole list also
    // proves that no second text is drawn.
    EXPECT_EQ(render(roll, true).texts, std::vector<std::string>{"Label diameter: 100.0 mm"});
    zelfeed::CLanguage::SetBuiltinLanguage(0);
    EXPECT_EQ(render(roll, true).texts, std::vector<std::string>{"标签直径的大小：100.0  毫米"});
}

TEST(LayoutPreview, NumberingStartsAtTheChosenCorner) {
    // Label "0" drawn at the top left with corner 0 looks like label "0" at the bottom right with
    // corner 3 along the columns.
    CDrawPreviewPicture::Layout l = a4_two_by_five();
    // Numbers are needed to tell the labels apart; without them the ten labels would look alike.
    l.numbering = 1;
    const Rendered first = render(l, false);
    l.start_corner = 3;
    l.direction = 1;
    const Rendered last = render(l, false);
    ASSERT_EQ(first.result, 0u);
    const double s = 180.0 / 297;
    const int w = int(101.8 * s), h = int(54.32 * s);
    // The crop stays 2 pixels inside the label on each side, which keeps the label's edge out of
    // the comparison. It measures 57 x 28 pixels, from w = 61 and h = 32.
    const QRect top_left(first.paper.left + int(3.2 * s) + 2, first.paper.top + int(12.7 * s) + 2, w - 4, h - 4);
    const QImage zero = first.image.copy(top_left);
    // Proves that a number is there. Two blank labels would compare equal and make the search
    // below meaningless.
    EXPECT_TRUE(region_has_ink(first.image, top_left, kWhite));
    // Find the same picture at the bottom right of the second drawing.
    bool found = false;
    // The last label lies 61.7 pixels right and 131.7 down, so rounding may move its number a
    // little. All 25 shifts of up to 2 pixels each way are tried.
    for (int dx = -2; dx <= 2 && !found; ++dx)
        for (int dy = -2; dy <= 2 && !found; ++dy) {
            const QRect br(top_left.left() + int(101.8 * s) + dx, top_left.top() + int(4 * 54.32 * s) + dy, w - 4,
                           h - 4);
            found = last.image.copy(br) == zero;
        }
    EXPECT_TRUE(found);
    // And the first drawing's bottom right shows another number.
    const QRect br_first(top_left.left() + int(101.8 * s), top_left.top() + int(4 * 54.32 * s), w - 4, h - 4);
    EXPECT_NE(first.image.copy(br_first), zero);
}

namespace {

// With the default margins these values compute to labels of 101.8 x 54.32 and gaps of 0.
labellayout::Values a4_values(double margins_lr = 3.2, double margins_tb = 12.7) {
    labellayout::Values v;
    v.paper_width = 210;
    v.paper_height = 297;
    v.margin_left = v.margin_right = margins_lr;
    v.margin_top = v.margin_bottom = margins_tb;
    v.rows = 5;
    v.columns = 2;
    return v;
}

} // namespace

// Checks which half of the result is stored: the label size when it is computed, the gaps when the
// size is typed. The values shown on the page are checked apart from the stored ones, as the two
// can differ.
TEST(LabelLayoutMath, SetupPageTable) {
    struct Case {
        const char* what;
        labellayout::Values v;
        bool size, gaps;
        labellayout::Page page;
        double width, height; // label size stored (NAN: not written)
        double gap_h, gap_v;  // gaps stored (NAN: not written)
        float shown_gap_h, shown_gap_v;
    };
    labellayout::Values gaps2 = a4_values();
    gaps2.gap_h = gaps2.gap_v = 2;
    labellayout::Values sized = a4_values();
    // Typed gaps of 2 give (203.6 - 2) / 2 = 100.8 and (271.6 - 8) / 5 = 52.72. A typed size of
    // 100 x 54 leaves gaps of 3.6 / 1 and 1.6 / 4 = 0.4. A width of 103.05 leaves -2.5, which is
    // stored as it is while both gaps show 0.
    const std::vector<Case> cases = {
        {"computed", a4_values(), false, false, {}, 101.8, 54.32, 0, 0, 0, 0},
        {"gaps by hand", gaps2, false, true, {0, 0, 2, 2}, 100.8, 52.72, NAN, NAN, 2, 2},
        {"size by hand", sized, true, false, {100, 54, 0, 0}, NAN, NAN, 3.6, 0.4, 3.6f, 0.4f},
        {"gap of -1.5 kept", sized, true, false, {102.55f, 54, 0, 0}, NAN, NAN, -1.5, 0.4, -1.5f, 0.4f},
        {"gap of -0.5 becomes 0", sized, true, false, {100, 54.72f, 0, 0}, NAN, NAN, 3.6, 0, 3.6f, 0},
        {"gap of -2.5 shows 0", sized, true, false, {103.05f, 54, 0, 0}, NAN, NAN, -2.5, 0.4, 0, 0},
    };
    for (const Case& c : cases) {
        const labellayout::Outcome o = labellayout::setup_page_layout(c.v, c.size, c.gaps, c.page);
        // NAN equals nothing, itself included, so the mark has to be tested with isnan. The width
        // stands for the height as well.
        if (std::isnan(c.width)) {
            EXPECT_FALSE(o.label_set) << c.what;
        } else {
            ASSERT_TRUE(o.label_set) << c.what;
            EXPECT_NEAR(o.label_width, c.width, 1e-9) << c.what;
            EXPECT_NEAR(o.label_height, c.height, 1e-9) << c.what;
        }
        if (std::isnan(c.gap_h)) {
            EXPECT_FALSE(o.gaps_set) << c.what;
        } else {
            ASSERT_TRUE(o.gaps_set) << c.what;
            // Looser than the label check, because typed sizes such as 102.55f carry single
            // precision error into the gap.
            EXPECT_NEAR(o.gap_h, c.gap_h, 1e-4) << c.what;
            EXPECT_NEAR(o.gap_v, c.gap_v, 1e-4) << c.what;
        }
        EXPECT_NEAR(o.shown.gap_h, c.shown_gap_h, 1e-5) << c.what;
        EXPECT_NEAR(o.shown.gap_v, c.shown_gap_v, 1e-5) << c.what;
    }
}

TEST(LabelLayoutMath, NegativeLabelSizeShowsZero) {
    labellayout::Values v = a4_values(150, 12.7);
    const labellayout::Outcome o = labellayout::setup_page_layout(v, false, false, {});
    // Side margins of 150 leave (210 - 300) / 2 = -45. The height is still a sound 54.32, yet both
    // sizes show 0.
    EXPECT_LT(o.label_width, 0);
    EXPECT_EQ(o.shown.label_width, 0);
    EXPECT_EQ(o.shown.label_height, 0);
    // The wizard writes back what it shows.
    const labellayout::Outcome w = labellayout::wizard_page_layout(v, false, false, {});
    EXPECT_EQ(w.label_width, 0);
    EXPECT_EQ(w.label_height, 0);
}

TEST(LabelLayoutMath, WizardWritesBackWhatThePageShows) {
    // All margins 0, size by hand 100 x 54, 5 rows and 2 columns: gaps 10 and 6.75.
    const labellayout::Outcome o = labellayout::wizard_page_layout(a4_values(0, 0), true, false, {100, 54, 0, 0});
    // Unlike the setup page, the wizard stores the label size and the gaps together, even when the
    // size was typed.
    ASSERT_TRUE(o.gaps_set && o.label_set);
    EXPECT_DOUBLE_EQ(o.gap_h, 10);
    EXPECT_DOUBLE_EQ(o.gap_v, 6.75);
    EXPECT_DOUBLE_EQ(o.label_width, 100);
    // Computed: 101.8 x 54.32 kept at single precision, without rounding to a tenth.
    const labellayout::Outcome c = labellayout::wizard_page_layout(a4_values(), false, false, {});
    EXPECT_DOUBLE_EQ(c.label_width, double(101.8f));
    EXPECT_DOUBLE_EQ(c.label_height, double(54.32f));
    // A refused gap is stored as the 0 shown.
    const labellayout::Outcome r = labellayout::wizard_page_layout(a4_values(), true, false, {103.05f, 54, 0, 0});
    // The setup page keeps -2.5 and 0.4 for the same input; here both become exactly 0.
    EXPECT_EQ(r.gap_h, 0);
    EXPECT_EQ(r.gap_v, 0);
}
