// The position page: its formulas, the angle box, and what OK and Cancel do to one object and to
// several, through the real sheet and canvas.
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

#include "platform/text/Text.h"
#include "tests/common/PropertyTestSupport.h"
#include "zelmark/editing/CCtrlDrawImage.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/Symbologies.h"
#include "zelmark/properties/CDataSourceProperty.h"
#include "zelmark/properties/CEllipseProperty.h"
#include "zelmark/properties/CFontProperty.h"
#include "zelmark/properties/CImageProperty.h"
#include "zelmark/properties/CLineNumberEdit.h"
#include "zelmark/properties/CPositionProperty.h"
#include "zelmark/properties/CRectangleProperty.h"
#include "zelmark/properties/PageControls.h"

using namespace zelmark;
using namespace proptest;
using platform::CPoint;

namespace {

// Types positions, angles and reference points into the position page and checks where the objects
// end up. A test makes objects on the board, selects them and opens the sheet with a callback,
// which shows the page, sets its controls and closes with OnOK or OnCancel; the objects or the
// saved document are compared afterwards. The page shows millimetres, while the board counts
// tenths of one with its zero at 2500, so 30 mm is 2500 + 300 = 2800. Reference points are
// numbered by rows: 0 is the top left, 4 the middle, 8 the bottom right.
class PositionPageTest : public ::testing::Test {
protected:
    // Has to stay above board: members are built in the order of their declaration, and board is
    // initialised from env.
    Environment env;
    Board board{env};
};

std::pair<CPoint, CPoint> ends(const CDrawBase* line) { return {line->first_corner, line->second_corner}; }

// Corners 0 and 3 have to lie diagonally opposite, for then their midpoint is the centre of a
// turned rectangle as well.
CPoint position_centre(const CRectangle* r) {
    return CPoint((r->corner[0].x + r->corner[3].x) / 2, (r->corner[0].y + r->corner[3].y) / 2);
}

} // namespace

TEST(PositionFormulas, StoredAnglesAnchorsAndBarcodeOrigins) {
    // Stored angles are radians within a quarter turn to either side: 45 degrees becomes -0.785,
    // 135 becomes 180 - 135 = 45 with a plus sign, and 0 and 180 both become 0. The long constant
    // is pi/2 rounded to single precision, about 4e-8 above the exact value, which the tolerance
    // of 1e-7 covers.
    for (auto [d, stored] : {std::pair{0.0, 0.0},
                             {90.0, 1.5707963705062866},
                             {180.0, 0.0},
                             {270.0, -1.5707963705062866},
                             {45.0, -0.7853981852531433},
                             {135.0, 0.7853981852531433}})
        EXPECT_NEAR(CPositionProperty::stored_angle(d), stored, 1e-7) << d;
    const double quarter = 1.5707963705062866;
    const CPoint p(1000, 1000);
    // A box 400 x 200 turned a quarter: width along (0, -1), height along (1, 0).
    struct {
        int point;
        double a;
        CPoint centre;
    } anchors[] = {{0, 0, {1200, 1100}},       {4, 0, {1000, 1000}},      {8, 0, {800, 900}},
                   {1, 0, {1000, 1100}},       {0, quarter, {1100, 800}}, {2, quarter, {1100, 1200}},
                   {-1, quarter, {1000, 1000}}};
    // The call takes the height (200) before the width (400). Upright, point 0 gives 1000 + 200
    // across and 1000 + 100 down. Turned a quarter, half the width goes up and half the height
    // goes right, so the same point gives (1000 + 100, 1000 - 200) = (1100, 800). Point -1 stands
    // for no reference point and returns p itself.
    for (const auto& c : anchors) {
        const CPoint m = CPositionProperty::anchor_to_center(p, c.point, 200, 400, c.a);
        EXPECT_EQ(m.x, c.centre.x) << c.point << " " << c.a;
        EXPECT_EQ(m.y, c.centre.y) << c.point << " " << c.a;
    }
    struct {
        int point, degrees;
        CPoint origin;
    } origins[] = {{0, 0, {1000, 1000}},   {0, 90, {1000, 1000}}, {4, 0, {900, 950}}, {4, 90, {950, 1100}},
                   {4, 180, {1100, 1050}}, {4, 270, {1050, 900}}, {8, 0, {800, 900}}, {-1, 90, {1000, 1000}}};
    // Here the width (200) comes before the height (100), the other way round from
    // anchor_to_center, and the angle is in degrees. The result is the barcode's own top left
    // corner, which turns with it: for the middle at 90 degrees it lies half a height left of p
    // and half a width below, (1000 - 50, 1000 + 100) = (950, 1100).
    for (const auto& c : origins) {
        const CPoint o = CPositionProperty::barcode_origin(p, c.point, 200, 100, c.degrees);
        EXPECT_NEAR(o.x, c.origin.x, 1) << c.point << " " << c.degrees;
        EXPECT_NEAR(o.y, c.origin.y, 1) << c.point << " " << c.degrees;
    }
}

