// The ellipse and rectangle controllers: creation by drag, the rotated-frame resize by each handle
// with proportional snapping and turning over, moves and turns, selection, drops, the position page
// and drawing.
#include <gtest/gtest.h>

#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlDrawEllipse.h"
#include "zelmark/editing/CCtrlDrawRectangle.h"
#include "zelmark/editing/tests/EditingTestSupport.h"
#include "zelmark/model/CRectangle.h"

using namespace zelmark;
using editingtest::Canvas;
using editingtest::Environment;
using editingtest::Label;
using platform::CPoint;
using platform::CRect;

namespace {

// Corners 1-4 (top-left, top-right, bottom-left, bottom-right).
void frame(CEllipse& e, CPoint c1, CPoint c2, CPoint c3, CPoint c4) {
    e.corner[0] = c1, e.corner[1] = c2, e.corner[2] = c3, e.corner[3] = c4;
    // Marks the frame as measured at zoom 1. A later call at another scale converts from this
    // value, so a stale one would stretch the corners.
    e.reference_scale = 1.0;
}

// Lets both controllers work on one document through the same view, with a new document for each
// test. The tests either send mouse events through drag() or put a finished ellipse straight into
// the document with add_ellipse(). env has to stay ahead of label, which is built from it.
struct ShapeFixture : ::testing::Test {
    Environment env;
    Label label{env};
    CCtrlDrawEllipse ellipses;
    CCtrlDrawRectangle rectangles;
    Canvas canvas{400, 300};

    // Plays a whole gesture with a single move, releasing where the move ended. Being a template,
    // it takes either controller. The result is null when the gesture created nothing.
    template <class C> CDrawBase* drag(C& controller, CPoint from, CPoint to) {
        controller.on_create_button_down(&canvas.dc, &label.view, from);
        controller.on_create_mouse_move(&canvas.dc, &label.view, to);
        controller.on_create_button_up(&canvas.dc, &label.view, to);
        return controller.current_object;
    }
    // Bypasses the controller, so the ellipse is neither selected nor the controller's current
    // object. Repeated calls stack further ellipses on the same 100 x 50 frame.
    CEllipse* add_ellipse() {
        auto* e = static_cast<CEllipse*>(label.doc.add_object(CDrawBase::kEllipse));
        frame(*e, {0, 0}, {100, 0}, {0, 50}, {100, 50});
        return e;
    }
};

struct Corners {
    CPoint c1, c2, c3, c4;
};

// Uses expectations rather than assertions, so a wrong frame reports all its bad corners at once,
// labelled with the case.
void expect_corners(const CEllipse& e, const Corners& c, const char* what) {
    EXPECT_EQ(e.corner[0], c.c1) << what << " corner 1";
    EXPECT_EQ(e.corner[1], c.c2) << what << " corner 2";
    EXPECT_EQ(e.corner[2], c.c3) << what << " corner 3";
    EXPECT_EQ(e.corner[3], c.c4) << what << " corner 4";
}

} // namespace

TEST_F(ShapeFixture, DragCreatesAnAxisAlignedFrame) {
    CDrawBase* before = ellipses.current_object;
    // A click creates nothing.
    EXPECT_EQ(drag(ellipses, {100, 100}, {100, 100}), nullptr);
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(label.doc.ellipse_array.get_count(), 0);
    // Drags to the left and down. The corners are sorted afterwards, so corner 1 is (40, 100), a
    // point the mouse did not visit.
    auto* e = static_cast<CEllipse*>(drag(ellipses, {100, 100}, {40, 160}));
    ASSERT_NE(e, nullptr);
    expect_corners(*e, {{40, 100}, {100, 100}, {40, 160}, {100, 160}}, "drag");
    EXPECT_EQ(e->name, "Ellipse1");
    EXPECT_EQ(e->reference_scale, 1.0);
    // A new ellipse takes its angle from the document's prototype.
    EXPECT_EQ(e->angle, label.doc.prototype_ellipse->angle);
    // The release has to return the controller to its idle state, or the next press would land in
    // the middle of a gesture.
    EXPECT_EQ(ellipses.drag_step, 0);
    EXPECT_EQ(ellipses.button_down, 0);
}

