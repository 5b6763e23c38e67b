// The edit commands on real documents: paste offsets, paste at a point after a zoom, delete and
// cut, alignment and centring (no step when nothing moves), z-order, select all, fixed
// rotations, the command states and update handlers, the context menus, the property pages a
// selection opens, and the text-format tool bar's merged state.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "tests/common/CanvasTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/model/CFontPropertyData.h"
#include "zelmark/model/CText.h"

using namespace zelmark;
using canvastest::Board;
using canvastest::Environment;
using platform::CPoint;
using platform::CRect;

namespace {

// Normalised, so left and top are the smaller edges whichever way the object was drawn or turned.
CRect bounds_at(CDrawBase* o, double zoom = 1.0) {
    CRect r;
    o->get_bounds(&r, zoom, 0);
    r.NormalizeRect();
    return r;
}

// Replaces the selection through the controller of each object's kind. No mouse click is involved,
// so the paste offsets are not restarted by it.
void select(Board& b, std::initializer_list<CDrawBase*> objects) {
    b.canvas.deselect_all(&b.dc, &b.view);
    for (CDrawBase* o : objects) b.canvas.get_controller(o->get_type())->set_object_selected(o, 1);
}

// Both fields start at -1, which lets a test tell a handler that set nothing from one that set 0.
struct Ui : CCmdUI {
    void Enable(int on) override { enabled = on; }
    void SetCheck(int state) override { checked = state; }
    int enabled = -1, checked = -1;
};

// Each paste in a row lands 10 further from the copied rectangle, not from the previous paste: the
// third is off by 30 on both axes. The click before the fourth brings it back to 10.
TEST(CanvasCommands, PasteOffsetsGrowUntilAClick) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2700, 2700);
    EXPECT_EQ(b.canvas.paste(&b.dc, &b.view), 0); // nothing copied yet
    b.click(3500, 4000);                          // a click starts the offsets again
    select(b, {r});
    b.canvas.copy();
    const CPoint source = bounds_at(r).TopLeft();
    const int steps = b.steps();
    struct Case {
        bool click_first;
        int offset;
    } cases[] = {{false, 10}, {false, 20}, {false, 30}, {true, 10}, {false, 20}};
    for (const Case& c : cases) {
        if (c.click_first) b.click(3500, 4000);
        ASSERT_EQ(b.canvas.paste(&b.dc, &b.view), 1);
        // New objects are appended, so the last entry is the one just pasted.
        CDrawBase* pasted = b.doc.all_objects.back();
        EXPECT_EQ(bounds_at(pasted).TopLeft(), source + CPoint(c.offset, c.offset)) << c.offset;
        EXPECT_EQ(pasted->selected, 0);
    }
    // Five pastes, one undo step each; the clicks in between add none.
    EXPECT_EQ(b.steps(), steps + 5);
    const std::string all = b.save();
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    // Undo keeps the object in the list and only marks it deleted, which is why back() still finds
    // it. The redo must then reproduce the saved document exactly.
    EXPECT_EQ(b.doc.all_objects.back()->deleted, 1);
    ASSERT_EQ(b.canvas.redo(&b.dc, &b.view), 1);
    EXPECT_EQ(b.save(), all);
}

// The copy is taken at zoom 1 and pasted at zoom 2, so a copy origin left in zoom 1 coordinates
// would put the centre somewhere else.
TEST(CanvasCommands, PasteAtPointScalesTheCopyOriginByTheZoom) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2700, 2700);
    select(b, {r});
    b.canvas.copy();
    b.canvas.set_zoom(2.0);
    b.view.zoom = 2.0;
    // paste_at_point takes no coordinates; it uses the point recorded by this right click, so the
    // click has to come first.
    b.canvas.on_rbutton_up(&b.dc, &b.view, 6000, 6400);
    ASSERT_EQ(b.canvas.paste_at_point(&b.dc, &b.view), 1);
    // Measured at zoom 2 to be comparable with the clicked point. The tolerance of 2 allows for
    // rounding in the scaling and in the halving.
    const CRect pasted = bounds_at(b.doc.all_objects.back(), 2.0);
    EXPECT_NEAR((pasted.left + pasted.right) / 2, 6000, 2);
    EXPECT_NEAR((pasted.top + pasted.bottom) / 2, 6400, 2);
}

