// The canvas's barcode controller: its symbology table, printer-dot snapping, creation by a click,
// handle hit tests and handle drags of every family at the four rotations, the release of a
// handle before a drag, quarter turns, moves and selection by click and rubber band.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "BarcodeControllerFixture.h"
#include "zelmark/barcode/Barcodes.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"

using namespace zelmark;
using bcfixture::Env;
using bcfixture::Label;
using platform::CPoint;
using platform::CRect;

namespace {

// Returns the rectangle by value so that outlines taken before and after an action can be held
// side by side. The callers leave zoom at 1.0, so outlines compare directly even when a barcode is
// stored at another scale.
CRect bounds_of(CBarcodeBase* o, double zoom = 1.0) {
    CRect r;
    o->get_bounds(&r, zoom, 0);
    return r;
}

// The width is widened before the multiplication, so the product is formed in 64 bits and a large
// outline can't overflow int.
long long area(const CRect& r) { return static_cast<long long>(r.Width()) * r.Height(); }

} // namespace

// Compares the dynamic class of each controller in the table with the one the factory makes for
// the same number, so a table entry put in the wrong place fails even though it isn't null.
TEST(BarcodeController, TableFindsTheControllerOfEverySymbology) {
    CCtrlBarcode c;
    for (int type = 0; type < 24; ++type) {
        CCtrlBarcodeBase* found = c.find_controller(type);
        ASSERT_NE(found, nullptr) << type;
        const auto expected = CSymbologyControllers::create(type);
        // typeid gives the dynamic class only through a reference to the object. Applied to the
        // two pointers it would compare the same static pointer type and pass for every number.
        const CCtrlBarcodeBase& found_controller = *found;
        const CCtrlBarcodeBase& expected_controller = *expected;
        EXPECT_EQ(typeid(found_controller), typeid(expected_controller)) << type;
    }
    // 24 is the first number past the table. The lookup has to answer null on both sides of the
    // range, -1 included, instead of indexing outside it.
    for (int type : {24, 29, 30, 255, -1}) EXPECT_EQ(c.find_controller(type), nullptr) << type;
}

TEST(BarcodeController, SnapsTheNarrowWidthToWholePrinterDots) {
    // A dpi of 0 stands for a document without a printer name, where the dot is 0.125 mm. There
    // 0.3125 mm is exactly 2.5 dots and falls to 2, while 0.32 mm is 2.56 dots and rises to 3,
    // which is 0.375 mm.
    struct Case {
        int dpi;
        double width, expected;
    } cases[] = {
        {203, 0.19, 2 * 25.4 / 203},
        {0, 0.1, 0.125},
        {0, 0.1875, 0.125}, // a tie goes to the smaller
        {0, 7.0, 50 * 0.125},
        {0, 0.3125, 0.25},
        {0, 0.32, 0.375},
        {300, 0.2, 2 * 25.4 / 300},
        {300, 0.0, 25.4 / 300},
        {203, 6.3, 50 * 25.4 / 203},
        {0, 0.125 * 49 + 0.07, 0.125 * 50},
    };
    for (const Case& k : cases) {
        // The environment needs a real resolution even in the rows without a printer. What makes
        // those rows different is the printer name cleared below.
        Env env(k.dpi == 0 ? 203 : k.dpi);
        Label l(env);
        if (k.dpi == 0) l.doc.paper_format.printer.printer_name.clear();
        // With the stored resolution at 0, the dpi of the row can reach the controller only
        // through Env. A later test sets this field to a value and sees that value win.
        l.doc.paper_format.printer.resolution = 0;
        // The dot size has to be current before snap_to_dots uses it. This barcode is built
        // directly and not by a click, so both steps are called by hand.
        l.barcodes.update_dot_size(&l.view);
        CBarcode_Code128 o;
        o.narrow_width_mm = k.width;
        l.barcodes.snap_to_dots(&o);
        EXPECT_NEAR(o.narrow_width_mm, k.expected, 1e-12) << k.dpi << " dpi, " << k.width << " mm";
        EXPECT_DOUBLE_EQ(o.dot_size_mm, k.dpi ? 25.4 / k.dpi : 0.125);
    }
}