TEST_F(PositionPageTest, AngleBoxKeepsWholeDegreesBelow360) {
    CDrawBase* r = board.make("rect", 2600, 2600, 2800, 2700);
    board.select({r});
    board.properties(r, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->angle_box()->currentText().toStdString(), "0");
        // Three outcomes are told apart: trailing letters are cut off ("12a" keeps "12"), a number
        // of 360 or more empties the box with one message, and a leading sign or blank empties it
        // without a message.
        struct {
            const char* typed;
            const char* kept;
            std::size_t messages;
        } cases[] = {{"12a", "12", 0}, {"360", "", 1}, {"400", "", 1},
                     {"-30", "", 0},   {" 30", "", 0}, {"359", "359", 0}};
        for (const auto& c : cases) {
            // The message list gathers over the whole visit, so it is emptied here to count one
            // case alone.
            env.messages.messages.clear();
            page->angle_box()->setEditText(c.typed);
            // Qt sends textEdited for a user's typing only, not for setEditText, so the test has
            // to send it for the page's check to run.
            emit page->angle_box()->lineEdit()->textEdited(c.typed);
            EXPECT_EQ(page->angle_box()->currentText().toStdString(), c.kept) << c.typed;
            EXPECT_EQ(env.messages.messages.size(), c.messages) << c.typed;
        }
        sheet.OnCancel();
    });
}

TEST_F(PositionPageTest, ARectangleIsPlacedByItsReferencePoint) {
    auto* r = dynamic_cast<CRectangle*>(board.make("rect", 2600, 2600, 3000, 2800));
    ASSERT_NE(r, nullptr);
    board.select({r});
    board.properties(r, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
        // Entry 4 is the middle, so the numbers typed below are where the centre has to land.
        page->reference_list()->setCurrentIndex(4);
        type_text(page->x_edit(), "30");
        type_text(page->y_edit(), "20");
        sheet.OnOK();
    });
    EXPECT_NEAR(position_centre(r).x, 2500 + 300, 2);
    EXPECT_NEAR(position_centre(r).y, 2500 + 200, 2);
    // The object stores the chosen point counted from 1: list entry 4 is kept as mode 5.
    EXPECT_EQ(r->rotation_center_mode, 5);
}

TEST_F(PositionPageTest, AnUntouchedOkLeavesASingleLineWhereItIs) {
    CDrawBase* line = board.make("line", 2611, 2633, 2877, 2701);
    ASSERT_NE(line, nullptr);
    board.select({line});
    const auto before = ends(line);
    board.properties(line, [&](CDrawPropertySheet& sheet) {
        ASSERT_NE(show<CPositionProperty>(sheet, CPropertyPage::kPosition), nullptr);
        // Showing the page must not move the line by itself; the comparison is exact here, while
        // after OK one board unit of rounding is allowed.
        EXPECT_EQ(ends(line), before);
        sheet.OnOK();
    });
    EXPECT_NEAR(line->first_corner.x, before.first.x, 1);
    EXPECT_NEAR(line->first_corner.y, before.first.y, 1);
    EXPECT_NEAR(line->second_corner.x, before.second.x, 1);
    EXPECT_NEAR(line->second_corner.y, before.second.y, 1);
}