// Follows the command states through an empty cut, a real cut, its undo and a paste. In these
// checks kind 1 turns on once something has been copied, kind 3 after an undo, and kind 4 is on
// while the document has objects that are not deleted.
TEST(CanvasCommands, DeleteCutUndoAndStates) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2700, 2700);
    CDrawBase* t = b.make("text", 2800, 2800, 0, 0);
    ASSERT_TRUE(r && t);
    CCtrlAllDraw unattached;
    // A canvas that was never attached answers 0 even for kind 4, which the attached one reports
    // as 1 below.
    EXPECT_EQ(unattached.query_command_state(4, &b.view), 0);

    struct State {
        int kind, expected;
    };
    auto check = [&](std::initializer_list<State> states, const char* when) {
        for (const State& s : states)
            EXPECT_EQ(b.canvas.query_command_state(s.kind, &b.view), s.expected) << when << " " << s.kind;
    };
    b.canvas.deselect_all(&b.dc, &b.view);
    check({{1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}, {9, 0}}, "start");
    b.canvas.cut(&b.dc, &b.view); // nothing selected: nothing copied or deleted
    check({{1, 0}, {4, 1}}, "empty cut");

    b.canvas.select_all(&b.dc, &b.view);
    EXPECT_EQ(b.canvas.selection_count(), 2);
    const std::string before = b.save();
    const int steps = b.steps();
    b.canvas.cut(&b.dc, &b.view);
    // Cutting two objects is one step, so the single undo below brings both back.
    EXPECT_EQ(b.steps(), steps + 1);
    EXPECT_TRUE(r->deleted && t->deleted);
    check({{1, 1}, {4, 0}, {5, 0}}, "after cut");
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    EXPECT_EQ(b.save(), before);
    check({{3, 1}, {4, 1}}, "after undo");
    EXPECT_EQ(b.canvas.paste(&b.dc, &b.view), 1);
    // The two originals stay in the list through cut and undo, and the paste adds two copies: 2 +
    // 2 = 4.
    EXPECT_EQ(b.doc.all_objects.size(), 4u);
    EXPECT_EQ(b.canvas.query_command_state(3, &b.view), 0); // a new step ends the redo list
}

// Both left edges are at 2600, so mode 0 has nothing to do. The right edges are at 2700 and 2750,
// so mode 1 moves the second rectangle 50 to the left once, and repeating it changes nothing.
TEST(CanvasCommands, AlignLeavesNoStepWhenNothingMoves) {
    Environment env;
    Board b(env);
    CDrawBase* a = b.make("rect", 2600, 2600, 2700, 2700);
    CDrawBase* c = b.make("rect", 2600, 2800, 2750, 2900);
    select(b, {a, c});
    b.canvas.refresh_canvas(&b.view, &b.dc); // picks the reference object
    // Alignment is measured against the reference object, so `a` has to be the one that stays in
    // place for the checks below.
    ASSERT_EQ(b.canvas.get_reference_object(), a);
    const int steps = b.steps();
    b.canvas.align_selection(0, &b.view); // left edges already equal
    EXPECT_EQ(b.steps(), steps);
    b.canvas.align_selection(1, &b.view);
    EXPECT_EQ(b.steps(), steps + 1);
    EXPECT_EQ(bounds_at(c).right, bounds_at(a).right);
    b.canvas.align_selection(1, &b.view);
    EXPECT_EQ(b.steps(), steps + 1);
}

