// The text controller with pinned font metrics (a character as wide as the font's width, or half
// its height, and as high as its height): creation, the font-scaling resize by corners and edges,
// rotation, selection, copies, drops, printing, the in-place editor and the style commands.
#include <gtest/gtest.h>

#include <QWidget>

#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlDrawText.h"
#include "zelmark/editing/CTextEdit.h"
#include "zelmark/editing/tests/EditingTestSupport.h"
#include "zelmark/model/CText.h"

using namespace zelmark;
using editingtest::Canvas;
using editingtest::Environment;
using editingtest::Label;
using platform::CPoint;
using platform::CRect;

namespace {

struct TextFixture : ::testing::Test {
    editingtest::PinnedMetrics pinned;
    platform::ScopedFontMetrics metrics_guard{&pinned};
    Environment env;
    Label label{env};
    CCtrlDrawText texts;
    Canvas canvas{800, 600};
    TextFixture() { label.attach(texts); }

    // A 12-point text of width 4 points holding `content`, its frame (x, y) with the measured
    // extent (14 units a character, 42 high), selected.
    CText* add_text(const std::string& content, CPoint at = {100, 100}) {
        auto* t = static_cast<CText*>(label.doc.add_object(CDrawBase::kText));
        t->id = label.doc.text_array.next_free_number();
        t->name = "Text" + std::to_string(t->id);
        t->data_sources.set_value_at(0, content);
        t->text = content;
        t->reference_scale = 1.0;
        const int w = 14 * static_cast<int>(content.size());
        const CPoint c[4] = {at, at + CPoint(w, 0), at + CPoint(w, 42), at + CPoint(0, 42)};
        t->set_corners(c);
        texts.set_object_selected(t, 1);
        return t;
    }
    void drag_handle(CText* t, CPoint handle, CPoint to, int draw = 0) {
        texts.grab_handle(handle, 1.0);
        ASSERT_EQ(texts.grabbed_object, t);
        texts.resize_selection(&canvas.dc, to, 1.0, draw, CRect(), CPoint());
    }
    static std::vector<CPoint> corners(const CText* t) { return {t->corners, t->corners + 4}; }
};

} // namespace

TEST_F(TextFixture, ClickMakesASampleTextCentredOnThePoint) {
    label.doc.prototype_text->font.lfWeight = 700; // a click does not take the template's weight
    texts.on_create_button_down(&canvas.dc, &label.view, {500, 300});
    auto* t = static_cast<CText*>(texts.current_object);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font.lfHeight, -42);
    EXPECT_EQ(t->font.lfWeight, 0);
    EXPECT_STREQ(t->font.lfFaceName, CText::kDefaultFace);
    EXPECT_EQ(t->text, "Sample text");
    // 11 characters of 21 units by 42.
    EXPECT_EQ(corners(t), (std::vector<CPoint>{{385, 279}, {615, 279}, {615, 321}, {385, 321}}));
    EXPECT_EQ(t->name, "Text1");
    EXPECT_EQ(env.tree.calls, std::vector<std::string>{"add 5 Text1"});
    EXPECT_GT(canvas.ink(), 0);

    // A drop uses the template's weight, styles and font width.
    label.doc.prototype_text->font.lfItalic = 1;
    texts.insert_at_point(&label.view, {100, 100});
    auto* dropped = static_cast<CText*>(texts.current_object);
    EXPECT_EQ(dropped->font.lfWeight, 700);
    EXPECT_EQ(dropped->font.lfItalic, 1);
    // The template's width scale is 100 %: the face's own widths, 11 characters of 21 units by
    // 42 round the point.
    EXPECT_EQ(dropped->font.lfWidth, 0);
    EXPECT_EQ(corners(dropped), (std::vector<CPoint>{{-15, 79}, {215, 79}, {215, 121}, {-15, 121}}));
    EXPECT_EQ(dropped->name, "Text2");
    EXPECT_EQ(label.doc.undo_manager->can_undo(), 1);
    // A template whose characters' width is set: its font width, 14 units a character.
    label.doc.prototype_text->width_scale = 60.0;
    texts.insert_at_point(&label.view, {100, 300});
    auto* narrow = static_cast<CText*>(texts.current_object);
    EXPECT_EQ(narrow->font.lfWidth, 14);
    EXPECT_EQ(corners(narrow), (std::vector<CPoint>{{23, 279}, {177, 279}, {177, 321}, {23, 321}}));
}

