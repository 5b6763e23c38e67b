// The line controller on a real document: creation by drag with its rubber band, end-point drags,
// selection, copies, drops, the position page and drawing for preview and print.
#include <gtest/gtest.h>

#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlDrawLine.h"
#include "zelmark/editing/tests/EditingTestSupport.h"
#include "zelmark/model/CLine.h"

using namespace zelmark;
using editingtest::Canvas;
using editingtest::Environment;
using editingtest::Label;
using platform::CPoint;
using platform::CRect;

namespace {

struct LineFixture : ::testing::Test {
    Environment env;
    Label label{env};
    CCtrlDrawLine lines;
    Canvas canvas{400, 300};

    CLine* draw_line(CPoint from, CPoint to) {
        lines.on_create_button_down(&canvas.dc, &label.view, from);
        lines.on_create_mouse_move(&canvas.dc, &label.view, to);
        lines.on_create_button_up(&canvas.dc, &label.view, to);
        auto* line = static_cast<CLine*>(lines.current_object);
        // The canvas records each creation.
        if (line) lines.record_created_object(label.doc.undo_manager->record());
        return line;
    }
    CCommandEditor& undo() { return *label.doc.undo_manager; }
};

} // namespace

TEST_F(LineFixture, DragCreatesNamedLinesAndAClickCreatesNothing) {
    CLine* first = draw_line({10, 20}, {110, 20});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Line1");
    EXPECT_EQ(first->id, 1);
    EXPECT_EQ(first->first_corner, CPoint(10, 20));
    EXPECT_EQ(first->second_corner, CPoint(110, 20));
    EXPECT_EQ(first->reference_scale, 1.0);
    EXPECT_EQ(first->middle_point(), CPoint(60, 20));
    EXPECT_EQ(first->line_width, label.doc.prototype_line->line_width);
    EXPECT_EQ(canvas.at(60, 20), 0xFF000000u); // drawn

    // A click: no line, and the canvas's record of the creation holds nothing, so undoing it
    // cannot delete the line made before.
    lines.on_create_button_down(&canvas.dc, &label.view, {200, 200});
    lines.on_create_button_up(&canvas.dc, &label.view, {200, 200});
    EXPECT_EQ(lines.current_object, nullptr);
    EXPECT_EQ(label.doc.line_array.get_count(), 1);
    CCommand* step = undo().record();
    lines.record_created_object(step);
    EXPECT_TRUE(step->before_objects.empty());
    ASSERT_EQ(undo().undo(nullptr, &label.view), 1);
    EXPECT_EQ(first->deleted, 0);

    CLine* third = draw_line({0, 0}, {0, 50});
    EXPECT_EQ(third->name, "Line2");
}

TEST_F(LineFixture, RubberBandInvertsAndFollowsThePrototype) {
    label.doc.prototype_line->line_width = 0.1; // one pixel at zoom 1
    lines.on_create_button_down(&canvas.dc, &label.view, {10, 10});
    lines.on_create_mouse_move(&canvas.dc, &label.view, {200, 10});
    EXPECT_EQ(canvas.at(100, 10), 0xFF000000u);
    lines.on_create_mouse_move(&canvas.dc, &label.view, {10, 200});
    EXPECT_EQ(canvas.at(100, 10), 0xFFFFFFFFu); // the first band is erased
    EXPECT_EQ(canvas.at(10, 100), 0xFF000000u);
    lines.on_create_mouse_move(&canvas.dc, &label.view, {200, 10});
    lines.on_create_mouse_move(&canvas.dc, &label.view, {10, 200});
    lines.on_create_mouse_move(&canvas.dc, &label.view, {10, 200}); // same point: nothing
    EXPECT_EQ(canvas.at(10, 100), 0xFF000000u);
    EXPECT_EQ(canvas.at(100, 10), 0xFFFFFFFFu);

    Canvas hidden(100, 100);
    CCtrlDrawLine other;
    label.doc.prototype_line->outline = 0;
    other.on_create_button_down(&hidden.dc, &label.view, {10, 10});
    other.on_create_mouse_move(&hidden.dc, &label.view, {90, 90});
    EXPECT_EQ(hidden.ink(), 0);
    // Not while the button is up.
    label.doc.prototype_line->outline = 1;
    other.on_create_button_up(&hidden.dc, &label.view, {90, 90});
    const int drawn = hidden.ink();
    other.on_create_mouse_move(&hidden.dc, &label.view, {50, 90});
    EXPECT_EQ(hidden.ink(), drawn);
}