// Another printer re-snaps a barcode the next time it is drawn, through any drawing pass.
TEST(BarcodeController, DrawingResnapsAfterAPrinterChange) {
    // The dot size is kept per barcode and refreshed when that barcode is drawn. One barcode is
    // drawn after the change and the other is left alone, to show that the refresh is not made for
    // the whole label at once.
    Env env(203);
    Label l(env);
    CBarcodeBase* o = l.click(5, CPoint(100, 100), "RESNAP");
    CBarcodeBase* other = l.click(5, CPoint(100, 400), "OTHER");
    EXPECT_DOUBLE_EQ(o->dot_size_mm, 25.4 / 203);
    l.doc.paper_format.printer.resolution = 300;
    // The rectangle is deliberately not empty: the check below that mark_offsets is an empty
    // rectangle again would prove nothing if an empty one had been passed in.
    l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 1, CRect(1, 2, 3, 4), 0, o);
    EXPECT_DOUBLE_EQ(o->dot_size_mm, 25.4 / 300);
    const double dots = o->narrow_width_mm / (25.4 / 300);
    // A whole number of the new dots is expected, within a hundredth of a dot, so the width itself
    // was snapped again and not just the stored dot size.
    EXPECT_NEAR(dots, std::round(dots), 0.01);
    EXPECT_EQ(o->mark_offsets, CRect()); // cleared after the draw
    // Still the old dot: drawing one barcode must not touch another that was not drawn.
    EXPECT_DOUBLE_EQ(other->dot_size_mm, 25.4 / 203);
    l.select(o);
    // Now o is selected and other is not, and the pass still reaches other, which takes the new
    // dot size on this route too.
    l.barcodes.draw_barcodes_by_pass(&l.dc, &l.view, 1.0, 3, 0, CRect(), 0);
    EXPECT_DOUBLE_EQ(other->dot_size_mm, 25.4 / 300);
}

// A selected object that is not a barcode is reported, and the hit test answers 0.
TEST(BarcodeController, ObjectOfAnotherKindInTheSelectionIsReported) {
    Env env;
    Label l(env);
    CText* t = dynamic_cast<CText*>(l.doc.add_object(CDrawBase::kText));
    // Pushed straight into the list, because the aim is a selection that holds something other
    // than a barcode. Each of the three calls that follow must add exactly one message and must
    // not treat the object as a barcode.
    l.barcodes.selection.push_back(t);
    // 0 is a different answer from -1, which the hit test gives when nothing is selected or no
    // handle is hit.
    EXPECT_EQ(l.barcodes.test_handles(10, 10), 0);
    ASSERT_EQ(env.messages.messages.size(), 1u);
    l.barcodes.move_selection(&l.dc, 1, 1, 1.0, 1, 0, CRect());
    EXPECT_EQ(env.messages.messages.size(), 2u);
    // 1 is the failure answer here. The foreign object also stays in the selection afterwards,
    // since reporting it doesn't remove it.
    EXPECT_EQ(l.barcodes.change_symbology(&l.view, 5), 1);
    EXPECT_EQ(env.messages.messages.size(), 3u);
    EXPECT_EQ(l.barcodes.selection, std::vector<CDrawBase*>{t});
}

