// Scripted mouse gestures on real documents: selection by click and band, moves under and over the
// drag threshold, Ctrl clicks and copy-drags, handle drags of every object kind, rotation by the
// rotation handle, creation with the tools; each undone and redone and the saved label compared.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/common/CanvasTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/model/CImage.h"

using namespace zelmark;
using canvastest::Board;
using canvastest::Environment;
using platform::CPoint;
using platform::CRect;

namespace {

// The object's box at zoom 1.
CRect box_of(CDrawBase* o) {
    CRect r;
    o->get_bounds(&r, 1.0, 0);
    r.NormalizeRect();
    return r;
}

// Undo gives back `before`, redo `after`, twice over.
void expect_undo_redo(Board& b, const std::string& before, const std::string& after) {
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
        EXPECT_EQ(b.save(), before) << "undo, round " << round;
        ASSERT_EQ(b.canvas.redo(&b.dc, &b.view), 1);
        EXPECT_EQ(b.save(), after) << "redo, round " << round;
    }
}

TEST(CanvasGestures, MoveStartsOnlyPastTwoUnitsAndIsOneUndoStep) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2800, 2700);
    ASSERT_NE(r, nullptr);
    const CPoint c(2650, 2600); // on the top edge, between two handles
    const CPoint corner = box_of(r).TopLeft();
    b.click(c.x, c.y);
    ASSERT_EQ(b.canvas.selection_count(), 1);
    const std::string before = b.save();
    const int steps = b.steps();

    b.drag(c.x, c.y, c.x + 2, c.y + 2);
    EXPECT_EQ(b.save(), before);
    EXPECT_EQ(b.steps(), steps);
    EXPECT_EQ(b.canvas.get_mode(), 0);

    b.drag(c.x, c.y, c.x + 3, c.y + 3);
    EXPECT_EQ(b.steps(), steps + 1);
    const std::string after = b.save();
    EXPECT_NE(after, before);
    EXPECT_EQ(box_of(r).TopLeft(), corner + CPoint(3, 3));
    expect_undo_redo(b, before, after);
}

TEST(CanvasGestures, ClickBandCtrlClickAndCopyDrag) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2700, 2700);
    CDrawBase* e = b.make("ellipse", 2800, 2600, 2900, 2700);
    CDrawBase* l = b.make("line", 2600, 2800, 2900, 2800);
    ASSERT_TRUE(r && e && l);

    // A band round the rectangle and the ellipse only.
    b.drag(2550, 2550, 2950, 2750);
    EXPECT_EQ(b.canvas.selection_count(), 2);
    EXPECT_TRUE(r->selected && e->selected && !l->selected);
    EXPECT_NE(b.canvas.get_reference_object(), nullptr);

    // Ctrl click on a selected object without moving drops it from the selection.
    b.canvas.set_ctrl_key(1);
    b.click(2600, 2625);
    b.canvas.set_ctrl_key(0);
    EXPECT_EQ(b.canvas.selection_count(), 1);
    EXPECT_FALSE(r->selected);
    EXPECT_TRUE(e->selected);

    // A click on empty canvas deselects everything and records nothing.
    const int steps = b.steps();
    b.click(3300, 3900);
    EXPECT_EQ(b.canvas.selection_count(), 0);
    EXPECT_EQ(b.steps(), steps);

    // Ctrl drag of the selected ellipse copies it; the source stays.
    b.click(2885, 2615);
    ASSERT_TRUE(e->selected);
    const std::string before = b.save();
    const std::size_t count = b.doc.all_objects.size();
    b.canvas.set_ctrl_key(1);
    b.drag(2885, 2615, 2935, 2715);
    b.canvas.set_ctrl_key(0);
    ASSERT_EQ(b.doc.all_objects.size(), count + 1);
    CDrawBase* copy = b.doc.all_objects.back();
    EXPECT_EQ(box_of(copy).TopLeft(), box_of(e).TopLeft() + CPoint(50, 100));
    EXPECT_NE(copy->get_id(), e->get_id());
    EXPECT_EQ(b.steps(), steps + 1);
    // (A duplicated ellipse keeps its source's first corner until a redo writes it back, so the
    // label is compared from the first redo on.)
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    EXPECT_EQ(b.save(), before);
    EXPECT_EQ(copy->deleted, 1);
    ASSERT_EQ(b.canvas.redo(&b.dc, &b.view), 1);
    EXPECT_EQ(copy->deleted, 0);
    expect_undo_redo(b, before, b.save());
}