TEST_F(LineFixture, EndPointGrabBoxAndDrag) {
    CLine* line = draw_line({100, 100}, {200, 150});
    struct Case {
        CPoint at;
        bool grabs;
        int handle;
    } cases[] = {
        {{96, 96}, true, 1},    // 4 left and above
        {{104, 100}, false, 0}, // 4 right
        {{100, 104}, false, 0}, // 4 below
        {{203, 153}, true, 2},
    };
    for (const Case& c : cases) {
        lines.clear_selection();
        lines.set_object_selected(line, 1);
        lines.grabbed_object = nullptr;
        lines.grab_handle(c.at, 1.0);
        EXPECT_EQ(lines.grabbed_object != nullptr, c.grabs) << c.at.x << "," << c.at.y;
        if (!c.grabs) continue;
        EXPECT_EQ(lines.handle_id, c.handle);
        EXPECT_EQ(line->deleted, 1);
        EXPECT_EQ(line->selected, 0);
        lines.end_handle_drag();
    }
    lines.grab_handle({100, 100}, 1.0);
    lines.resize_selection(&canvas.dc, {40, 60}, 2.0, 1, CRect(), CPoint());
    EXPECT_EQ(line->deleted, 0);
    EXPECT_EQ(line->selected, 1);
    EXPECT_EQ(line->first_corner, CPoint(40, 60));
    EXPECT_EQ(line->second_corner, CPoint(400, 300)); // the other end at the zoom of the edit
    EXPECT_EQ(line->reference_scale, 2.0);
}

TEST_F(LineFixture, ReleasingAGrabbedEndWithoutDraggingKeepsTheLine) {
    CLine* line = draw_line({100, 100}, {200, 100});
    lines.set_object_selected(line, 1);
    lines.grab_handle({100, 100}, 1.0);
    ASSERT_EQ(line->deleted, 1);
    // The button comes up before the drag started: the canvas ends the drag without a resize.
    lines.end_handle_drag();
    EXPECT_EQ(line->deleted, 0);
    EXPECT_EQ(line->selected, 1);
    EXPECT_EQ(line->controller_hidden, 0);
    const std::string saved = label.save();
    EXPECT_NE(saved.find("Line1"), std::string::npos);
    // After a real resize the end of the drag changes nothing.
    lines.grab_handle({100, 100}, 1.0);
    lines.resize_selection(&canvas.dc, {90, 90}, 1.0, 0, CRect(), CPoint());
    line->selected = 0;
    lines.end_handle_drag();
    EXPECT_EQ(line->selected, 0);
}

TEST_F(LineFixture, MoveRotateAndAlign) {
    CLine* line = draw_line({100, 100}, {200, 100});
    lines.set_object_selected(line, 1);
    lines.move_selection(&canvas.dc, 10, 5, 2.0, 0, 1, CRect());
    EXPECT_EQ(line->first_corner, CPoint(200, 200)); // put back, at the zoom of the edit
    EXPECT_EQ(line->reference_scale, 2.0);
    lines.move_selection(&canvas.dc, 10, 5, 2.0, 1, 0, CRect());
    EXPECT_EQ(line->first_corner, CPoint(210, 205));
    EXPECT_EQ(line->second_corner, CPoint(410, 205));

    // A quarter turn about the middle, clockwise on the screen.
    lines.rotate_selection(&canvas.dc, 1.5707963267948966, {310, 205}, 2.0, 1, 0, CRect());
    EXPECT_EQ(line->first_corner, CPoint(310, 105));
    EXPECT_EQ(line->second_corner, CPoint(310, 305));

    CLine* other = draw_line({0, 0}, {50, 0});
    EXPECT_EQ(lines.align_selection(other, 0, 1.0), 1); // left edges: x 155 -> 0
    EXPECT_EQ(line->first_corner, CPoint(0, 52));
    EXPECT_EQ(lines.align_selection(other, 0, 1.0), 0);
}