TEST(BarcodeController, ClickCreatesANamedUnselectedBarcodeDrawnAtOnce) {
    Env env(203);
    Label l(env);
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    // The label's own DC is released before the image is attached, so the click paints into pixels
    // that can be counted.
    l.dc.DeleteDC();
    l.dc.AttachImage(&image);
    CBarcodeBase* o = l.click(5, CPoint(100, 100));
    // The image is detached before its pixels are read, and the label gets a compatible DC back
    // for the clicks further down.
    l.dc.DeleteDC();
    l.dc.CreateCompatibleDC(nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "Barcode" + std::to_string(o->get_id()));
    EXPECT_GT(o->get_id(), 0);
    EXPECT_EQ(o->type_index, 5);
    EXPECT_EQ(o->selected, 0);
    EXPECT_DOUBLE_EQ(o->min_module_width_mm, 25.4 / 203);
    EXPECT_DOUBLE_EQ(o->dot_size_mm, 25.4 / 203);
    const double dots = o->narrow_width_mm / (25.4 / 203);
    EXPECT_NEAR(dots, std::round(dots), 1e-9);
    // Comparing the whole list proves that the tree was told exactly once. The 5 in the text isn't
    // the symbology: the paste test expects the same "add 5" for a barcode of type 17.
    EXPECT_EQ(env.tree.calls, std::vector<std::string>{"add 5 " + o->name});
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) != 0xFFFFFFFF;
    EXPECT_GT(ink, 500);

    // A second barcode gets the next id; a symbology without a controller makes nothing.
    CBarcodeBase* second = l.click(17, CPoint(400, 100));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->get_id(), o->get_id());
    // Type 24 is the first one without a controller. The click must return null, leave the list at
    // two barcodes and, as the last loop checks, report no message.
    EXPECT_EQ(l.click(24, CPoint(10, 10)), nullptr);
    EXPECT_EQ(l.doc.barcode_array.list.size(), 2u);
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.text;
}

// Walks the eight marks at four rotations and three edit modes. The marks are numbered row by row
// from the top left, with 5 in the middle left out, while the codes 31 to 38 run round the outline
// from the top left down the left side.
TEST(BarcodeController, LinearHandlesAnswerByEditModeAndRotation) {
    Env env;
    Label l(env);
    EXPECT_EQ(l.barcodes.test_handles(0, 0), -1); // nothing selected
    CBarcodeBase* o = l.click(5, CPoint(300, 300), "HANDLES");
    ASSERT_NE(o, nullptr);
    l.select(o);
    // upright is the cursor at 0 and 180 degrees, turned the one at 90 and 270. A quarter turn
    // swaps the horizontal and vertical arrows and swaps the two diagonals, while the code of a
    // mark stays the same at every rotation.
    struct Handle {
        int mark, code;
        bool corner;
        HandleCursor upright, turned;
    } handles[] = {
        {1, 31, true, HandleCursor::size_nwse, HandleCursor::size_nesw},
        {4, 32, false, HandleCursor::size_we, HandleCursor::size_ns},
        {7, 33, true, HandleCursor::size_nesw, HandleCursor::size_nwse},
        {8, 34, false, HandleCursor::size_ns, HandleCursor::size_we},
        {9, 35, true, HandleCursor::size_nwse, HandleCursor::size_nesw},
        {6, 36, false, HandleCursor::size_we, HandleCursor::size_ns},
        {3, 37, true, HandleCursor::size_nesw, HandleCursor::size_nwse},
        {2, 38, false, HandleCursor::size_ns, HandleCursor::size_we},
    };
    for (int rotation : {0, 90, 180, 270}) {
        o->rotation_degrees = rotation;
        for (int mode : {0, 1, 2}) {
            env.modes.mode = mode;
            for (const Handle& h : handles) {
                // The rotation was written straight into the field, so the marks are placed anew
                // before one is read.
                o->update_handles(1.0, 0);
                const CPoint m = o->mark(h.mark);
                env.modes.cursors.clear();
                // Mode 0 answers with the size code everywhere, mode 2 answers 4 everywhere, and
                // mode 1 splits them: mark 1, a corner, gives 4, while mark 4, an edge, still
                // gives 32.
                const int expected = mode == 2 || (mode == 1 && h.corner) ? 4 : h.code;
                // The point is off the centre on purpose. 3 to the right and 4 up is still inside
                // the square, while 4 to the right is outside, as checked after the loops.
                EXPECT_EQ(l.barcodes.test_handles(m.x + 3, m.y - 4), expected)
                    << "rotation " << rotation << " mode " << mode << " mark " << h.mark;
                if (expected != 4) {
                    EXPECT_EQ(l.barcodes.hit_object, o);
                    // The cursor list was cleared just before the hit test, so one size answer
                    // must set the cursor exactly once.
                    ASSERT_EQ(env.modes.cursors.size(), 1u);
                    const bool turned = rotation == 90 || rotation == 270;
                    EXPECT_EQ(env.modes.cursors[0], turned ? h.turned : h.upright) << rotation << " mark " << h.mark;
                }
            }
        }
    }
    // The square's right and bottom edges lie outside it.
    env.modes.mode = 0;
    o->rotation_degrees = 0;
    o->update_handles(1.0, 0);
    const CPoint m9 = o->mark(9);
    EXPECT_EQ(l.barcodes.test_handles(m9.x + 4, m9.y), -1);
    // The hit test brings a barcode stored at another scale to the controller's zoom.
    l.barcodes.set_zoom(2.0);
    // Read after set_zoom and before the hit test. The doubling seen afterwards therefore comes
    // from the hit test itself, and it happens even though the point lies far from every handle.
    const int x = o->layout.origin.x;
    l.barcodes.test_handles(-1000, -1000);
    EXPECT_EQ(o->layout.origin.x, 2 * x);
    EXPECT_DOUBLE_EQ(o->reference_scale, 2.0);
    // The saved origin has to be scaled together with the live one, because turns start from it.
    // At different scales the next turn would throw the barcode to a wrong place.
    EXPECT_EQ(o->saved_origin.x, 2 * x);
}