TEST(CanvasGestures, ArrowKeysMoveWithoutUndo) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2700, 2700);
    b.click(2600, 2625);
    const CPoint corner = box_of(r).TopLeft();
    const int steps = b.steps();
    b.canvas.on_key_down(&b.dc, &b.view, 0x27);
    b.canvas.on_key_down(&b.dc, &b.view, 0x28);
    b.canvas.on_key_down(&b.dc, &b.view, 0x41);
    EXPECT_EQ(box_of(r).TopLeft(), corner + CPoint(1, 1));
    EXPECT_EQ(b.steps(), steps);
}

struct HandleCase {
    const char* tool;
    CPoint from, to;
};

class HandleDrag : public ::testing::TestWithParam<HandleCase> {};

// A press on a size handle hides the object until the drag starts: a release under the threshold
// shows it again, still selected, and records nothing; a drag resizes it in one undo step.
TEST_P(HandleDrag, ResizesOrRestoresUnderThreshold) {
    Environment env;
    Board b(env);
    const HandleCase& k = GetParam();
    CDrawBase* o = b.make(k.tool, k.from.x, k.from.y, k.to.x, k.to.y);
    ASSERT_NE(o, nullptr);
    if (auto* picture = dynamic_cast<CImage*>(o)) picture->size_mode = 1;
    b.canvas.select_all(&b.dc, &b.view);
    ASSERT_EQ(b.canvas.selection_count(), 1);
    const CRect r = box_of(o);
    const CPoint h = b.find_handle(20, r.left - 6, r.top - 6, r.right + 6, r.bottom + 6);
    ASSERT_NE(h, CPoint()) << k.tool;
    const std::string before = b.save();
    const int steps = b.steps();

    b.drag(h.x, h.y, h.x + 2, h.y - 2);
    EXPECT_EQ(o->deleted, 0) << k.tool;
    EXPECT_EQ(o->selected, 1) << k.tool;
    EXPECT_EQ(b.canvas.selection_count(), 1);
    EXPECT_EQ(b.save(), before);
    EXPECT_EQ(b.steps(), steps);

    b.drag(h.x, h.y, h.x + 40, h.y + 30);
    EXPECT_EQ(o->deleted, 0) << k.tool;
    EXPECT_EQ(b.steps(), steps + 1);
    const std::string after = b.save();
    EXPECT_NE(after, before) << k.tool;
    expect_undo_redo(b, before, after);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, HandleDrag,
                         ::testing::Values(HandleCase{"line", {2600, 2700}, {2900, 2760}},
                                           HandleCase{"rect", {2600, 2600}, {2800, 2700}},
                                           HandleCase{"ellipse", {2600, 2600}, {2800, 2700}},
                                           HandleCase{"text", {2700, 2700}, {}}, HandleCase{"image", {2600, 2600}, {}}),
                         [](const auto& info) { return std::string(info.param.tool); });

TEST(CanvasGestures, RotateModeTurnsByTheRotationHandle) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2800, 2700);
    b.canvas.enter_rotate_mode(&b.dc, &b.view);
    b.view.requested_edit_mode = 1;
    b.canvas.select_all(&b.dc, &b.view);
    const CRect box = box_of(r);
    const CPoint h = b.find_handle(4, box.left - 12, box.top - 12, box.right + 12, box.bottom + 12);
    ASSERT_NE(h, CPoint());
    const std::string before = b.save();
    const int steps = b.steps();
    const CPoint centre = b.canvas.get_rotation_center();
    // A quarter turn about the centre.
    const CPoint to(centre.x - (h.y - centre.y), centre.y + (h.x - centre.x));
    b.drag(h.x, h.y, to.x, to.y);
    EXPECT_EQ(b.steps(), steps + 1);
    EXPECT_NEAR(std::fabs(r->angle), 1.5708, 0.05);
    EXPECT_EQ(b.canvas.get_mode(), 1);
    expect_undo_redo(b, before, b.save());
}

class BarcodeHandleDrag : public ::testing::TestWithParam<int> {};

// The barcode tool makes one barcode per click in one undo step; a barcode's size handle pressed
// and let go under the threshold leaves it as it was; a drag resizes it in one step.
TEST_P(BarcodeHandleDrag, ToolThenHandleDrag) {
    Environment env;
    Board b(env);
    const int symbology = GetParam();
    CDrawBase* o = b.make_barcode(symbology, 2600, 2600);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(b.steps(), 1);
    EXPECT_EQ(b.doc.all_objects.size(), 1u);
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    EXPECT_EQ(o->deleted, 1);
    ASSERT_EQ(b.canvas.redo(&b.dc, &b.view), 1);
    EXPECT_EQ(o->deleted, 0);

    b.canvas.select_all(&b.dc, &b.view);
    ASSERT_EQ(b.canvas.selection_count(), 1);
    CRect r;
    o->get_bounds(&r, 1.0, 0);
    r.NormalizeRect();
    const CPoint h = b.find_handle_in(31, 38, r.left - 6, r.top - 6, r.right + 6, r.bottom + 6);
    ASSERT_NE(h, CPoint());
    const std::string before = b.save();
    b.drag(h.x, h.y, h.x + 1, h.y + 2);
    EXPECT_EQ(o->deleted, 0);
    EXPECT_EQ(o->selected, 1);
    EXPECT_EQ(b.canvas.selection_count(), 1);
    EXPECT_EQ(b.save(), before);
    EXPECT_EQ(b.steps(), 1);

    const CPoint away(h.x < (r.left + r.right) / 2 ? h.x - 60 : h.x + 60,
                      h.y < (r.top + r.bottom) / 2 ? h.y - 60 : h.y + 60);
    b.drag(h.x, h.y, away.x, away.y);
    EXPECT_EQ(o->deleted, 0);
    EXPECT_EQ(b.steps(), 2);
    const std::string after = b.save();
    EXPECT_NE(after, before);
    expect_undo_redo(b, before, after);
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeHandleDrag, ::testing::Values(5, 8, 6, 16, 17));