TEST(CanvasCommands, CentreOnTheLabelOncePerAxis) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2700, 2700);
    select(b, {r});
    const int steps = b.steps();
    b.canvas.center_in_area(1, &b.view);
    EXPECT_EQ(b.steps(), steps + 1);
    // The object is already centred on this axis, so the repeat must not record a step.
    b.canvas.center_in_area(1, &b.view);
    EXPECT_EQ(b.steps(), steps + 1);
    CRect sel;
    b.canvas.get_selection_bounds(&sel, 0);
    // The width is in millimetres and the canvas uses tenths, with the label starting at 2500. A
    // label 100 mm wide is 1000 units, so its centre is at 2500 + 500 = 3000.
    const int label_w = static_cast<int>(b.doc.paper_format.label_setting.label_width * 10);
    EXPECT_EQ((sel.left + sel.right) / 2, 2500 + label_w / 2);
}

// Mode 1 moves the single selected object to the end of all_objects and mode 0 to the start.
// Neither records an undo step, whereas each fixed rotation does.
TEST(CanvasCommands, ZOrderAndFixedRotations) {
    Environment env;
    Board b(env);
    CDrawBase* a = b.make("rect", 2600, 2600, 2700, 2700);
    CDrawBase* c = b.make("ellipse", 2650, 2650, 2750, 2750);
    select(b, {a, c});
    b.canvas.move_z_order(&b.view, 1); // two selected: nothing
    EXPECT_EQ(b.doc.all_objects.front(), a);
    select(b, {a});
    const int steps = b.steps();
    b.canvas.move_z_order(&b.view, 1);
    EXPECT_EQ(b.doc.all_objects.back(), a);
    b.canvas.move_z_order(&b.view, 0);
    EXPECT_EQ(b.doc.all_objects.front(), a);
    EXPECT_EQ(b.steps(), steps);

    b.canvas.rotate_left(&b.dc);
    const double left = a->angle;
    // A quarter turn in radians, written as the float nearest to half of pi. Taking the absolute
    // value leaves the sense of rotation open.
    EXPECT_NEAR(std::fabs(left), 1.5707963705062866, 1e-6);
    b.canvas.rotate_180(&b.dc);
    b.canvas.rotate_right(&b.dc);
    EXPECT_EQ(b.steps(), steps + 3);
    // Two undos take back the right turn and the half turn, so the angle left by the first
    // rotation must return.
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    EXPECT_NEAR(a->angle, left, 1e-9);
}

TEST(CanvasCommands, UpdateHandlersAndContextMenus) {
    Environment env;
    Board b(env);
    CDrawBase* a = b.make("rect", 2600, 2600, 2700, 2700);
    CDrawBase* c = b.make("rect", 2800, 2600, 2900, 2700);
    using Handler = void (CCtrlAllDraw::*)(CCmdUI*);
    // `needs` is the smallest number of selected objects at which the handler enables its command:
    // 2 for aligning objects with each other, 1 for the rest.
    const struct {
        Handler handler;
        int needs;
    } handlers[] = {{&CCtrlAllDraw::on_update_align_left, 2},       {&CCtrlAllDraw::on_update_align_center_vert, 2},
                    {&CCtrlAllDraw::on_update_center_area_horz, 1}, {&CCtrlAllDraw::on_update_rotate_180, 1},
                    {&CCtrlAllDraw::on_update_cut_copy, 1},         {&CCtrlAllDraw::on_update_selection_any, 1}};
    // The pass for 0 makes no selection of its own; it relies on newly made objects being
    // unselected.
    for (int selected = 0; selected <= 2; ++selected) {
        if (selected == 1) select(b, {a});
        if (selected == 2) select(b, {a, c});
        for (const auto& h : handlers) {
            Ui ui;
            (b.canvas.*h.handler)(&ui);
            EXPECT_EQ(ui.enabled, selected >= h.needs ? 1 : 0) << selected;
        }
    }

    // Right click on empty canvas: the selection goes, menu 137 with Paste grayed (nothing copied).
    b.canvas.on_rbutton_up(&b.dc, &b.view, 3500, 4000);
    EXPECT_EQ(b.canvas.selection_count(), 0);
    ASSERT_EQ(b.host.menus.back(), 137);
    EXPECT_EQ(b.host.grayed, (std::vector<int>{32776}));
    // On a selected object: menu 139; with one selected Move fore and back stay enabled.
    select(b, {a});
    // With something copied, Paste is available, so the menu below has no grayed entry.
    b.canvas.copy();
    b.canvas.on_rbutton_up(&b.dc, &b.view, 2650, 2600);
    ASSERT_EQ(b.host.menus.back(), 139);
    EXPECT_TRUE(b.host.grayed.empty());
    // The right click also leaves a property request aimed at the object under the pointer.
    EXPECT_EQ(b.canvas.get_property_request().request, 1);
    EXPECT_EQ(b.canvas.get_property_request().target, a);

    Ui status;
    b.canvas.on_update_control_1729(&status, &b.dc, &b.view);
    EXPECT_EQ(b.host.status, "Office");
    EXPECT_EQ(status.enabled, 1);
}