// Every family dragged by a corner away from the symbol grows, at each rotation; the drag shows
// the barcode again.
TEST(BarcodeController, CornerDragsGrowEveryFamilyAtEveryRotation) {
    Env env(203);
    for (int type : {5, 3, 8, 20, 22, 18, 17, 6, 16, 14}) {
        for (int rotation : {0, 90, 180, 270}) {
            Label l(env);
            CBarcodeBase* o = l.click(type, CPoint(600, 600));
            ASSERT_NE(o, nullptr) << type;
            // The live and the saved rotation are set together, so that the drag doesn't start
            // from two different angles.
            o->rotation_degrees = o->saved_rotation = rotation;
            if (auto* postal = dynamic_cast<CBarcode_PostNet*>(o)) postal->corner_lock = 0;
            l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 0, CRect(), 0, o);
            l.select(o);
            const CRect before = bounds_of(o);
            // The centre is needed only to tell which way is outward for the corner that gets
            // picked.
            const CPoint centre((before.left + before.right) / 2, (before.top + before.bottom) / 2);
            int code = -1;
            CPoint grip;
            // Takes the first corner that answers with a size code, 0x1f to 0x26, which is 31 to
            // 38. The grip is kept together with its code, as the drag needs both.
            for (int handle : {9, 7, 1, 3}) {
                const CPoint m = o->mark(handle);
                code = l.barcodes.test_handles(m.x, m.y);
                grip = m;
                if (code >= 0x1f && code <= 0x26) break;
            }
            ASSERT_TRUE(code >= 0x1f && code <= 0x26) << type << " at " << rotation << ": " << code;
            // Grabbing hides the barcode by raising both deleted and controller_hidden, so both
            // must be down again once the drag has shown it.
            l.barcodes.grab_handle(grip, 1.0);
            EXPECT_EQ(o->deleted, 1);
            EXPECT_EQ(o->controller_hidden, 1);
            // grab_handle is given a point and a zoom but no code, so the caller passes on what
            // the hit test answered. resize_selection works from this value.
            l.barcodes.active_handle = code;
            // Moves the grip 120 units away from the centre on each axis. A grip at the top left
            // gets (-120, -120), one at the bottom right (120, 120), so every corner pulls the
            // symbol larger.
            const int dx = grip.x >= centre.x ? 120 : -120, dy = grip.y >= centre.y ? 120 : -120;
            l.barcodes.resize_selection(&l.dc, CPoint(grip.x + dx, grip.y + dy), 1.0, 0, CRect(), CPoint());
            l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 0, CRect(), 0, o);
            EXPECT_GT(area(bounds_of(o)), area(before)) << type << " at " << rotation;
            EXPECT_EQ(o->deleted, 0) << type << " at " << rotation;
            EXPECT_EQ(o->controller_hidden, 0);
            EXPECT_EQ(o->rotation_degrees, rotation);
            // Ending a drag that has already shown the barcode must not hide it again.
            l.barcodes.end_handle_drag();
            EXPECT_EQ(o->deleted, 0);
        }
    }
    // The environment is shared by every family and rotation above, so this one loop catches a
    // message from any of the drags.
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.text;
}

