// The ellipse page: what it shows of one or several ellipses, its range checks and circle box,
// and what OK keeps of values that differ.
#include <QCheckBox>
#include <gtest/gtest.h>

#include "tests/common/PropertyTestSupport.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/properties/CEllipseProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/widgets/CColorButton.h"

using namespace zelmark;
using namespace proptest;

namespace {

// Checks the ellipse page through an opened sheet, first with one ellipse and then with two that
// differ. The first test works the fields and ends in Cancel, so its checks read the widgets. The
// second presses OK without an edit and then reads the ellipses, to show that values displayed as
// mixed are not written over them.
class EllipsePageTest : public ::testing::Test {
protected:
    Environment env;
    Board board{env};
};

} // namespace

TEST_F(EllipsePageTest, RangeChecksAndTheCircleBox) {
    CDrawBase* e = board.make("ellipse", 2600, 2600, 2900, 2800);
    board.select({e});
    board.properties(e, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CEllipseProperty>(sheet, CPropertyPage::kEllipse);
        ASSERT_NE(page, nullptr);
        // The box runs from 2600 to 2900, so 300 board units show as "30.0", ten to one displayed
        // unit.
        EXPECT_EQ(pagectl::text_of(page->width_edit()), "30.0");
        EXPECT_EQ(pagectl::text_of(page->height_edit()), "20.0");
        struct {
            const char* typed;
            const char* result;
            std::size_t messages;
        } cases[] = {{"-3", "0.1", 1}, {"2000", "1524.0", 1}, {"0", "0", 0}};
        for (const auto& c : cases) {
            env.messages.messages.clear();
            type_text(page->line_width_edit(), c.typed);
            EXPECT_EQ(pagectl::text_of(page->line_width_edit()), c.result) << c.typed;
            EXPECT_EQ(env.messages.messages.size(), c.messages) << c.typed;
        }
        // Checking the circle box takes the smaller side for both.
        page->circle_box()->click();
        EXPECT_EQ(pagectl::text_of(page->width_edit()), "20.0");
        // While the box is checked, a typed width is copied to the height.
        type_text(page->width_edit(), "25");
        EXPECT_EQ(pagectl::text_of(page->height_edit()), "25.0");
        page->circle_box()->click();
        page->width_edit()->setText("0");
        page->height_edit()->setText("5.0");
        page->circle_box()->click();
        // With a width of 0 the smaller side is 0, and the height is then left empty.
        EXPECT_EQ(pagectl::text_of(page->height_edit()), "");
        sheet.OnCancel();
    });
}

TEST_F(EllipsePageTest, SeveralEllipsesKeepWhatDiffers) {
    auto* a = dynamic_cast<CEllipse*>(board.make("ellipse", 2600, 2600, 2800, 2700));
    // 202 units wide against 200 for the first, with equal heights: the width field is empty while
    // the height still shows "10.0".
    auto* b = dynamic_cast<CEllipse*>(board.make("ellipse", 2900, 2600, 3102, 2700));
    a->circle = 1;
    b->color = 0x0000FF;
    board.select({a, b});
    board.properties(a, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CEllipseProperty>(sheet, CPropertyPage::kEllipse);
        EXPECT_TRUE(pagectl::text_of(page->width_edit()).empty());
        EXPECT_EQ(pagectl::text_of(page->height_edit()), "10.0");
        EXPECT_EQ(page->circle_box()->checkState(), Qt::PartiallyChecked);
        // State 2 is the colour button's mark for colours that differ.
        EXPECT_EQ(page->line_colour()->get_color_state(), 2);
        sheet.OnOK();
    });
    // An empty width on OK leaves both widths alone. Writing one value to both would fail one of
    // these checks.
    EXPECT_NEAR(a->get_scaled_width(1.0), 200, 1);
    EXPECT_NEAR(b->get_scaled_width(1.0), 202, 1);
    EXPECT_EQ(a->circle, 1);
    EXPECT_EQ(b->circle, 0);
    EXPECT_EQ(a->color, 0u);
    EXPECT_EQ(b->color, 0x0000FFu);
}
