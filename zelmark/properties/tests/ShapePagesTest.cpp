// The line, rectangle and picture pages through the real sheet: range checks, a line laid out by
// its length, rectangles sized about their own centres, picture sizes with proportion, and Cancel.
#include <QAbstractButton>
#include <QImage>
#include <gtest/gtest.h>

#include "tests/common/PropertyTestSupport.h"
#include "zelmark/editing/CCtrlDrawImage.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/properties/CImageProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CLineProperty.h"
#include "zelmark/properties/CRectangleProperty.h"
#include "zelmark/properties/PageControls.h"
#include "zelmark/services/CShellDialogs.h"

using namespace zelmark;
using namespace proptest;
using platform::CPoint;

namespace {

// Types sizes and ranges into the line, rectangle and picture pages and compares the fields, the
// objects and the saved document. Each test selects its objects first, then works on the sheet
// inside a callback that ends with OnOK or OnCancel. Fields hold millimetres and the board counts
// tenths of one from 2500, so a line from 2600 to 2800 is 20.0 long. Some edits reach the objects
// at once and others wait for OK, which is why several checks look at an object while the sheet is
// still open.
class ShapePagesTest : public ::testing::Test {
protected:
    Environment env;
    Board board{env};

    // A picture loaded from a black PNG of the given pixel size.
    CImage* picture(const char* name, int w, int h, int x) {
        const auto path = env.home / name;
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::black);
        EXPECT_TRUE(img.save(QString::fromStdString(path.string())));
        auto* p = dynamic_cast<CImage*>(board.make("image", x, 2600, 0, 0));
        EXPECT_NE(p, nullptr);
        auto* images = dynamic_cast<CCtrlDrawImage*>(board.canvas.get_controller(CDrawBase::kImage));
        EXPECT_EQ(images->load_image_file(p, path.string()), 1);
        p->apply_effects();
        return p;
    }
};

// The program's file dialog, answering with one path.
class OnePath : public CShellDialogs {
public:
    // Returning true stands for a user who picked a file. The path goes back through the request,
    // while the filter and the number of runs are kept for the test to check.
    bool run_file_dialog(file_dialog_request& request) override {
        ++runs;
        filter = request.filter;
        request.path = path;
        return true;
    }
    std::string path, filter;
    int runs = 0;
};

CPoint rect_centre(const CRectangle* r) {
    return CPoint((r->corner[0].x + r->corner[3].x) / 2, (r->corner[0].y + r->corner[3].y) / 2);
}

} // namespace

TEST_F(ShapePagesTest, LineFieldsAreCheckedAgainstTheirRanges) {
    CDrawBase* line = board.make("line", 2600, 2600, 2800, 2600);
    board.select({line});
    board.properties(line, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CLineProperty>(sheet, CPropertyPage::kLine);
        ASSERT_NE(page, nullptr);
        // A value out of range is replaced by the nearest one allowed: -254 becomes -253.9, so
        // that limit itself is already outside, while 1270 is accepted as it stands. A length must
        // be at least 0.1, but a thickness may be 0.
        struct {
            int id;
            const char* typed;
            const char* result;
        } cases[] = {{CLineProperty::IDC_X1, "-254", "-253.9"}, {CLineProperty::IDC_Y2, "1270.5", "1270"},
                     {CLineProperty::IDC_X2, "1270", "1270"},   {CLineProperty::IDC_LENGTH, "-1", "0.1"},
                     {CLineProperty::IDC_THICKNESS, "0", "0"},  {CLineProperty::IDC_THICKNESS, "1600", "1524"}};
        for (const auto& c : cases) {
            env.messages.messages.clear();
            type_text(page->edit(c.id), c.typed);
            EXPECT_EQ(pagectl::text_of(page->edit(c.id)), c.result) << c.typed;
            // A field that keeps its text means that the value was accepted, so no message is due;
            // a replaced value has to bring exactly one.
            EXPECT_EQ(env.messages.messages.size(), std::string(c.typed) == c.result ? 0u : 1u) << c.typed;
        }
        sheet.OnCancel();
    });
}