TEST(BarcodeController, LinearEdgeDragsChangeHeightOrWidthAndKeepHiddenTextMetrics) {
    Env env(203);
    Label l(env);
    CBarcodeBase* o = l.click(5, CPoint(300, 300), "EDGE");
    l.select(o);
    o->readable_hidden = 1;
    // Arbitrary values that differ from each other. With the readable text hidden the resize must
    // leave them alone, so a recalculation would show up as a change in one of the three.
    o->layout.measures.font_height = 33, o->layout.measures.text_width = 44, o->layout.measures.readable_h_offset = 5;
    o->update_handles(1.0, 0);
    const double height = o->bar_height_mm, width = o->narrow_width_mm;
    const CPoint bottom = o->mark(8);
    ASSERT_EQ(l.barcodes.test_handles(bottom.x, bottom.y), 34);
    l.barcodes.grab_handle(bottom, 1.0);
    l.barcodes.active_handle = 34;
    l.barcodes.resize_selection(&l.dc, CPoint(bottom.x, bottom.y + 100), 1.0, 0, CRect(), CPoint());
    EXPECT_GT(o->bar_height_mm, height);
    // Compared as equal, not just near: pulling the bottom edge must leave the module width
    // untouched.
    EXPECT_DOUBLE_EQ(o->narrow_width_mm, width);
    EXPECT_EQ(o->layout.measures.font_height, 33);
    EXPECT_EQ(o->layout.measures.text_width, 44);
    EXPECT_EQ(o->layout.measures.readable_h_offset, 5);

    // The first drag made the bars taller, so the middle of the right edge has moved and its mark
    // is placed again before it is used.
    o->update_handles(1.0, 0);
    const CPoint right = o->mark(6);
    ASSERT_EQ(l.barcodes.test_handles(right.x, right.y), 36);
    // The handle isn't grabbed a second time. A new hit test and the new code are enough to turn
    // the next resize into a change of width.
    l.barcodes.active_handle = 36;
    l.barcodes.resize_selection(&l.dc, CPoint(right.x + 400, right.y), 1.0, 0, CRect(), CPoint());
    EXPECT_GT(o->narrow_width_mm, width);

    // Interleaved 2 of 5: bearer thickness and gap follow the new module width.
    auto* itf = dynamic_cast<CBarcode_I2of5*>(l.click(11, CPoint(300, 800), "1234"));
    ASSERT_NE(itf, nullptr);
    // A click doesn't select what it creates, and o is still selected here. Without the clearing,
    // both barcodes would be in the selection being resized.
    l.barcodes.clear_selection();
    l.select(itf);
    itf->bearer_width_modules = 3, itf->bearer_margin_modules = 2;
    itf->update_handles(1.0, 0);
    const CPoint r = itf->mark(6);
    ASSERT_EQ(l.barcodes.test_handles(r.x, r.y), 36);
    l.barcodes.active_handle = 36;
    l.barcodes.resize_selection(&l.dc, CPoint(r.x + 300, r.y), 1.0, 0, CRect(), CPoint());
    // The thickness is set in modules and kept in whole units with the fraction cut off. A narrow
    // width of 2.5 would give 3 * 2.5 = 7.5, kept as 7, and a margin of 5.
    EXPECT_EQ(itf->bearer_width, static_cast<int>(3 * itf->layout.measures.narrow_width));
    EXPECT_EQ(itf->bearer_margin, static_cast<int>(2 * itf->layout.measures.narrow_width));
}