// A symbology and the property pages it must open, in the order they appear on the sheet.
struct PagesCase {
    int symbology;
    std::vector<int> pages;
};

class PropertyPages : public ::testing::TestWithParam<PagesCase> {};

TEST_P(PropertyPages, ChosenByTheSelection) {
    Environment env;
    Board b(env);
    CDrawBase* o = b.make_barcode(GetParam().symbology, 2600, 2600);
    ASSERT_NE(o, nullptr);
    select(b, {o});
    CRect r = bounds_at(o);
    // The double click lands in the middle of the barcode, and exactly one sheet must open for it.
    b.canvas.on_lbutton_dblclk(&b.dc, &b.view, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ASSERT_EQ(b.host.sheets.size(), 1u);
    EXPECT_EQ(b.host.pages, GetParam().pages);
    EXPECT_EQ(b.host.target, o);
}

// Both cases share pages 11, 1, 6 and 4 in that order. Symbology 5, a linear one, also has pages
// 10 and 9 directly after 11; symbology 17, used as the QR code further down, does not.
INSTANTIATE_TEST_SUITE_P(Barcodes, PropertyPages,
                         ::testing::Values(PagesCase{17, {11, 1, 6, 4}}, PagesCase{5, {11, 10, 9, 1, 6, 4}}));

// With the template chosen, the sheet works on the document's prototype text, so no object has to
// be selected.
TEST(CanvasCommands, TemplatePropertiesAndPageSetup) {
    Environment env;
    Board b(env);
    b.canvas.edit_template_properties(&b.view, 1);
    b.canvas.show_property_sheet(&b.view, 0);
    EXPECT_EQ(b.host.pages, (std::vector<int>{9, 1, 6, 4}));
    EXPECT_EQ(b.host.target, b.doc.prototype_text.get());
    // An empty device mode leaves page setup without printer data, and it must answer with the
    // error message checked below.
    b.doc.paper_format.printer.devmode = platform::DevMode();
    b.canvas.page_setup(&b.view);
    // ASSERT instead of EXPECT, because back() on an empty list is undefined behaviour.
    ASSERT_FALSE(env.messages.messages.empty());
    EXPECT_EQ(env.messages.messages.back().text, "No Printer information");
    EXPECT_EQ(env.messages.messages.back().caption, "Error");
}

// ---- Text-format tool bar --------------------------------------------------------------------------

void style_text(CDrawBase* o, int weight, int size, const char* face) {
    auto* t = dynamic_cast<CText*>(o);
    // A failed ASSERT leaves only this helper; the calling test carries on with the text unstyled.
    ASSERT_NE(t, nullptr);
    t->font.lfWeight = weight;
    t->font_info.size = size;
    std::snprintf(t->font.lfFaceName, sizeof t->font.lfFaceName, "%s", face);
}

// A barcode stores bold as a flag where a text stores a weight. The merged state speaks in
// weights, so a flag of 0 shows up as 400.
void style_barcode(CDrawBase* o, bool bold, int size, const char* face) {
    auto* c = dynamic_cast<CBarcodeBase*>(o);
    ASSERT_NE(c, nullptr);
    c->readable_font.bold = bold ? 1 : 0;
    c->readable_font.size = size;
    c->readable_font.face_name = face;
    c->readable_font.device_font = 0;
}

struct Shown {
    int weight, size;
    std::string face;
    int bold_state; // -1 disabled
};

// Checks what the tool bar shows for different selections: agreeing values are passed on,
// differing ones are replaced by a marker, and two-dimensional barcodes do not take part.
TEST(CanvasFormatBar, MergesTextsAndLinearBarcodes) {
    Environment env;
    Board b(env);
    CDrawBase* t1 = b.make("text", 2700, 2700, 0, 0);
    CDrawBase* t2 = b.make("text", 2700, 2900, 0, 0);
    CDrawBase* c1 = b.make_barcode(5, 2600, 3100);
    CDrawBase* c2 = b.make_barcode(3, 2600, 3400);
    CDrawBase* qr = b.make_barcode(17, 2600, 3700);
    ASSERT_TRUE(t1 && t2 && c1 && c2 && qr);
    style_text(t1, 700, 12, "Arial");
    style_text(t2, 400, 12, "Arial");
    style_barcode(c1, false, 12, "Arial");
    style_barcode(c2, false, 10, "Courier");

    // Weights 700 and 400 merge to 400. Differing sizes and faces give 99999 and FFFFFFFFFF
    // between a text and a barcode, but 999999 and FFFFFF between two barcodes, so the two markers
    // must not be mixed up. The last row equals {t1, c1} because the QR code adds nothing.
    const struct {
        std::vector<CDrawBase*> selection;
        Shown shown;
    } cases[] = {
        {{}, {-1, -1, "", -1}},
        {{qr}, {-1, -1, "", -1}},
        {{t1}, {700, 12, "Arial", 1}},
        {{t1, t2}, {400, 12, "Arial", 0}},
        {{t1, c1}, {400, 12, "Arial", 0}},
        {{t1, c2}, {400, 99999, "FFFFFFFFFF", 0}},
        {{c1, c2}, {400, 999999, "FFFFFF", 0}},
        {{c1, qr}, {400, 12, "Arial", 0}},
    };
    for (const auto& k : cases) {
        b.canvas.deselect_all(&b.dc, &b.view);
        for (CDrawBase* o : k.selection) b.canvas.get_controller(o->get_type())->set_object_selected(o, 1);
        // Started at 0 and not at -1, so the -1 expected in the first two rows has to come from
        // the call itself.
        int w = 0, i = 0, u = 0, r = 0, s = 0;
        std::string f;
        b.canvas.get_common_font_attributes(0, 0, &w, &i, &u, &r, &s, &f);
        EXPECT_EQ(w, k.shown.weight) << k.selection.size();
        EXPECT_EQ(s, k.shown.size) << k.selection.size();
        EXPECT_EQ(f, k.shown.face) << k.selection.size();
        Ui bold;
        b.canvas.on_update_bold(&bold, &b.dc, &b.view);
        // A weight of -1 disables the button; otherwise it is enabled, checked for 700 and
        // unchecked for 400.
        if (k.shown.bold_state == -1) {
            EXPECT_EQ(bold.enabled, 0);
        } else {
            EXPECT_EQ(bold.enabled, 1);
            EXPECT_EQ(bold.checked, k.shown.bold_state);
        }
    }
    // A weight of 600 is neither of the two values the button can show, so it is disabled even
    // though a text is selected.
    style_text(t1, 600, 12, "Arial");
    select(b, {t1});
    Ui bold;
    b.canvas.on_update_bold(&bold, &b.dc, &b.view);
    EXPECT_EQ(bold.enabled, 0);

    // Bold goes to the selected text and the selected barcode's readable line, no undo step.
    select(b, {t2, c1});
    const int steps = b.steps();
    b.canvas.toggle_bold(&b.view, 1);
    EXPECT_EQ(dynamic_cast<CText*>(t2)->font.lfWeight, 700);
    EXPECT_EQ(dynamic_cast<CBarcodeBase*>(c1)->readable_font.bold, 1);
    EXPECT_EQ(b.steps(), steps);
}

} // namespace