TEST_F(ShapeFixture, EllipseResizeByEachRing) {
    // One drag of a handle on the 100 x 50 frame. An edge handle ignores the other axis: the right
    // edge taken to (150, 20) changes just the width. Dragging past the fixed corner sorts the
    // corners anew, so corner 1 becomes (-50, 0). There is no least size here, unlike for
    // pictures: a drag onto the fixed corner folds the frame to a point.
    struct Case {
        const char* what;
        int ring;
        CPoint to;
        bool keep;
        Corners expected;
    } cases[] = {
        {"corner 4", 4, {150, 80}, false, {{0, 0}, {150, 0}, {0, 79}, {150, 80}}},
        {"right edge", 3, {150, 20}, false, {{0, 0}, {150, 0}, {0, 50}, {150, 50}}},
        {"bottom edge", 5, {30, 80}, false, {{0, 0}, {100, 0}, {0, 79}, {99, 80}}},
        {"corner 1", 0, {-20, -10}, false, {{-20, -10}, {100, -9}, {-20, 50}, {100, 50}}},
        {"turned over", 4, {-50, 30}, false, {{-50, 0}, {0, 0}, {-50, 30}, {0, 30}}},
        {"kept, y kept", 4, {200, 60}, true, {{0, 0}, {120, 0}, {0, 59}, {120, 60}}},
        {"kept, x kept", 4, {200, 120}, true, {{0, 0}, {200, 0}, {0, 99}, {200, 100}}},
        {"onto the fixed corner", 4, {0, 0}, false, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        // Ellipses from earlier rounds lie under this one, so the selection is cleared to let the
        // grab find the new one.
        CEllipse* e = add_ellipse();
        // A value of 1 holds the sides at 2 to 1 and the tighter side decides. At (200, 60) the
        // height 60 allows a width of 120; at (200, 120) the height would need 240, so the width
        // 200 stays and the height becomes 100.
        e->circle = c.keep ? 1 : 0;
        ellipses.clear_selection();
        ellipses.set_object_selected(e, 1);
        // The index is the ring number: clockwise from the top left, corners at even places and
        // edge middles at odd ones.
        const CPoint handles[8] = {{0, 0}, {50, 0}, {100, 0}, {100, 25}, {100, 50}, {50, 50}, {0, 50}, {0, 25}};
        ellipses.grab_handle(handles[c.ring], 1.0);
        ASSERT_EQ(ellipses.grabbed_object, e) << c.what;
        EXPECT_EQ(ellipses.handle_index, c.ring) << c.what;
        EXPECT_EQ(e->deleted, 1) << c.what;
        ellipses.resize_selection(&canvas.dc, c.to, 1.0, 0, CRect(), CPoint());
        expect_corners(*e, c.expected, c.what);
        EXPECT_EQ(e->deleted, 0) << c.what;
        EXPECT_EQ(e->selected, 1) << c.what;
    }
    // With the draw flag the new frame is shown and the old one put back.
    CEllipse* e = add_ellipse();
    ellipses.clear_selection();
    ellipses.set_object_selected(e, 1);
    ellipses.grab_handle({100, 50}, 1.0);
    ellipses.resize_selection(&canvas.dc, {150, 80}, 1.0, 1, CRect(), CPoint());
    expect_corners(*e, {{0, 0}, {100, 0}, {0, 50}, {100, 50}}, "preview");
    EXPECT_GT(canvas.ink(), 0);
    // Keep-proportions frames have no edge handles.
    e->circle = 1;
    // The preview did not complete the grab, so the state is set back by hand. The miss that
    // follows then comes from the proportion flag and not from a hidden or unselected ellipse.
    ellipses.grabbed_object = nullptr;
    e->selected = 1;
    e->deleted = 0;
    ellipses.grab_handle({100, 25}, 1.0);
    EXPECT_EQ(ellipses.grabbed_object, nullptr);
}

TEST_F(ShapeFixture, MoveAndTurnWithAndWithoutCommit) {
    CEllipse* e = add_ellipse();
    ellipses.set_object_selected(e, 1);
    // The shift is undone but the change of scale is not: the frame goes from 100 x 50 at scale 1
    // to 200 x 100 at scale 2.
    ellipses.move_selection(&canvas.dc, 10, 10, 2.0, 0, 1, CRect());
    expect_corners(*e, {{0, 0}, {200, 0}, {0, 100}, {200, 100}}, "move preview");
    EXPECT_EQ(e->reference_scale, 2.0);
    // The shift is already in units of the given scale, so 10 moves the corners by 10 and not by
    // 20.
    ellipses.move_selection(&canvas.dc, 10, 10, 2.0, 1, 0, CRect());
    expect_corners(*e, {{10, 10}, {210, 10}, {10, 110}, {210, 110}}, "move");
    ellipses.rotate_selection(&canvas.dc, 1.5707963267948966, {110, 60}, 2.0, 0, 1, CRect());
    expect_corners(*e, {{10, 10}, {210, 10}, {10, 110}, {210, 110}}, "turn preview");
    // Corner 1 lies (-100, -50) from the centre (110, 60). A quarter turn makes that (50, -100),
    // which is (160, -40). Adding a half and cutting the fraction gives 160 from 160.5, but -39
    // from -39.5.
    ellipses.rotate_selection(&canvas.dc, 1.5707963267948966, {110, 60}, 2.0, 1, 0, CRect());
    expect_corners(*e, {{160, -39}, {160, 160}, {60, -39}, {60, 160}}, "turn"); // -39.5 truncates to -39
    // The stored angle has the opposite sign to the angle passed in.
    EXPECT_NEAR(e->angle, -1.5707963267948966, 1e-12);
    // An undefined angle turns nothing.
    ellipses.rotate_selection(&canvas.dc, std::nan(""), {0, 0}, 2.0, 1, 0, CRect());
    expect_corners(*e, {{160, -39}, {160, 160}, {60, -39}, {60, 160}}, "NaN");
}

TEST_F(ShapeFixture, EllipseSelectionByOutlineAndBand) {
    CEllipse* e = add_ellipse();
    frame(*e, {100, 100}, {200, 100}, {100, 150}, {200, 150});
    // Inside is not a hit; the outline is.
    ellipses.select_in_rect(&label.view, CRect(150, 125, 150, 125));
    EXPECT_TRUE(ellipses.selection.empty());
    // The curve's top is at (150, 100), so this small band lies just below it and still counts as
    // touching the outline.
    ellipses.select_in_rect(&label.view, CRect(150, 101, 151, 102));
    ASSERT_EQ(ellipses.selection.size(), 1u);
    CDrawBase* hit = nullptr;
    // One unit inside the rightmost point of the curve, (200, 125).
    EXPECT_EQ(ellipses.find_object_at({199, 125}, &hit), 1);
    EXPECT_EQ(hit, e);
    ellipses.clear_selection();
    // A band touching the frame does not select it; one wholly round it does.
    ellipses.select_in_rect(&label.view, CRect(100, 90, 210, 160));
    EXPECT_TRUE(ellipses.selection.empty());
    // Given from bottom right to top left, so the band has to be sorted before the test. One unit
    // of room at the left and the top is enough.
    ellipses.select_in_rect(&label.view, CRect(210, 160, 99, 99));
    EXPECT_EQ(ellipses.selection.size(), 1u);
    CRect r;
    e->device_pen_width = 2;
    // The frame grows by the full pen width on every side: 100 - 2 = 98, 200 + 2 = 202 and 150 + 2
    // = 152.
    EXPECT_EQ(ellipses.get_selection_rect(&r, 1.0), 1);
    EXPECT_EQ(r, CRect(98, 98, 202, 152));
}

TEST_F(ShapeFixture, DropAtZoomTwoAndInsertion) {
    ellipses.set_zoom(2.0);
    // The preview draws but adds nothing to the document, as the count below confirms.
    ellipses.preview_drop(&canvas.dc, &label.view, {200, 150});
    EXPECT_GT(canvas.ink(), 0);
    EXPECT_EQ(label.doc.ellipse_array.get_count(), 0);
    // The drop point becomes the centre: 55 units each way around (200, 150). At zoom 1 the reach
    // is 27, not 27.5, because corners are whole units.
    ellipses.insert_at_point(&label.view, {200, 150});
    ASSERT_EQ(label.doc.ellipse_array.get_count(), 1);
    CEllipse* e = label.doc.ellipse_array.get_at(0);
    expect_corners(*e, {{145, 95}, {255, 95}, {145, 205}, {255, 205}}, "drop");
    EXPECT_EQ(e->name, "Ellipse1");
    EXPECT_EQ(label.doc.undo_manager->can_undo(), 1);
    ellipses.set_zoom(1.0);
    ellipses.insert_at_point(&label.view, {0, 0});
    EXPECT_EQ(label.doc.ellipse_array.get_at(1)->corner[1], CPoint(27, -27)); // 54 wide at zoom 1
}

TEST_F(ShapeFixture, PositionPage) {
    CEllipse* e = add_ellipse();
    // The expected value is 2 pi in single precision. The double value differs from the eighth
    // significant digit on and would miss this tolerance.
    EXPECT_NEAR(ellipses.get_angle(e), 6.2831854820251465, 1e-15); // unrotated: 2 pi less the angle
    ellipses.set_zoom(2.0);
    // The offset is multiplied by the zoom and added to the origin: 5000 + 100 * 2 = 5200 and 5000
    // + 50 * 2 = 5100. calc_center goes the other way and leaves (100, 50) in
    // second_reference_point. It returns 0 for success and 1 for failure.
    ellipses.set_center(e, {5000, 5000}, {100, 50});
    EXPECT_EQ(e->middle_point(), CPoint(5200, 5100));
    EXPECT_EQ(ellipses.calc_center(e, {5000, 5000}), 0);
    EXPECT_EQ(e->second_reference_point, CPoint(100, 50));
    EXPECT_EQ(ellipses.calc_center(nullptr, {0, 0}), 1);
    e->reference_scale = 2.0;
    // The centre (5200, 5100) stays put, and the corners lie 100 units across and 50 down from it
    // on either side.
    ellipses.track_rotation(e, 100.0, 200.0, 0.0);
    expect_corners(*e, {{5100, 5050}, {5300, 5050}, {5100, 5150}, {5300, 5150}}, "track");
    // A class mismatch is the controller's code.
    CLine line;
    // The wrong type returns 1, just as null does, so the message is what tells them apart.
    EXPECT_EQ(ellipses.calc_center(&line, {0, 0}), 1);
    EXPECT_NE(env.messages.messages.back().text.find("0159"), std::string::npos);
}

TEST_F(ShapeFixture, PrintLeavesOutNonPrintingShapes) {
    CEllipse* e = add_ellipse();
    frame(*e, {2600, 2600}, {2800, 2600}, {2600, 2700}, {2800, 2700});
    Canvas print(300, 300);
    e->printable = 0;
    // Skipping a non-printing shape counts as success, so the result is 0 and the ink count has to
    // prove that nothing was drawn.
    EXPECT_EQ(ellipses.draw_object_print(&print.dc, e, {2500, 2500}, 1.0, 254, nullptr, nullptr), 0);
    EXPECT_EQ(print.ink(), 0);
    // The origin is subtracted first: the top of the curve, (2700, 2600), lands at (200, 100). The
    // canvas can be used again because it was just shown to be blank.
    ellipses.draw_object_preview(&print.dc, e, {2500, 2500}, 1.0, 254);
    EXPECT_EQ(print.at(200, 100), 0xFF000000u); // top of the curve, 10 mm down, 20 mm across
}

TEST_F(ShapeFixture, RectangleBandAndCreation) {
    // A reference, so the changes reach the document's own prototype, from which the drag takes
    // the rectangle's look.
    CRectangle& prototype = *label.doc.prototype_rectangle;
    prototype.line_width = 0.1;
    prototype.corner_radius = 1.0; // corner ellipse 20 x 20 at zoom 1
    rectangles.on_create_button_down(&canvas.dc, &label.view, {100, 100});
    rectangles.on_create_mouse_move(&canvas.dc, &label.view, {200, 200});
    // Checked before the release, so these pixels come from the band drawn during the drag.
    EXPECT_EQ(canvas.at(150, 100), 0xFF000000u);
    EXPECT_EQ(canvas.at(100, 100), 0xFFFFFFFFu); // rounded away
    rectangles.on_create_button_up(&canvas.dc, &label.view, {200, 200});
    auto* r = static_cast<CRectangle*>(rectangles.current_object);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "Rectangle1");
    EXPECT_EQ(r->corner_radius, 1.0);
    EXPECT_EQ(r->corner[3], CPoint(200, 200));

    Canvas square(300, 300);
    prototype.corner_radius = 0.0;
    // A fresh controller and canvas keep the first drag's state and pixels out of the check. The
    // drag is left open, since the band alone is tested.
    CCtrlDrawRectangle other;
    other.on_create_button_down(&square.dc, &label.view, {100, 100});
    other.on_create_mouse_move(&square.dc, &label.view, {200, 200});
    EXPECT_EQ(square.at(100, 100), 0xFF000000u); // square corners
}