// A press on a handle hides the barcode for the drag; a release before the drag began shows it
// again, still selected.
TEST(BarcodeController, ReleaseBeforeTheDragRestoresTheBarcode) {
    Env env;
    Label l(env);
    CBarcodeBase* o = l.click(3, CPoint(300, 300), "PRESS");
    l.select(o);
    const CPoint m = o->mark(9);
    ASSERT_EQ(l.barcodes.test_handles(m.x, m.y), 35);
    l.barcodes.grab_handle(m, 1.0);
    EXPECT_EQ(o->deleted, 1);
    EXPECT_EQ(l.barcodes.grabbed_object, o);
    // No active handle was set and nothing was resized since the grab, so the release alone has to
    // undo the hiding.
    l.barcodes.end_handle_drag();
    EXPECT_EQ(o->deleted, 0);
    EXPECT_EQ(o->controller_hidden, 0);
    EXPECT_EQ(o->selected, 1);
    EXPECT_EQ(l.barcodes.selection, std::vector<CDrawBase*>{o});
    // A MaxiCode symbol has no size handles: its corners only start a rotation.
    CBarcodeBase* maxi = l.click(23, CPoint(800, 300));
    l.barcodes.clear_selection();
    l.select(maxi);
    l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 0, CRect(), 0, maxi);
    maxi->update_handles(1.0, 0);
    const CPoint corner = maxi->mark(1);
    EXPECT_EQ(l.barcodes.test_handles(corner.x, corner.y), -1);
    env.modes.mode = 1;
    // The same corner as before with just the mode changed, so the answer moves from -1 to 4
    // through the edit mode alone.
    EXPECT_EQ(l.barcodes.test_handles(corner.x, corner.y), 4);
}

// The drag angle is rounded to the nearest quarter and applied in the opposite sense. 100 degrees
// rounds to 90 and gives 360 - 90 = 270, -100 gives 90, and 45, halfway between two quarters,
// stays at 0.
TEST(BarcodeController, DragAngleChoosesTheQuarterTurn) {
    Env env;
    struct Case {
        double degrees;
        int expected;
    } cases[] = {{100, 270}, {-100, 90}, {150, 180}, {-170, 180}, {30, 0}, {45, 0}};
    for (const Case& c : cases) {
        Label l(env);
        CBarcodeBase* o = l.click(5, CPoint(300, 300), "TURN");
        l.select(o);
        const CPoint saved = o->saved_origin;
        const CPoint centre(400, 350);
        // The constant is pi rounded to single precision. The 45 degree row sits right on the
        // boundary, so a different constant could tip it to the next quarter.
        const double angle = c.degrees * 3.1415927410125732 / 180;
        // First the feedback call, then the final one with the last two flags exchanged. Both get
        // the same total angle, so the final call must start from the saved origin and not from
        // what the feedback left.
        l.barcodes.rotate_selection(&l.dc, angle, centre, 1.0, 0, 1, CRect());
        EXPECT_EQ(l.barcodes.rotation_in_progress, 1);
        l.barcodes.rotate_selection(&l.dc, angle, centre, 1.0, 1, 0, CRect());
        EXPECT_EQ(o->rotation_degrees, c.expected) << c.degrees;
        EXPECT_EQ(o->saved_rotation, c.expected);
        EXPECT_EQ(l.barcodes.rotation_in_progress, 0);
        // Turned once from the saved origin, not twice.
        const CPoint once =
            CCtrlDrawBase::rotate_point_deg(nullptr, centre.x, centre.y, saved.x, saved.y, (c.expected + 360) % 360);
        EXPECT_EQ(o->layout.origin, once) << c.degrees;
        // The saved origin follows the final turn, so that the next one starts from the place
        // where the barcode now stands.
        EXPECT_EQ(o->saved_origin, once);
    }
}