namespace {

// One call on the canvas must reach both the static getter and the two-dimensional barcode
// support. At 600 dpi a dot is 25.4 / 600, about 0.0423 mm.
TEST(CanvasSetup, PrinterDotReachesTheTwoDimensionalControllersAndToolCursors) {
    Environment env;
    Board b(env);
    b.canvas.set_printer_dot_size(static_cast<float>(25.4 / 600));
    EXPECT_FLOAT_EQ(CCtrlAllDraw::get_printer_dot_size(), static_cast<float>(25.4 / 600));
    EXPECT_NEAR(CTwoDimensionalSupport::printer_dot_mm(), 25.4 / 600, 1e-6);

    // The five drawing tools share mode 10 and differ by tool name. The barcode tool has mode 5 of
    // its own; its null name means the tool name is not checked.
    const struct {
        void (CCtrlAllDraw::*use)();
        int mode, cursor;
        const char* tool;
    } tools[] = {
        {&CCtrlAllDraw::use_line_tool, 10, 315, "line"},   {&CCtrlAllDraw::use_ellipse_tool, 10, 296, "ellipse"},
        {&CCtrlAllDraw::use_rect_tool, 10, 316, "rect"},   {&CCtrlAllDraw::use_text_tool, 10, 299, "text"},
        {&CCtrlAllDraw::use_image_tool, 10, 297, "image"}, {&CCtrlAllDraw::use_barcode_tool, 5, 298, nullptr}};
    for (const auto& t : tools) {
        (b.canvas.*t.use)();
        EXPECT_EQ(b.canvas.get_mode(), t.mode);
        if (t.tool) {
            EXPECT_EQ(b.canvas.tool_name, t.tool);
        }
        b.canvas.set_tool_cursor();
        EXPECT_EQ(b.host.cursors.back(), t.cursor);
    }
    // In mode 0 no tool is active, so the call must leave the cursor alone; the unchanged count
    // shows that the host was not asked.
    b.canvas.set_mode(0);
    const std::size_t n = b.host.cursors.size();
    b.canvas.set_tool_cursor();
    EXPECT_EQ(b.host.cursors.size(), n);
}

} // namespace