TEST_F(PositionPageTest, TypingMovesASingleLineAndCancelPutsItBack) {
    CDrawBase* line = board.make("line", 2600, 2650, 2800, 2650);
    board.select({line});
    const std::string before = board.save();
    board.properties(line, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
        type_text(page->x_edit(), "40");
        // The line moves while the sheet is still open. Without this check the test would also
        // pass for a page that ignores the typing, since Cancel would then have nothing to put
        // back.
        EXPECT_NE(ends(line).first.x, 2600);
        sheet.OnCancel();
    });
    EXPECT_EQ(board.save(), before);
}

TEST_F(PositionPageTest, SeveralObjectsMoveByTheOffsetOnlyAndOnce) {
    CDrawBase* a = board.make("line", 2600, 2600, 2800, 2700);
    CDrawBase* b = board.make("line", 2650, 2900, 2900, 2900);
    auto* r = dynamic_cast<CRectangle*>(board.make("rect", 3000, 2600, 3100, 2700));
    board.select({a, b, r});
    const auto a0 = ends(a), b0 = ends(b);
    const CPoint r0 = position_centre(r);
    board.properties(a, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
        EXPECT_FALSE(page->angle_box()->isEnabled());
        // The new value is built from the shown one, because for several objects the page works
        // with the difference between the two: 5.0 mm more moves each object by 50 units, wherever
        // it stands.
        const double x = pagectl::number_of(page->x_edit());
        type_text(page->x_edit(), platform::text::format("%.1f", x + 5.0));
        sheet.OnOK();
        // The shown position now is where OK put the selection: a second OK moves nothing more.
        sheet.OnOK();
    });
    for (auto [line, start] : {std::pair{a, a0}, {b, b0}}) {
        EXPECT_EQ(line->first_corner.x, start.first.x + 50);
        EXPECT_EQ(line->first_corner.y, start.first.y);
        EXPECT_EQ(line->second_corner.x, start.second.x + 50);
        EXPECT_EQ(line->second_corner.y, start.second.y);
    }
    // The rectangle is compared through its centre and with one unit of tolerance, while the lines
    // above have to match exactly.
    EXPECT_NEAR(position_centre(r).x, r0.x + 50, 1);
    EXPECT_NEAR(position_centre(r).y, r0.y, 1);
}

TEST_F(PositionPageTest, TwoHundredObjectsAreSeveralAndTheDefaultObjectGetsNothing) {
    std::vector<CDrawBase*> rects;
    // The squares are 40 wide and only 3 apart, so they overlap, and the last one starts at 2600 +
    // 199 * 3 = 3197.
    for (int i = 0; i < 200; ++i) rects.push_back(board.make("rect", 2600 + i * 3, 2600, 2640 + i * 3, 2640));
    board.select(rects);
    board.properties(rects.front(), [&](CDrawPropertySheet& sheet) {
        auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
        EXPECT_EQ(page->selection_count(), 200);
        EXPECT_FALSE(page->angle_box()->isEnabled());
        sheet.OnCancel();
    });
    // In the default object's sheet the page shows nothing and moves no selected object.
    const std::string before = board.save();
    board.default_properties(3, [&](CDrawPropertySheet& sheet) {
        auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
        EXPECT_TRUE(page->x_edit()->text().isEmpty());
        EXPECT_FALSE(page->x_edit()->isEnabled());
        sheet.OnOK();
    });
    EXPECT_EQ(board.save(), before);
}