TEST(BarcodeController, TurnedTwoDimensionalSymbolTakesTheTopLeftOfItsCorners) {
    Env env;
    for (int type : {17, 6, 16}) {
        Label l(env);
        CBarcodeBase* o = l.click(type, CPoint(300, 300));
        // Drawn before it is measured, because the outline of a two-dimensional symbol depends on
        // the size its drawing works out.
        l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 0, CRect(), 0, o);
        l.select(o);
        const CRect before = bounds_of(o);
        // The distance from the corner of the outline to the origin. It must be the same after the
        // turn, which shows that the origin moved to the new top left and didn't travel with its
        // old corner.
        const CPoint margin(o->layout.origin.x - before.left, o->layout.origin.y - before.top);
        const CPoint centre((before.left + before.right) / 2, (before.top + before.bottom) / 2);
        l.barcodes.rotate_selection(&l.dc, 100 * 3.1415927410125732 / 180, centre, 1.0, 1, 0, CRect());
        EXPECT_EQ(o->rotation_degrees, 270) << type;
        const CRect after = bounds_of(o);
        // The origin is the top-left corner of the turned symbol, inside the same margin.
        EXPECT_EQ(CPoint(o->layout.origin.x - after.left, o->layout.origin.y - after.top), margin) << type;
        // Turned about its middle, the symbol stays where it was.
        EXPECT_NEAR((after.left + after.right) / 2, centre.x, 2) << type;
        // Two units are allowed because the middle is halved in whole numbers, once before and
        // once after the turn.
        EXPECT_NEAR((after.top + after.bottom) / 2, centre.y, 2) << type;
    }
}

TEST(BarcodeController, QuarterTurnCommandsAndMoves) {
    Env env;
    Label l(env);
    CBarcodeBase* o = l.click(5, CPoint(300, 300), "MOVE");
    l.select(o);
    // The arguments are the centre of the turn. The barcode starts at (300, 300), 100 units from
    // it, so each quarter moves the origin as well as the angle.
    l.barcodes.rotate_selection_plus_90(300, 400);
    EXPECT_EQ(o->rotation_degrees, 90);
    EXPECT_EQ(o->layout.origin, CCtrlDrawBase::rotate_point_deg(nullptr, 300, 400, 300, 300, 90));
    l.barcodes.rotate_selection_180(300, 400);
    EXPECT_EQ(o->rotation_degrees, 270);
    l.barcodes.rotate_selection_minus_90(300, 400);
    EXPECT_EQ(o->rotation_degrees, 180);
    l.barcodes.rotate_selection_minus_90(300, 400);
    l.barcodes.rotate_selection_minus_90(300, 400);
    // The steps add up to nothing: 90 + 180 - 90 - 90 - 90 = 0. The origin must therefore come
    // back exactly, without rounding left over from five turns.
    EXPECT_EQ(o->rotation_degrees, 0);
    EXPECT_EQ(o->layout.origin, CPoint(300, 300));

    // Feedback leaves the barcode where it was (expressed at the zoom); the final move stays.
    l.barcodes.move_selection(&l.dc, 10, 20, 2.0, 0, 1, CRect());
    // 300 at scale 1 is 600 at zoom 2. The offset of (10, 20) doesn't show, because this was a
    // feedback call.
    EXPECT_EQ(o->layout.origin, CPoint(600, 600));
    EXPECT_DOUBLE_EQ(o->reference_scale, 2.0);
    l.barcodes.move_selection(&l.dc, 10, 20, 2.0, 1, 0, CRect());
    // The offset counts in units of the zoom and isn't doubled: 600 + 10 = 610 and 600 + 20 = 620.
    EXPECT_EQ(o->layout.origin, CPoint(610, 620));
    EXPECT_EQ(o->saved_origin, CPoint(610, 620));

    // Alignment with another barcode's left edge.
    CBarcodeBase* other = l.click(5, CPoint(100, 700), "REF");
    // Answers 1 when something had to move and 0 when the edge already fits, as the repeated call
    // below shows. The barcode is stored at scale 2 here, while the alignment is asked for at 1.
    EXPECT_EQ(l.barcodes.align_selection(other, 0, 1.0), 1);
    EXPECT_EQ(bounds_of(o).left, bounds_of(other).left);
    EXPECT_EQ(l.barcodes.align_selection(other, 0, 1.0), 0);
}