TEST_F(TextFixture, CornerDragScalesTheFontAndLaysTheFrameAnew) {
    CText* t = add_text("ABCD");
    // The frame's height doubles: 24 points; the frame is the measured text from the fixed corner.
    drag_handle(t, {156, 142}, {200, 184});
    EXPECT_EQ(t->font_info.size, 24);
    EXPECT_EQ(t->font.lfHeight, -84);
    EXPECT_EQ(corners(t), (std::vector<CPoint>{{100, 100}, {268, 100}, {268, 184}, {100, 184}}));
    EXPECT_EQ(t->width_scale, 100.0);
    EXPECT_EQ(t->deleted, 0);
    EXPECT_EQ(t->controller_hidden, 0);

    // Less than 2 points of change keeps the size.
    CText* u = add_text("ABCD", {300, 300});
    texts.clear_selection();
    texts.set_object_selected(u, 1);
    drag_handle(u, {356, 342}, {400, 345});
    EXPECT_EQ(u->font_info.size, 12);
    EXPECT_EQ(corners(u), (std::vector<CPoint>{{300, 300}, {384, 300}, {384, 342}, {300, 342}}));
}

TEST_F(TextFixture, CornerDragOfAPrinterFaceSnapsToItsSizes) {
    auto face = std::make_unique<CFontPropertyData>();
    face->name = "Printer Sans";
    face->device = 1;
    face->sizes = {10, 12, 16};
    label.doc.font_list.push_back(std::move(face));
    struct Case {
        int to_y, size;
    } cases[] = {{150, 12}, {241, 16}, {184, 16}}; // 14 -> 12, 40 -> 16, 24 -> 16
    for (const Case& c : cases) {
        CText* t = add_text("ABCD");
        platform::set_face_name(t->font, "Printer Sans");
        t->font_info.device_font = 1;
        texts.clear_selection();
        texts.set_object_selected(t, 1);
        drag_handle(t, {156, 142}, {200, c.to_y});
        EXPECT_EQ(t->font_info.size, c.size) << c.to_y;
        EXPECT_EQ(t->width_scale, 100.0);
    }
}

TEST_F(TextFixture, EdgeDragNarrowsTheCharactersUntilTheTextFits) {
    CText* t = add_text("ABCD"); // 56 x 42
    // While the mouse moves the drag is shown and undone.
    drag_handle(t, {156, 121}, {138, 121}, 1);
    EXPECT_EQ(t->font_info.char_width, 4);
    EXPECT_EQ(t->corners[1], CPoint(156, 100));
    // On the committing call: 3 points are 40 units, too wide for 38; 2 points fit.
    drag_handle(t, {156, 121}, {138, 121}, 0);
    EXPECT_EQ(t->font_info.char_width, 2);
    EXPECT_EQ(t->font_info.size, 12);
    EXPECT_EQ(t->font.lfWidth, 7);
    EXPECT_EQ(corners(t), (std::vector<CPoint>{{100, 100}, {138, 100}, {138, 142}, {100, 142}}));

    CText* long_text = add_text("ABCDEFGHIJ", {100, 300}); // 140 x 42
    texts.clear_selection();
    texts.set_object_selected(long_text, 1);
    drag_handle(long_text, {240, 321}, {120, 321});
    EXPECT_EQ(long_text->font_info.char_width, 1); // never below 1 point
    EXPECT_EQ(long_text->corners[1], CPoint(120, 300));
}

TEST_F(TextFixture, RefusedDragsKeepTheTextAsItWas) {
    struct Case {
        const char* what;
        CPoint handle, to;
    } cases[] = {
        {"narrower than 20", {156, 121}, {119, 121}},
        {"lower than 10", {128, 142}, {128, 109}},
        {"turned over", {156, 142}, {50, 50}},
    };
    for (const Case& c : cases) {
        CText* t = add_text("ABCD");
        texts.clear_selection();
        texts.set_object_selected(t, 1);
        drag_handle(t, c.handle, c.to);
        EXPECT_EQ(corners(t), (std::vector<CPoint>{{100, 100}, {156, 100}, {156, 142}, {100, 142}})) << c.what;
        EXPECT_EQ(t->font_info.size, 12) << c.what;
        EXPECT_EQ(t->font_info.char_width, 4) << c.what;
        EXPECT_EQ(t->deleted, 0) << c.what;
    }
    // A text without measured extent cannot scale its font: nothing changes.
    CText* empty = add_text("");
    const CPoint c[4] = {{100, 100}, {156, 100}, {156, 142}, {100, 142}};
    empty->set_corners(c);
    texts.clear_selection();
    texts.set_object_selected(empty, 1);
    drag_handle(empty, {156, 142}, {300, 300});
    EXPECT_EQ(corners(empty), (std::vector<CPoint>{{100, 100}, {156, 100}, {156, 142}, {100, 142}}));
    EXPECT_EQ(empty->font_info.size, 12);
    EXPECT_EQ(empty->deleted, 0);
}