TEST_F(LineFixture, ClickAndRubberBandSelection) {
    CLine* a = draw_line({100, 100}, {200, 100});
    CLine* b = draw_line({100, 200}, {200, 200});
    // 2 x 4 is a click on the first line.
    lines.select_in_rect(&label.view, CRect(150, 99, 152, 103));
    ASSERT_EQ(lines.selection.size(), 1u);
    EXPECT_EQ(lines.selection[0], a);
    // 3 x 3 is a rectangle: it holds no line.
    lines.select_in_rect(&label.view, CRect(150, 99, 153, 102));
    EXPECT_EQ(lines.selection.size(), 1u);
    // Bounds inflated by pen width 2 + 4: 94..206 x 94..106. Touching is outside.
    lines.clear_selection();
    lines.select_in_rect(&label.view, CRect(94, 90, 300, 110));
    EXPECT_TRUE(lines.selection.empty());
    lines.select_in_rect(&label.view, CRect(300, 250, 93, 93)); // any corner order
    EXPECT_EQ(lines.selection.size(), 2u);
    // A click on an already selected line passes it over.
    lines.clear_selection();
    lines.set_object_selected(a, 1);
    lines.select_in_rect(&label.view, CRect(150, 100, 150, 100));
    EXPECT_EQ(lines.selection.size(), 1u);
    CDrawBase* hit = nullptr;
    EXPECT_EQ(lines.find_object_at({150, 101}, &hit), 1);
    EXPECT_EQ(hit, a);
    EXPECT_EQ(lines.find_object_at({150, 200}, &hit), 0); // b is not selected
    (void)b;
    CRect r;
    EXPECT_EQ(lines.get_selection_rect(&r, 1.0), 1);
    EXPECT_EQ(r, CRect(92, 92, 208, 108)); // inflated by twice the pen width + 4
}

TEST_F(LineFixture, PasteAndCopyDragMakeRecordedLines) {
    CLine* a = draw_line({100, 100}, {200, 100});
    CLine* b = draw_line({100, 200}, {200, 200});
    lines.set_object_selected(a, 1);
    lines.set_object_selected(b, 1);
    lines.copy_to_clipboard();
    CCommand step;
    lines.paste_clipboard(&step, 10, 10, 1.0, &label.view, &canvas.dc);
    ASSERT_EQ(label.doc.line_array.get_count(), 4);
    CLine* c = label.doc.line_array.get_at(2);
    EXPECT_EQ(c->name, "Line3");
    EXPECT_EQ(c->selected, 0);
    EXPECT_EQ(c->first_corner, CPoint(110, 110));
    EXPECT_EQ(step.after_objects.size(), 2u);
    EXPECT_EQ(step.before_objects.size(), 2u);

    lines.snapshot_selection();
    CCommand drag;
    lines.duplicate_selection(&drag, 0, 30, 1.0, &label.view, &canvas.dc);
    ASSERT_EQ(lines.selection.size(), 2u);
    EXPECT_EQ(lines.selection[0]->name, "Line5");
    EXPECT_EQ(lines.selection[0]->selected, 1);
    EXPECT_EQ(a->selected, 0);
    EXPECT_EQ(static_cast<CLine*>(lines.selection[1])->first_corner, CPoint(100, 230));
}

TEST_F(LineFixture, DropAndInsertAtAPoint) {
    label.doc.prototype_line->length = 11.0f; // 110 units at zoom 1
    lines.set_zoom(2.0);
    lines.preview_drop(&canvas.dc, &label.view, {200, 100});
    EXPECT_EQ(canvas.at(200, 100), 0xFF000000u);
    EXPECT_EQ(label.doc.line_array.get_count(), 0);

    const int steps = static_cast<int>(undo().undo_list.size());
    lines.insert_at_point(&label.view, {200, 100});
    ASSERT_EQ(label.doc.line_array.get_count(), 1);
    CLine* line = label.doc.line_array.get_at(0);
    EXPECT_EQ(line->first_corner, CPoint(90, 100));
    EXPECT_EQ(line->second_corner, CPoint(310, 100));
    EXPECT_EQ(line->reference_scale, 2.0);
    EXPECT_EQ(line->name, "Line1");
    EXPECT_EQ(static_cast<int>(undo().undo_list.size()), steps + 1);
    EXPECT_TRUE(label.doc.IsModified());
    undo().undo(nullptr, &label.view);
    EXPECT_EQ(line->deleted, 1);
}