namespace {

// A combo box as the font boxes of the main frame behave.
class Box : public CFontComboBox {
public:
    // The count of resets shows whether the box was refilled or left as it was.
    void reset_content() override { items.clear(), sel = -1, ++resets; }
    int add_string(const std::string& t) override {
        items.push_back(t);
        return static_cast<int>(items.size()) - 1;
    }
    int find_string(int start, const std::string& t) override { return find(start, t, false); }
    int find_string_exact(int start, const std::string& t) override { return find(start, t, true); }
    int get_count() override { return static_cast<int>(items.size()); }
    void set_cur_sel(int i) override { sel = i; }
    void set_dropped_width(int w) override { dropped = w; }
    void enable(int on) override { enabled = on; }
    bool has_focus() override { return focus; }
    void set_window_text(const std::string& t) override { text = t; }

    std::vector<std::string> items;
    // `sel` starts at -2, so a test can tell a box whose selection was never set from one cleared
    // to -1.
    int sel = -2, enabled = -1, dropped = 0, resets = 0;
    bool focus = false;
    std::string text;

private:
    static std::string lower(std::string s) {
        // tolower is undefined for negative values, hence the cast to unsigned char.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    // From the entry after `start`, round to `start` itself.
    int find(int start, const std::string& t, bool exact) {
        // A start of -1 begins at entry 0. With three entries and a start of 0 the order is 1, 2,
        // 0. An empty box skips the loop, so there is no division by zero.
        const int n = get_count();
        for (int k = 1; k <= n; ++k) {
            const int i = (start + k) % n;
            const std::string item = lower(items[static_cast<std::size_t>(i)]);
            // rfind with position 0 matches only at the beginning, so "1" finds "12" as a prefix
            // but not as an exact entry.
            if (exact ? item == lower(t) : item.rfind(lower(t), 0) == 0) return i;
        }
        return -1;
    }
};

// Adds the two font boxes to the recording host, so that the update handlers have something to
// fill.
class FontHost : public canvastest::RecordingHost {
public:
    CFontComboBox* font_face_box() override { return &face; }
    CFontComboBox* font_size_box() override { return &size; }
    Box face, size;
};

TEST(CanvasFormatBar, FaceAndSizeBoxes) {
    Environment env;
    Board b(env);
    FontHost host;
    b.canvas.set_host(&host);
    b.doc.font_list.clear();
    for (const char* name : {"Arial", "Courier", "Times"}) {
        auto f = std::make_unique<CFontPropertyData>();
        f->name = name;
        // Only Arial lists sizes; the other two faces keep an empty list.
        if (std::string(name) == "Arial") f->sizes = {12, 14};
        b.doc.font_list.push_back(std::move(f));
    }
    CDrawBase* t = b.make("text", 2700, 2700, 0, 0);
    b.canvas.set_host(&host);

    // Nothing selected: both boxes disabled without a selection; the face box filled once.
    b.canvas.on_update_font_face(nullptr, &b.dc, &b.view);
    b.canvas.on_update_font_size(nullptr, &b.dc, &b.view);
    EXPECT_EQ(host.face.items, (std::vector<std::string>{"Arial", "Courier", "Times"}));
    EXPECT_EQ(host.face.enabled, 0);
    EXPECT_EQ(host.face.sel, -1);
    EXPECT_EQ(host.size.enabled, 0);
    b.canvas.on_update_font_face(nullptr, &b.dc, &b.view);
    // The second update must not refill the face box, as the list of faces has not changed.
    EXPECT_EQ(host.face.resets, 1);

    auto* text = dynamic_cast<CText*>(t);
    std::snprintf(text->font.lfFaceName, sizeof text->font.lfFaceName, "%s", "Arial");
    text->font_info.size = 14;
    select(b, {t});
    b.canvas.on_update_font_face(nullptr, &b.dc, &b.view);
    b.canvas.on_update_font_size(nullptr, &b.dc, &b.view);
    EXPECT_EQ(host.face.enabled, 1);
    EXPECT_EQ(host.face.sel, 0);
    EXPECT_EQ(host.size.items, (std::vector<std::string>{"12", "14"}));
    // Size 14 is the second of Arial's sizes, hence index 1.
    EXPECT_EQ(host.size.sel, 1);

    // A size the face does not list is shown as text; not while the user types in the box.
    text->font_info.size = 13;
    // Put back to -2 so that any selection made by the next updates would show. Size 13 is not in
    // {12, 14}, so it may only appear as text.
    host.size.sel = -2;
    b.canvas.on_update_font_size(nullptr, &b.dc, &b.view);
    EXPECT_EQ(host.size.text, "13");
    EXPECT_EQ(host.size.sel, -2);
    // Size 12 is in the list and would normally select index 0. With the focus in the box, both
    // the selection and the text "13" have to stay.
    text->font_info.size = 12;
    host.size.focus = true;
    b.canvas.on_update_font_size(nullptr, &b.dc, &b.view);
    EXPECT_EQ(host.size.sel, -2);
    EXPECT_EQ(host.size.text, "13");
    // The host is declared after the board and is destroyed before it, so the canvas has to let go
    // of it here.
    b.canvas.set_host(nullptr);
}

} // namespace