TEST_F(TextFixture, RotationTurnsTheFrameAndThePageAngle) {
    CText* t = add_text("ABCD");
    const double a = 0.5235987755982988; // pi / 6, clockwise on the screen
    texts.rotate_selection(&canvas.dc, a, {128, 121}, 1.0, 0, 1, CRect());
    EXPECT_EQ(t->corners[1], CPoint(156, 100)); // the preview puts the corners back
    texts.rotate_selection(&canvas.dc, a, {128, 121}, 1.0, 1, 0, CRect());
    EXPECT_GT(t->corners[1].x, t->corners[0].x);
    EXPECT_GT(t->corners[1].y, t->corners[0].y);
    EXPECT_NEAR(t->angle, a, 0.02);
    EXPECT_NEAR(texts.get_angle(t), 6.2831854820251465 - t->angle, 1e-12); // 330 degrees
    CText* flat = add_text("AB", {400, 400});
    EXPECT_NEAR(texts.get_angle(flat), 6.2831854820251465, 1e-15);
}

TEST_F(TextFixture, SelectionCopiesAndPrinting) {
    CText* a = add_text("ABCD", {100, 100});
    CText* b = add_text("ABCD", {300, 100});
    texts.clear_selection();
    env.tree.calls.clear();
    texts.select_in_rect(&label.view, CRect(130, 120, 130, 120));
    ASSERT_EQ(texts.selection.size(), 1u);
    EXPECT_EQ(texts.selection[0], a);
    EXPECT_EQ(env.tree.calls, std::vector<std::string>{"select 5 Text1"});
    texts.select_in_rect(&label.view, CRect(130, 120, 131, 121)); // hits only a selected text
    EXPECT_EQ(texts.selection.size(), 1u);
    texts.clear_selection();
    texts.select_in_rect(&label.view, CRect(99, 99, 356, 143)); // touches b's right edge
    ASSERT_EQ(texts.selection.size(), 1u);
    EXPECT_EQ(texts.selection[0], a);
    EXPECT_EQ(env.tree.calls.size(), 1u);

    texts.copy_to_clipboard();
    CCommand step;
    texts.paste_clipboard(&step, 10, 10, 1.0, &label.view, &canvas.dc);
    texts.paste_clipboard(&step, 10, 10, 1.0, &label.view, &canvas.dc);
    ASSERT_EQ(label.doc.text_array.get_count(), 4);
    EXPECT_EQ(label.doc.text_array.get_at(2)->name, "Text3");
    EXPECT_EQ(label.doc.text_array.get_at(3)->name, "Text4");
    EXPECT_EQ(label.doc.text_array.get_at(3)->corners[0], CPoint(110, 110));
    EXPECT_EQ(label.doc.text_array.get_at(3)->text, "ABCD");
    EXPECT_EQ(step.after_objects.size(), 2u);
    EXPECT_EQ(label.doc.data_objects.size(), 4u);

    Canvas print(300, 300);
    b->printable = 0;
    texts.draw_object_print(&print.dc, b, {0, 0}, 1.0, 254, nullptr, nullptr);
    a->deleted = 1;
    texts.draw_object_print(&print.dc, a, {0, 0}, 1.0, 254, nullptr, nullptr);
    EXPECT_EQ(print.ink(), 0);
    a->deleted = 0;
    texts.draw_object_print(&print.dc, a, {0, 0}, 1.0, 254, nullptr, nullptr);
    EXPECT_GT(print.ink(), 0);
}