// Another page of the same visit changes the object's size (its data, its font, its width) while
// the position page gets a reference point and a position: after OK, and after undo and redo, the
// reference point is where it was typed, as the page shows it when opened again and as the
// object's box says.
TEST_F(PositionPageTest, ATypedPositionHoldsWhateverElseTheVisitChanged) {
    // Changes the content through the edit of the data source page alone, so the object's new size
    // has to be worked out by the sheet before the typed point can be placed.
    auto longer_data = [](CDrawPropertySheet& sheet) {
        show<CDataSourceProperty>(sheet, CPropertyPage::kDatasource)
            ->basic_panel()
            ->editor(0)
            ->value_edit->setText("A much longer content than the one before");
    };
    auto picture = [&] {
        const auto path = env.home / "box.png";
        QImage img(120, 80, QImage::Format_RGB32);
        img.fill(Qt::black);
        EXPECT_TRUE(img.save(QString::fromStdString(path.string())));
        auto* p = dynamic_cast<CImage*>(board.make("image", 3000, 2800, 0, 0));
        auto* images = dynamic_cast<CCtrlDrawImage*>(board.canvas.get_controller(CDrawBase::kImage));
        // The result has to be 1 for a loaded file; a picture left without its pixels would make
        // the size change below meaningless.
        EXPECT_EQ(images->load_image_file(p, path.string()), 1);
        p->apply_effects();
        return static_cast<CDrawBase*>(p);
    };
    struct Case {
        const char* what;
        std::function<CDrawBase*()> make;
        std::function<void(CDrawPropertySheet&)> change;
        int reference; // -1: the page's own choice
        int rotation;  // barcodes: the rotation list's entry, -1 none
        // The left and top of the object's box in millimetres when the typed point is its top-left.
        bool box_check;
    } cases[] = {
        {"text, longer data", [&] { return board.make("text", 3000, 2800, 0, 0); }, longer_data, 0, -1, true},
        {"text, larger font", [&] { return board.make("text", 3000, 2800, 0, 0); },
         [](CDrawPropertySheet& sheet) {
             show<CFontProperty>(sheet, CPropertyPage::kFont)->size_list()->setEditText("28");
         },
         0, -1, true},
        {"text, longer data, middle", [&] { return board.make("text", 3000, 2800, 0, 0); }, longer_data, 4, -1, false},
        {"rectangle, wider", [&] { return board.make("rect", 3000, 2800, 3200, 2900); },
         [](CDrawPropertySheet& sheet) {
             type_text(show<CRectangleProperty>(sheet, CPropertyPage::kRectangle)->width_edit(), "45");
         },
         0, -1, true},
        {"ellipse, wider", [&] { return board.make("ellipse", 3000, 2800, 3200, 2900); },
         [](CDrawPropertySheet& sheet) {
             type_text(show<CEllipseProperty>(sheet, CPropertyPage::kEllipse)->width_edit(), "45");
         },
         8, -1, false},
        {"picture, wider", picture,
         [](CDrawPropertySheet& sheet) {
             auto* page = show<CImageProperty>(sheet, CPropertyPage::kPicture);
             page->button(CImageProperty::IDC_FIT)->click();
             type_text(page->field(CImageProperty::IDC_WIDTH), "50");
             type_text(page->field(CImageProperty::IDC_HEIGHT), "20");
         },
         -1, -1, false},
        {"Code 128, longer data", [&] { return board.make_barcode(symbology::kCode128, 3000, 2800, "AB"); },
         longer_data, 4, -1, false},
        {"QR Code turned, longer data", [&] { return board.make_barcode(symbology::kQrCode, 3000, 2800, "AB"); },
         longer_data, 0, 1, false},
    };
    for (const Case& c : cases) {
        CDrawBase* o = c.make();
        ASSERT_NE(o, nullptr) << c.what;
        board.select({o});
        board.paint();
        int reference = -1;
        board.properties(o, [&](CDrawPropertySheet& sheet) {
            // The other page is changed first and the position typed last, but both are applied by
            // one OK: the point has to be placed with the new size, not with the size the object
            // had when the sheet opened.
            c.change(sheet);
            auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
            if (c.reference >= 0) {
                page->reference_list()->setCurrentIndex(c.reference);
                // setCurrentIndex does not send activated, which Qt keeps for a choice made by the
                // user, so it is sent by hand.
                emit page->reference_list()->activated(c.reference);
            }
            if (c.rotation >= 0) page->rotation_list()->setCurrentIndex(c.rotation);
            // Read back from the page instead of taken from the case, since a case with -1 leaves
            // the choice to the page and the second visit has to show that same entry.
            reference = page->reference_list()->currentIndex();
            type_text(page->x_edit(), "60.5");
            type_text(page->y_edit(), "30");
            sheet.OnOK();
        });
        // Undone and redone; the object may come back as another copy of it.
        const std::string placed = board.save();
        // Type and id are noted before the undo, because the pointer o may not be the live object
        // once the step has been redone.
        const int kind = o->get_type(), id = o->get_id();
        board.canvas.undo(&board.dc, &board.view);
        // Makes sure the undo took something back; otherwise the redo would prove nothing.
        EXPECT_NE(board.save(), placed) << c.what;
        board.canvas.redo(&board.dc, &board.view);
        // Objects marked deleted stay in the list, so they have to be skipped: a former copy may
        // carry the same type and id.
        for (CDrawBase* x : board.doc.all_objects)
            if (!x->deleted && x->get_type() == kind && x->get_id() == id) o = x;
        board.select({o});
        board.paint();
        // The view's repaint puts its single selected object's rotation centre on its chosen point.
        o->set_rotation_center(o->rotation_center_mode, 0, 0);
        // A second visit without changes reads the position from the object itself. The tolerance
        // of 0.15 mm allows for the one decimal shown and about one board unit of rounding.
        board.properties(o, [&](CDrawPropertySheet& sheet) {
            auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
            EXPECT_EQ(page->reference_list()->currentIndex(), reference) << c.what;
            EXPECT_NEAR(pagectl::number_of(page->x_edit()), 60.5, 0.15) << c.what;
            EXPECT_NEAR(pagectl::number_of(page->y_edit()), 30, 0.15) << c.what;
            sheet.OnCancel();
        });
        // An independent check that does not go through the page: with the top left typed as 60.5
        // and 30, the box has to start near 2500 + 605 = 3105 and 2500 + 300 = 2800, within 3
        // units.
        if (c.box_check) {
            platform::CRect r;
            o->get_bounds(&r, 1.0, 0);
            EXPECT_NEAR((r.left - 2500) / 10.0, 60.5, 0.3) << c.what;
            EXPECT_NEAR((r.top - 2500) / 10.0, 30, 0.3) << c.what;
        }
        // Leaves no live object behind for the next case; the objects stay in the list and are
        // only marked.
        for (CDrawBase* x : board.doc.all_objects) x->deleted = 1;
    }
}