TEST_F(ShapePagesTest, ASingleLineIsLaidOutByItsLengthOnOk) {
    // The centre lies at 2700, which is 20 mm. A length of 40 puts the ends at 20 - 20 = 0 and 20
    // + 20 = 40, on the board 2500 and 2900.
    auto* line = dynamic_cast<CLine*>(board.make("line", 2600, 2600, 2800, 2600));
    board.select({line});
    board.properties(line, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CLineProperty>(sheet, CPropertyPage::kLine);
        EXPECT_EQ(pagectl::text_of(page->edit(CLineProperty::IDC_LENGTH)), "20.0");
        type_text(page->edit(CLineProperty::IDC_LENGTH), "40");
        // The ends follow the length about the centre; the line itself waits for OK.
        EXPECT_EQ(pagectl::text_of(page->edit(CLineProperty::IDC_X1)), "0.0");
        EXPECT_EQ(pagectl::text_of(page->edit(CLineProperty::IDC_X2)), "40.0");
        EXPECT_EQ(line->second_corner.x, 2800);
        sheet.OnOK();
    });
    EXPECT_EQ(line->first_corner.x, 2500);
    EXPECT_EQ(line->second_corner.x, 2900);
}

TEST_F(ShapePagesTest, SeveralLinesReLaidByALengthComeBackOnCancel) {
    CDrawBase* a = board.make("line", 2600, 2600, 2800, 2600);
    CDrawBase* b = board.make("line", 2600, 2700, 2700, 2800);
    board.select({a, b});
    const std::string before = board.save();
    board.properties(a, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CLineProperty>(sheet, CPropertyPage::kLine);
        // The lines are 200 and about 141 units long, so there is no common length to show.
        EXPECT_TRUE(pagectl::text_of(page->edit(CLineProperty::IDC_LENGTH)).empty());
        type_text(page->edit(CLineProperty::IDC_LENGTH), "5");
        // With several lines the typed length is laid out at once, unlike for a single line, so
        // Cancel has real changes to take back.
        EXPECT_NE(a->second_corner.x, 2800);
        sheet.OnCancel();
    });
    EXPECT_EQ(board.save(), before);
}

TEST_F(ShapePagesTest, RectanglesTakeAWidthAboutTheirOwnCentres) {
    std::vector<CRectangle*> rects;
    // The widths are all 200, but the heights are 100, 120 and 140; that is why the page shows
    // "20.0" for the width and nothing for the height.
    for (int i = 0; i < 3; ++i)
        rects.push_back(
            dynamic_cast<CRectangle*>(board.make("rect", 2600 + i * 300, 2600, 2800 + i * 300, 2700 + i * 20)));
    std::vector<CPoint> centres;
    std::vector<double> heights;
    // Taken before the sheet opens, as the values that a change of the width alone must leave in
    // place.
    for (auto* r : rects) centres.push_back(rect_centre(r)), heights.push_back(r->get_scaled_height(1.0));
    board.select({rects.begin(), rects.end()});
    board.properties(rects.front(), [&](CDrawPropertySheet& sheet) {
        auto* page = show<CRectangleProperty>(sheet, CPropertyPage::kRectangle);
        EXPECT_EQ(pagectl::text_of(page->width_edit()), "20.0");
        EXPECT_TRUE(pagectl::text_of(page->height_edit()).empty());
        type_text(page->width_edit(), "25");
        sheet.OnOK();
    });
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // 25 mm are 250 board units; the tolerance of one unit allows for corners rounded to whole
        // units on both sides of the centre.
        EXPECT_NEAR(rects[i]->get_scaled_width(1.0), 250, 1) << i;
        EXPECT_NEAR(rects[i]->get_scaled_height(1.0), heights[i], 1) << i;
        EXPECT_NEAR(rect_centre(rects[i]).x, centres[i].x, 1) << i;
        EXPECT_NEAR(rect_centre(rects[i]).y, centres[i].y, 1) << i;
    }
}

TEST_F(ShapePagesTest, PictureSizesKeepTheProportionAndCancelKeepsTheMode) {
    CImage* p = picture("wide.png", 200, 100, 2600);
    ASSERT_NE(p, nullptr);
    board.select({p});
    const std::string before = board.save();
    board.properties(p, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CImageProperty>(sheet, CPropertyPage::kPicture);
        ASSERT_NE(page, nullptr);
        page->button(CImageProperty::IDC_FIT)->click();
        // The click changes the object's mode before any OK, so Cancel has to restore it as well
        // as the fields.
        EXPECT_EQ(p->size_mode, 2);
        // Set directly and not typed, so that both fields hold values out of proportion when the
        // handler below is called.
        page->field(CImageProperty::IDC_WIDTH)->setText("40.0");
        page->field(CImageProperty::IDC_HEIGHT)->setText("30.0");
        // The height leads: the picture is 200 by 100 pixels, twice as wide as high, so a height
        // of 30 gives a width of 60 and the typed 40 is dropped.
        page->on_keep_proportion();
        EXPECT_EQ(pagectl::text_of(page->field(CImageProperty::IDC_WIDTH)), "60.0");
        EXPECT_EQ(pagectl::text_of(page->field(CImageProperty::IDC_HEIGHT)), "30.0");
        sheet.OnCancel();
    });
    EXPECT_EQ(board.save(), before);
}