TEST_F(LineFixture, PositionPageAngleAndLabelPositions) {
    CLine line;
    line.reference_scale = 1.0;
    struct Case {
        CPoint p1, p2;
        double expected;
    } cases[] = {
        {{0, 10}, {10, 0}, -(-0.7853981633974483)}, // the negated stored angle (-pi/4)
        {{5, 10}, {5, 0}, 1.5707963705062866},      // vertical, drawn upwards
        {{10, 10}, {0, 0}, 3.1415927410125732 - 0.7853981633974483},
        {{10, 0}, {0, 10}, 3.1415927410125732 + 0.7853981633974483},
        {{10, 5}, {0, 5}, 3.1415927410125732},
        {{5, 0}, {5, 10}, 4.71238911151886},
        {{0, 0}, {10, 10}, 6.2831854820251465 - 0.7853981633974483},
        {{0, 5}, {10, 5}, 6.2831854820251465},
    };
    for (const Case& c : cases) {
        line.first_corner = c.p1;
        line.second_corner = c.p2;
        EXPECT_NEAR(lines.get_angle(&line), c.expected, 1e-12) << c.p1.x << "," << c.p1.y;
    }
    // Label positions with the canvas margin at zoom 2 (5000 units).
    lines.set_zoom(2.0);
    line.first_corner = {2600, 2700}; // at reference scale 1: 5200, 5400 at zoom 2
    line.second_corner = {2700, 2900};
    EXPECT_EQ(lines.calc_label_position(&line, {5000, 5000}), 0);
    EXPECT_EQ(line.second_reference_point, CPoint(100, 200));
    lines.calc_label_position_end(&line, {5000, 5000});
    EXPECT_EQ(line.second_reference_point, CPoint(200, 400));
    lines.calc_center(&line, {5000, 5000});
    EXPECT_EQ(line.second_reference_point, CPoint(150, 300));
    lines.set_start_from_label(&line, {5000, 5000}, {10, 20});
    EXPECT_EQ(line.first_corner, CPoint(2510, 2520));
    lines.set_end_from_label(&line, {5000, 5000}, {30, 40});
    EXPECT_EQ(line.second_corner, CPoint(2530, 2540));
    EXPECT_EQ(lines.calc_label_position(nullptr, {0, 0}), 1);
    lines.set_start_from_label_position(&line);
    EXPECT_EQ(line.first_corner, line.second_reference_point);
    CLine* prototype = nullptr;
    EXPECT_EQ(lines.get_prototype_line(&label.view, &prototype), 0);
    EXPECT_EQ(prototype, label.doc.prototype_line.get());
    EXPECT_EQ(lines.get_prototype_line(&label.view, nullptr), 1);
}

TEST_F(LineFixture, PreviewDrawsEveryLineAndPrintOnlyPrintedOnes) {
    CLine line;
    line.reference_scale = 1.0;
    line.first_corner = {2600, 2600}; // 10 mm from the label's corner at the margin
    line.second_corner = {2800, 2600};
    line.line_width = 0.5;
    Canvas preview(300, 300), print(300, 300);
    EXPECT_EQ(lines.draw_object_preview(&preview.dc, &line, {2500, 2500}, 1.0, 254), 0);
    EXPECT_EQ(preview.at(150, 100), 0xFF000000u); // 100 units = 10 mm = 100 dots at 254 dpi
    line.printable = 0;
    lines.draw_object_print(&print.dc, &line, {2500, 2500}, 1.0, 254, nullptr, nullptr);
    EXPECT_EQ(print.ink(), 0);
    line.printable = 1;
    lines.draw_object_print(&print.dc, &line, {2500, 2500}, 1.0, 254, nullptr, nullptr);
    EXPECT_EQ(print.at(150, 100), 0xFF000000u);
    // Another class is refused with the controller's code.
    CEllipse not_a_line;
    lines.draw_object_preview(&preview.dc, &not_a_line, {0, 0}, 1.0, 254);
    ASSERT_FALSE(env.messages.messages.empty());
    EXPECT_NE(env.messages.messages.back().text.find("0185"), std::string::npos);
}