TEST_F(TextFixture, StyleQueryOverTheSelection) {
    int w, i, u, r, s;
    std::string face;
    texts.get_selection_style(&w, &i, &u, &r, &s, &face);
    EXPECT_EQ((std::vector<int>{w, i, u, r, s}), (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(face, "");

    CText* a = add_text("A");
    CText* b = add_text("B");
    a->font.lfWeight = 700;
    b->font.lfWeight = 400;
    a->font.lfItalic = b->font.lfItalic = 1;
    texts.get_selection_style(&w, &i, &u, &r, &s, &face);
    EXPECT_EQ((std::vector<int>{w, i, u, r, s}), (std::vector<int>{400, 1, 0, 0, 12}));
    EXPECT_EQ(face, CText::kDefaultFace);
    b->font_info.size = 14;
    platform::set_face_name(b->font, "Other");
    texts.get_selection_style(&w, &i, &u, &r, &s, &face);
    EXPECT_EQ(s, 999999);
    EXPECT_EQ(face, "FFFFFFFFFF");
    // Printer-font texts count for face and size only.
    a->font_info.device_font = b->font_info.device_font = 1;
    texts.get_selection_style(&w, &i, &u, &r, &s, &face);
    EXPECT_EQ((std::vector<int>{w, i, u, r}), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(s, 999999);
}

TEST_F(TextFixture, StyleCommandsMarkTheLabelModifiedWithoutAStep) {
    CText* a = add_text("A");
    CText* printer = add_text("B");
    printer->font_info.device_font = 1;
    printer->font.lfWeight = 400;
    label.doc.SetModifiedFlag(false);
    texts.set_bold(1);
    EXPECT_EQ(a->font.lfWeight, 700);
    EXPECT_EQ(printer->font.lfWeight, 400);
    EXPECT_TRUE(label.doc.IsModified());
    EXPECT_EQ(label.doc.undo_manager->can_undo(), 0);
    texts.set_italic(1);
    texts.set_underline(1);
    texts.set_reverse(1);
    EXPECT_EQ(a->font.lfItalic, 1);
    EXPECT_EQ(a->font.lfUnderline, 1);
    EXPECT_EQ(a->font_info.white_on_black, 1);
    EXPECT_EQ(printer->font.lfItalic, 0);

    // A printer-resident face clears the styles; bold then leaves the text alone.
    auto resident = std::make_unique<CFontPropertyData>();
    resident->name = "Resident";
    resident->device = 1;
    resident->charsets = {134};
    label.doc.font_list.push_back(std::move(resident));
    texts.clear_selection();
    texts.set_object_selected(a, 1);
    a->width_scale = 80.0;
    texts.set_face(&label.view, "Resident");
    EXPECT_STREQ(a->font.lfFaceName, "Resident");
    EXPECT_EQ(a->font.lfCharSet, 134);
    EXPECT_EQ(a->font_info.device_font, 1);
    EXPECT_EQ(a->font.lfWeight, 400);
    EXPECT_EQ(a->font.lfItalic, 0);
    EXPECT_EQ(a->font.lfUnderline, 0);
    EXPECT_EQ(a->font_info.white_on_black, 0);
    EXPECT_EQ(a->width_scale, 100.0);
    texts.set_bold(1);
    EXPECT_EQ(a->font.lfWeight, 400);
}

TEST_F(TextFixture, SizeFromTheListAndFrameFromTheTopEdge) {
    CText* t = add_text("ABCD"); // top edge middle (128, 100)
    struct Case {
        const char* size;
        int expected;
    } cases[] = {{"13", 12}, {"15", 14}, {"100", 72}, {"11", 11}};
    for (const Case& c : cases) {
        texts.set_size(&label.view, c.size);
        EXPECT_EQ(t->font_info.size, c.expected) << c.size;
    }
    // 11 points: height 38, the face's own width (width scale 100 %) 19 units a character round
    // the top edge's middle.
    EXPECT_EQ(t->font.lfHeight, -38);
    EXPECT_EQ(corners(t), (std::vector<CPoint>{{90, 100}, {166, 100}, {166, 138}, {90, 138}}));
    EXPECT_EQ(CCtrlDrawText::contains_none_of("label", {}), 1);
    EXPECT_EQ(CCtrlDrawText::contains_none_of("label", {"x", "bx"}), 1);
    EXPECT_EQ(CCtrlDrawText::contains_none_of("label", {"x", "bel"}), 0);
}

TEST_F(TextFixture, InPlaceEditorWritesAChangedTextBack) {
    CText* t = add_text("ABCD");
    texts.end_edit(&canvas.dc); // nothing open: nothing happens
    QWidget parent;
    parent.resize(400, 300);
    texts.grabbed_object = t;
    texts.begin_edit(&canvas.dc, &parent, {40, 30});
    ASSERT_NE(texts.edit_window, nullptr);
    EXPECT_EQ(texts.edit_window->get_text(), "ABCD");
    EXPECT_EQ(texts.edit_window->pos(), QPoint(40, 30));
    texts.end_edit(&canvas.dc); // unchanged: only closed
    EXPECT_EQ(texts.edit_window, nullptr);
    EXPECT_EQ(corners(t), (std::vector<CPoint>{{100, 100}, {156, 100}, {156, 142}, {100, 142}}));

    texts.begin_edit(&canvas.dc, &parent, {0, 0});
    texts.edit_window->set_text("ABCDEF");
    texts.end_edit(&canvas.dc);
    EXPECT_EQ(t->text, "ABCDEF");
    EXPECT_EQ(t->data_sources.get_text(), "ABCD"); // only the composed text changes
    // Six characters at the face's own width (21 units) round the same top-edge middle.
    EXPECT_EQ(corners(t), (std::vector<CPoint>{{65, 100}, {191, 100}, {191, 142}, {65, 142}}));
    // Opening while one is open closes the first; the controller frees an open one.
    texts.begin_edit(&canvas.dc, &parent, {0, 0});
    texts.begin_edit(&canvas.dc, &parent, {5, 5});
    EXPECT_EQ(parent.findChildren<CTextEdit*>().size(), 1);
}