// A typed position reads back as typed after OK, to the tenth of a millimetre the page shows, for
// the bottom right corner as the reference point (the one furthest from the centre it is laid out
// from).
TEST_F(PositionPageTest, ATypedPositionReadsBackAsTyped) {
    // The shown text is compared as a string, so the decimals count too: "10" comes back as
    // "10.0", and "12.35", which is 123.5 board units, as "12.4".
    struct Case {
        const char *x, *y;
        const char* shown;
    } cases[] = {{"10", "20", "10.0 20.0"}, {"0.1", "12.35", "0.1 12.4"}, {"7.7", "33.3", "7.7 33.3"}};
    for (const char* tool : {"text", "rect"})
        for (int reference : {8}) {
            CDrawBase* o = board.make(tool, 2600, 2600, 2800, 2700);
            ASSERT_NE(o, nullptr) << tool;
            // One object goes through all three cases, so the second starts from 10.0 20.0, where
            // the first left it; an error that adds up from visit to visit would show.
            for (const Case& c : cases) {
                const std::string what = platform::text::format("%s, point %d, typed %s %s", tool, reference, c.x, c.y);
                board.select({o});
                board.properties(o, [&](CDrawPropertySheet& sheet) {
                    auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
                    page->reference_list()->setCurrentIndex(reference);
                    emit page->reference_list()->activated(reference);
                    type_text(page->x_edit(), c.x);
                    type_text(page->y_edit(), c.y);
                    sheet.OnOK();
                });
                board.paint();
                // Puts the rotation centre back on the stored point with no offset before the page
                // reads it, as the test before this one does.
                o->set_rotation_center(o->rotation_center_mode, 0, 0);
                board.properties(o, [&](CDrawPropertySheet& sheet) {
                    auto* page = show<CPositionProperty>(sheet, CPropertyPage::kPosition);
                    EXPECT_EQ((page->x_edit()->text() + " " + page->y_edit()->text()).toStdString(), c.shown) << what;
                    sheet.OnCancel();
                });
            }
            o->deleted = 1;
        }
}