TEST(CanvasGestures, RotateModeTurnsABarcodeByAQuarter) {
    Environment env;
    Board b(env);
    CDrawBase* o = b.make_barcode(5, 2600, 2600);
    ASSERT_NE(o, nullptr);
    b.canvas.enter_rotate_mode(&b.dc, &b.view);
    b.view.requested_edit_mode = 1;
    b.canvas.select_all(&b.dc, &b.view);
    CRect r;
    o->get_bounds(&r, 1.0, 0);
    r.NormalizeRect();
    const CPoint h = b.find_handle(4, r.left - 8, r.top - 8, r.right + 8, r.bottom + 8);
    ASSERT_NE(h, CPoint());
    const std::string before = b.save();
    const CPoint centre = b.canvas.get_rotation_center();
    const CPoint to(centre.x - (h.y - centre.y), centre.y + (h.x - centre.x));
    b.drag(h.x, h.y, to.x, to.y);
    EXPECT_EQ(b.steps(), 2);
    EXPECT_TRUE(o->rotation_degrees == 90 || o->rotation_degrees == 270) << o->rotation_degrees;
    expect_undo_redo(b, before, b.save());
}

TEST(CanvasGestures, DragAngleIsZeroThroughTheCentre) {
    EXPECT_EQ(CCtrlAllDraw::drag_angle(10, 10, 10, 10, 20, 10), 0.0);
    EXPECT_EQ(CCtrlAllDraw::drag_angle(10, 10, 20, 10, 10, 10), 0.0);
    EXPECT_NEAR(std::fabs(CCtrlAllDraw::drag_angle(0, 0, 0, 10, 10, 0)), 1.5707963, 1e-6);
    EXPECT_NEAR(std::fabs(CCtrlAllDraw::drag_angle(0, 0, -10, 0, 10, 0)), 3.1415926, 1e-6);
}

TEST(CanvasGestures, ToolsCreateOneStepEachAndLinesNeedADrag) {
    Environment env;
    Board b(env);
    const int steps = b.steps();
    b.canvas.use_line_tool();
    b.click(2700, 2700); // a click draws no line
    EXPECT_EQ(b.doc.all_objects.size(), 0u);
    EXPECT_EQ(b.steps(), steps);
    b.drag(2700, 2700, 2800, 2750);
    EXPECT_EQ(b.doc.all_objects.size(), 1u);
    EXPECT_EQ(b.canvas.get_mode(), 10); // the line tool stays
    b.canvas.use_text_tool();
    b.click(2900, 2900);
    EXPECT_EQ(b.doc.all_objects.size(), 2u);
    EXPECT_EQ(b.canvas.get_mode(), 0); // the text tool ends
    EXPECT_EQ(b.steps(), steps + 2);
    const std::string both = b.save();
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    EXPECT_EQ(b.doc.all_objects.back()->deleted, 1);
    ASSERT_EQ(b.canvas.redo(&b.dc, &b.view), 1);
    EXPECT_EQ(b.save(), both);
}

TEST(CanvasGestures, DragOutsideScrollsAndDoubleClickOpensProperties) {
    Environment env;
    Board b(env);
    b.make("rect", 2600, 2600, 2700, 2700);
    b.click(2600, 2625);
    b.press(2600, 2625);
    b.move(3700, 2625);
    b.release(2600, 2625);
    ASSERT_FALSE(b.host.scrolls.empty());
    EXPECT_EQ(b.host.scrolls.front(), 0x114 * 10 + 1);

    b.canvas.on_lbutton_dblclk(&b.dc, &b.view, 2600, 2625);
    ASSERT_EQ(b.host.sheets.size(), 1u);
    EXPECT_EQ(b.host.pages, (std::vector<int>{5, 6, 4}));
}

} // namespace