TEST_F(ShapeFixture, RectangleClickSelectionAndResize) {
    // Builds rectangles that differ in nothing but their fill, both on (100, 100) to (200, 160),
    // so a hit test has to choose by fill and by document order.
    auto add = [&](CPoint at, int fill) {
        auto* r = static_cast<CRectangle*>(label.doc.add_object(CDrawBase::kRectangle));
        frame(*r, at, at + CPoint(100, 0), at + CPoint(0, 60), at + CPoint(100, 60));
        r->fill = fill;
        r->corner_radius = 0.5;
        r->device_pen_width = 2;
        return r;
    };
    CRectangle* filled = add({100, 100}, 1);
    CRectangle* hollow = add({100, 100}, 0);
    // Inside: only the filled one's region holds the point.
    rectangles.select_in_rect(&label.view, CRect(150, 130, 150, 130));
    ASSERT_EQ(rectangles.selection.size(), 1u);
    EXPECT_EQ(rectangles.selection[0], filled);
    // On the border: the first is selected already, so the next one hit is.
    rectangles.select_in_rect(&label.view, CRect(150, 100, 150, 100));
    // A second click adds to the selection instead of replacing it, and the newcomer goes to the
    // end.
    ASSERT_EQ(rectangles.selection.size(), 2u);
    EXPECT_EQ(rectangles.selection[1], hollow);
    // Far outside the inflated bounds (half pen + 10) nothing.
    rectangles.clear_selection();
    // The bounds grow by 1 + 10 = 11, so they start at x = 89, and 88 is the first unit outside.
    rectangles.select_in_rect(&label.view, CRect(88, 130, 88, 130));
    EXPECT_TRUE(rectangles.selection.empty());

    // The ellipse's resize, move and alignment keep the corner radius.
    rectangles.set_object_selected(hollow, 1);
    rectangles.grab_handle({200, 160}, 1.0);
    ASSERT_EQ(rectangles.grabbed_object, hollow);
    rectangles.resize_selection(&canvas.dc, {250, 190}, 1.0, 0, CRect(), CPoint());
    EXPECT_EQ(hollow->corner[3], CPoint(250, 190));
    EXPECT_EQ(hollow->corner_radius, 0.5);
    // The hollow rectangle's right edge moves from 250 back to 200, where the filled one ends.
    EXPECT_EQ(rectangles.align_selection(filled, 1, 1.0), 1); // right edges
    EXPECT_EQ(hollow->corner[3].x, 200);
    EXPECT_EQ(hollow->corner_radius, 0.5);

    // Label positions of the first and second points.
    hollow->first_corner = {2600, 2700};
    hollow->second_corner = {2700, 2800};
    // Subtracts the origin: 2600 - 2500 = 100 and 2700 - 2500 = 200. Both label calls write to
    // second_reference_point, so the first result has to be read before the second call replaces
    // it.
    EXPECT_EQ(rectangles.calc_label_position(hollow, {2500, 2500}), 0);
    EXPECT_EQ(hollow->second_reference_point, CPoint(100, 200));
    EXPECT_EQ(rectangles.calc_label_position_end(hollow, {2500, 2500}), 0);
    EXPECT_EQ(hollow->second_reference_point, CPoint(200, 300));
    EXPECT_EQ(rectangles.calc_label_position(nullptr, {2500, 2500}), 1);
}