TEST_F(ShapePagesTest, SelectRunsTheFileDialogTheSheetWasHandedAndShowsThePicturesSize) {
    CImage* p = picture("first.png", 200, 100, 2600);
    ASSERT_NE(p, nullptr);
    // Chosen with another shape than the first picture, so that the size shown later can come from
    // the newly selected file only.
    QImage tall(120, 300, QImage::Format_RGB32);
    tall.fill(Qt::black);
    const std::string tall_path = (env.home / "tall.png").string();
    ASSERT_TRUE(tall.save(QString::fromStdString(tall_path)));
    OnePath files;
    files.path = tall_path;
    // The runner has to be replaced before the sheet is opened, since it is what hands the file
    // dialog on to the pages.
    board.host.runner = CPropertySheetRunner(files, board.host.data_sources);
    board.select({p});
    board.properties(p, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CImageProperty>(sheet, CPropertyPage::kPicture);
        ASSERT_NE(page, nullptr);
        page->button(CImageProperty::IDC_SELECT)->click();
        EXPECT_EQ(files.runs, 1);
        EXPECT_EQ(files.filter, "(*.bmp)|*.*||");
        EXPECT_EQ(pagectl::text_of(platform::resources::find_control(page, CImageProperty::IDC_FILE)), tall_path);
        // A pixel counts as a tenth of a millimetre here: 120 by 300 pixels are shown as 12.0 by
        // 30.0.
        EXPECT_EQ(pagectl::text_of(page->field(CImageProperty::IDC_WIDTH)), "12.0");
        EXPECT_EQ(pagectl::text_of(page->field(CImageProperty::IDC_HEIGHT)), "30.0");
        sheet.OnCancel();
    });
}

TEST_F(ShapePagesTest, SeveralPicturesKeepTheirFilesAndFlagsOnAnUntouchedOk) {
    CImage* a = picture("a.png", 200, 100, 2600);
    CImage* b = picture("b.png", 100, 100, 3000);
    ASSERT_TRUE(a && b);
    // The flags are set differently on the two pictures, so a page that wrote one common state to
    // both would change at least one of them.
    a->mirror = 1;
    b->flip = 1;
    b->keep_proportion = 0;
    board.select({a, b});
    const std::string before = board.save();
    board.properties(a, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CImageProperty>(sheet, CPropertyPage::kPicture);
        ASSERT_NE(page, nullptr);
        // A flag on which the pictures disagree has its box disabled, and the file field stays
        // empty because the two names differ.
        EXPECT_FALSE(page->button(CImageProperty::IDC_MIRROR_H)->isEnabled());
        EXPECT_TRUE(pagectl::text_of(platform::resources::find_control(page, CImageProperty::IDC_FILE)).empty());
        sheet.OnOK();
    });
    // No file is loaded for the empty name (no error box), and no flag comes from a disabled box.
    EXPECT_TRUE(env.messages.messages.empty());
    EXPECT_EQ(board.save(), before);
    EXPECT_EQ(a->mirror, 1);
    EXPECT_EQ(b->flip, 1);
    EXPECT_EQ(b->keep_proportion, 0);
}

TEST_F(ShapePagesTest, TheDefaultPictureAloneTakesTheDefaultSheet) {
    CImage* p = picture("sel.png", 200, 100, 2600);
    ASSERT_NE(p, nullptr);
    board.select({p});
    const std::string before = board.save();
    // A borrowed pointer: the document keeps ownership. It is read again after OK, so the checks
    // below rely on the sheet changing this very object.
    CImage* proto = board.doc.prototype_image.get();
    ASSERT_NE(proto, nullptr);
    board.default_properties(5, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CImageProperty>(sheet, CPropertyPage::kPicture);
        ASSERT_NE(page, nullptr);
        page->button(CImageProperty::IDC_FIT)->click();
        type_text(page->field(CImageProperty::IDC_WIDTH), "30");
        type_text(page->field(CImageProperty::IDC_HEIGHT), "20");
        sheet.OnOK();
    });
    EXPECT_EQ(board.save(), before);
    // The selected picture keeps mode 0 although its own type's default has changed, for the
    // default sheet works on the prototype and not on the selection.
    EXPECT_EQ(p->size_mode, 0);
    EXPECT_EQ(proto->size_mode, 2);
    // The display size is stored multiplied by the reference scale; divided by it, 30 mm come out
    // as 300 board units and 20 mm as 200.
    EXPECT_NEAR(proto->display_size.x / proto->reference_scale, 300, 1);
    EXPECT_NEAR(proto->display_size.y / proto->reference_scale, 200, 1);
}