TEST(BarcodeController, ClickAndRubberBandSelection) {
    Env env;
    Label l(env);
    CBarcodeBase* a = l.click(5, CPoint(300, 300), "AAAA");
    CBarcodeBase* b = l.click(5, CPoint(310, 310), "BBBB");
    l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 0, CRect(), 0, a);
    l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 0, CRect(), 0, b);
    const CRect ra = bounds_of(a);
    // The second barcode lies 10 units right of and below the first, so a point 30 units in from
    // the first one's corner falls inside both outlines.
    const CPoint inside_both(ra.left + 30, ra.top + 30);
    env.tree.calls.clear();
    // An empty rectangle stands for a click. With neither barcode selected, the one created first
    // wins.
    l.barcodes.select_in_rect(&l.view, CRect(inside_both, inside_both));
    EXPECT_EQ(l.barcodes.selection, std::vector<CDrawBase*>{a});
    EXPECT_EQ(env.tree.calls, std::vector<std::string>{"select 5 " + a->name});
    // A click on the selected one that overlaps an unselected one selects the other.
    l.barcodes.select_in_rect(&l.view, CRect(inside_both, inside_both));
    EXPECT_EQ(l.barcodes.selection, (std::vector<CDrawBase*>{a, b}));
    CDrawBase* found = nullptr;
    // The point lies in both barcodes, and the search returns the earlier one.
    EXPECT_EQ(l.barcodes.find_object_at(inside_both, &found), 1);
    EXPECT_EQ(found, a);
    CRect sel;
    EXPECT_EQ(l.barcodes.get_barcode_selection_rect(&sel, 1.0, 0), 1);
    // The second barcode lies to the right and below, so the top left of the joint rectangle is
    // that of the first.
    EXPECT_EQ(sel.TopLeft(), ra.TopLeft());

    l.barcodes.clear_selection();
    // Clearing must reset the flag on the object as well as empty the list, because the two record
    // the same state.
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(l.barcodes.has_selection(), 0);
    EXPECT_EQ(l.barcodes.get_barcode_selection_rect(&sel, 1.0, 0), 0);
    // A band inside the outline, one covering it, one crossing it.
    CBarcodeBase* c = l.click(5, CPoint(1500, 1500), "CCCC");
    l.barcodes.draw_barcode_object(&l.dc, &l.view, 1.0, 0, 0, CRect(), 0, c);
    const CRect rc = bounds_of(c);
    l.barcodes.select_in_rect(&l.view, CRect(rc.left + 5, rc.top + 5, rc.left + 15, rc.top + 15));
    EXPECT_EQ(l.barcodes.selection, std::vector<CDrawBase*>{c});
    l.barcodes.clear_selection();
    // The corners are given bottom right first, as after a drag up and to the left, so the band
    // has to be put in order before it is compared.
    l.barcodes.select_in_rect(&l.view, CRect(rc.right + 20, rc.bottom + 20, rc.left - 20, rc.top - 20));
    EXPECT_EQ(l.barcodes.selection, std::vector<CDrawBase*>{c});
    // Selected already: a second band does not list it twice.
    l.barcodes.select_in_rect(&l.view, CRect(rc.left - 20, rc.top - 20, rc.right + 20, rc.bottom + 20));
    EXPECT_EQ(l.barcodes.selection, std::vector<CDrawBase*>{c});
    l.barcodes.clear_selection();
    // This band covers the left edge over the full height but reaches just 20 units into the
    // symbol, so it neither lies inside the outline nor covers it, and it selects nothing.
    l.barcodes.select_in_rect(&l.view, CRect(rc.left - 20, rc.top - 20, rc.left + 20, rc.bottom + 20));
    EXPECT_TRUE(l.barcodes.selection.empty());
}
