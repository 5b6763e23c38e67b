// Undo and redo over real documents: each edit is recorded as the canvas records it, and after any
// sequence of undos and redos the label file equals the one saved at that point the first time.
#include <gtest/gtest.h>

#include <random>

#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlDrawEllipse.h"
#include "zelmark/editing/CCtrlDrawImage.h"
#include "zelmark/editing/CCtrlDrawLine.h"
#include "zelmark/editing/CCtrlDrawRectangle.h"
#include "zelmark/editing/CCtrlDrawText.h"
#include "zelmark/editing/CCtrlNameAddressRef.h"
#include "zelmark/editing/tests/EditingTestSupport.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CText.h"

using namespace zelmark;
using editingtest::Canvas;
using editingtest::Environment;
using editingtest::Label;
using platform::CPoint;
using platform::CRect;

namespace {

// The controllers of one view and the canvas's recording of each edit.
class Session {
public:
    explicit Session(Label& l) : label(l) {
        CCtrlDrawBase* all[] = {&lines, &rectangles, &ellipses, &texts, nullptr, &pictures};
        const char* names[] = {"line", "rect", "ellipse", "text", "barcode", "image"};
        for (int i = 0; i < 6; ++i) table.set_entry(i, names[i], all[i]);
        for (CCtrlDrawBase* c : controllers()) {
            c->set_zoom(1.0);
            label.attach(*c);
        }
    }
    std::vector<CCtrlDrawBase*> controllers() { return {&lines, &ellipses, &rectangles, &texts, &pictures}; }
    CCommandEditor& editor() { return *label.doc.undo_manager; }

    CDrawBase* create(CCtrlDrawBase& c, CPoint from, CPoint to) {
        c.on_create_button_down(&canvas.dc, &label.view, from);
        c.on_create_mouse_move(&canvas.dc, &label.view, to);
        c.on_create_button_up(&canvas.dc, &label.view, to);
        CDrawBase* made = c.current_object;
        if (made) c.record_created_object(editor().record());
        return made;
    }
    void select_only(CDrawBase* o) {
        for (CCtrlDrawBase* c : controllers()) c->clear_selection();
        CCtrlDrawBase* c = table.get_by_index(o->get_type());
        c->set_object_selected(o, 1);
    }
    template <class F> void recorded(F&& edit) {
        CCommand* step = editor().record();
        for (CCtrlDrawBase* c : controllers()) c->copy_selection_to_step(step, 0);
        edit();
        for (CCtrlDrawBase* c : controllers()) c->copy_selection_to_step(step, 1);
    }
    void move(int dx, int dy) {
        recorded([&] {
            for (CCtrlDrawBase* c : controllers()) c->move_selection(&canvas.dc, dx, dy, 1.0, 1, 0, CRect());
        });
    }
    void remove() {
        recorded([&] {
            for (CCtrlDrawBase* c : controllers()) c->delete_selection();
        });
    }
    bool align(CDrawBase* reference, int kind) {
        CCommand* step = editor().record();
        int moved = 0;
        for (CCtrlDrawBase* c : controllers()) c->copy_selection_to_step(step, 0);
        for (CCtrlDrawBase* c : controllers()) moved |= c->align_selection(reference, kind, 1.0);
        for (CCtrlDrawBase* c : controllers()) c->copy_selection_to_step(step, 1);
        if (!moved) editor().drop_last_step();
        return moved != 0;
    }
    void resize(CCtrlDrawBase& c, CPoint handle, CPoint to) {
        c.grab_handle(handle, 1.0);
        ASSERT_NE(c.grabbed_object, nullptr);
        CCommand* step = editor().record();
        c.record_grabbed_object(step, 0);
        c.resize_selection(&canvas.dc, to, 1.0, 0, CRect(), CPoint());
        c.record_grabbed_object(step, 1);
        c.end_handle_drag();
    }
    void paste(int dx, int dy) {
        CCommand* step = editor().record();
        for (CCtrlDrawBase* c : controllers()) c->paste_clipboard(step, dx, dy, 1.0, &label.view, &canvas.dc);
    }

    Label& label;
    Canvas canvas{600, 400};
    CCtrlDrawLine lines;
    CCtrlDrawEllipse ellipses;
    CCtrlDrawRectangle rectangles;
    CCtrlDrawText texts;
    CCtrlDrawImage pictures;
    CCtrlNameAddressRef table;
};

// Where two label files first differ, for the failure message; empty when they are equal.
std::string difference(const std::string& a, const std::string& b) {
    if (a == b) return {};
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    auto show = [i](const std::string& s) {
        std::string out;
        for (std::size_t k = i >= 24 ? i - 24 : 0; k < std::min(s.size(), i + 24); ++k) {
            const unsigned char c = static_cast<unsigned char>(s[k]);
            out += (c >= 32 && c < 127) ? std::string(1, char(c)) : "\\x" + std::to_string(c);
        }
        return out;
    };
    return "at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + "/" + std::to_string(b.size()) + ": [" +
           show(a) + "] vs [" + show(b) + "]";
}

// A view whose canvas has the session's controllers.
class SessionView : public CCanvasView {
public:
    SessionView(CZelmarkDoc* doc, CCtrlNameAddressRef* t) : CCanvasView(doc), table(t) {}
    CCtrlNameAddressRef* get_controller_table() override { return table; }
    CCtrlNameAddressRef* table;
};

} // namespace

TEST(Undo, EverySequenceOfUndosAndRedosGivesTheSavedLabelOfThatPoint) {
    editingtest::PinnedMetrics pinned;
    platform::ScopedFontMetrics metrics_guard(&pinned);
    Environment env;
    Label label(env);
    Session s(label);
    std::vector<std::string> saved{label.save()};
    auto mark = [&] { saved.push_back(label.save()); };

    CDrawBase* line = s.create(s.lines, {10, 10}, {110, 60});
    mark();
    CDrawBase* ellipse = s.create(s.ellipses, {200, 100}, {300, 160});
    mark();
    s.texts.on_create_button_down(&s.canvas.dc, &label.view, {400, 300});
    CDrawBase* text = s.texts.current_object;
    s.texts.record_created_object(s.editor().record());
    mark();
    s.pictures.on_create_button_down(&s.canvas.dc, &label.view, {20, 200});
    CDrawBase* picture = s.pictures.current_object;
    static_cast<CImage*>(picture)->size_mode = 2; // resizable
    s.pictures.record_created_object(s.editor().record());
    mark();
    s.select_only(line);
    s.move(15, 25);
    mark();
    s.select_only(ellipse);
    s.resize(s.ellipses, {300, 160}, {340, 190});
    mark();
    s.select_only(ellipse);
    s.ellipses.set_object_selected(ellipse, 0);
    s.lines.set_object_selected(line, 1);
    s.ellipses.set_object_selected(ellipse, 1);
    ASSERT_TRUE(s.align(picture, 0)); // left edges onto the picture's
    mark();
    EXPECT_FALSE(s.align(picture, 0)); // nothing moves: no step
    s.select_only(text);
    s.texts.copy_to_clipboard();
    s.paste(30, 30);
    mark();
    s.select_only(text);
    s.remove();
    mark();
    s.select_only(picture);
    s.resize(s.pictures, static_cast<CImage*>(picture)->corners[2], {200, 300});
    mark();

    const std::size_t steps = saved.size() - 1;
    ASSERT_EQ(s.editor().undo_list.size(), steps);
    // All the way back and forth.
    for (std::size_t i = steps; i > 0; --i) {
        ASSERT_EQ(s.editor().undo(nullptr, &label.view), 1);
        EXPECT_EQ(difference(label.save(), saved[i - 1]), "") << "after undoing step " << i;
    }
    EXPECT_EQ(s.editor().undo(nullptr, &label.view), 0);
    for (std::size_t i = 1; i <= steps; ++i) {
        ASSERT_EQ(s.editor().redo(nullptr, &label.view), 1);
        EXPECT_EQ(difference(label.save(), saved[i]), "") << "after redoing step " << i;
    }
    EXPECT_EQ(s.editor().redo(nullptr, &label.view), 0);
    // Any sequence.
    std::mt19937 rng(12);
    std::size_t at = steps;
    for (int n = 0; n < 200; ++n) {
        if (rng() % 2) {
            const int done = s.editor().undo(nullptr, &label.view);
            EXPECT_EQ(done, at > 0 ? 1 : 0);
            if (done) --at;
        } else {
            const int done = s.editor().redo(nullptr, &label.view);
            EXPECT_EQ(done, at < steps ? 1 : 0);
            if (done) ++at;
        }
        ASSERT_EQ(difference(label.save(), saved[at]), "") << "at step " << at << " after " << n << " moves";
    }
}

TEST(Undo, DeletedTextComesBackToTheLabelObjectsAndTheTree) {
    Environment env;
    Label label(env);
    Session s(label);
    s.texts.on_create_button_down(&s.canvas.dc, &label.view, {100, 100});
    CDrawBase* text = s.texts.current_object;
    s.texts.record_created_object(s.editor().record());
    s.select_only(text);
    env.tree.calls.clear();
    s.remove();
    EXPECT_TRUE(label.doc.data_objects.empty());
    s.editor().undo(nullptr, &label.view);
    EXPECT_EQ(text->deleted, 0);
    EXPECT_EQ(text->selected, 0);
    EXPECT_EQ(label.doc.data_objects, std::vector<CDrawBase*>{text});
    s.editor().redo(nullptr, &label.view);
    EXPECT_EQ(text->deleted, 1);
    EXPECT_TRUE(label.doc.data_objects.empty());
    EXPECT_EQ(env.tree.calls, (std::vector<std::string>{"delete 5 Text1", "add 5 Text1", "delete 5 Text1"}));
    // Undoing the creation flags it deleted again.
    s.editor().undo(nullptr, &label.view);
    s.editor().undo(nullptr, &label.view);
    EXPECT_EQ(text->deleted, 1);
}

// What the general page and the text editor change (print and preview flags, the composed text, an
// ellipse's circle flag) is written back by undo and again by redo, like every other property.
TEST(Undo, RestoresThePrintFlagsTheComposedTextAndTheCircleFlag) {
    Environment env;
    Label label(env);
    Session s(label);
    s.texts.on_create_button_down(&s.canvas.dc, &label.view, {100, 100});
    auto* text = dynamic_cast<CText*>(s.texts.current_object);
    ASSERT_NE(text, nullptr);
    s.texts.record_created_object(s.editor().record());
    auto* ellipse = dynamic_cast<CEllipse*>(s.create(s.ellipses, {300, 100}, {400, 180}));
    ASSERT_NE(ellipse, nullptr);
    const std::string composed = text->text;
    s.select_only(text);
    s.ellipses.set_object_selected(ellipse, 1);
    s.recorded([&] {
        for (CDrawBase* o : {static_cast<CDrawBase*>(text), static_cast<CDrawBase*>(ellipse)}) {
            o->printable = 0;
            o->preview = 0;
        }
        text->text = "typed in place";
        ellipse->circle = 1;
    });
    ASSERT_EQ(s.editor().undo(nullptr, &label.view), 1);
    for (CDrawBase* o : {static_cast<CDrawBase*>(text), static_cast<CDrawBase*>(ellipse)}) {
        EXPECT_EQ(o->printable, 1);
        EXPECT_EQ(o->preview, 1);
    }
    EXPECT_EQ(text->text, composed);
    EXPECT_EQ(ellipse->circle, 0);
    ASSERT_EQ(s.editor().redo(nullptr, &label.view), 1);
    EXPECT_EQ(text->printable, 0);
    EXPECT_EQ(ellipse->preview, 0);
    EXPECT_EQ(text->text, "typed in place");
    EXPECT_EQ(ellipse->circle, 1);
}

TEST(Undo, RecordingDiscardsUndoneStepsAndMarksTheLabel) {
    Environment env;
    Label label(env);
    Session s(label);
    EXPECT_EQ(s.editor().undo(nullptr, &label.view), 0);
    EXPECT_EQ(s.editor().redo(nullptr, &label.view), 0);
    EXPECT_FALSE(label.doc.IsModified());
    CDrawBase* a = s.create(s.lines, {0, 0}, {10, 10});
    EXPECT_TRUE(label.doc.IsModified());
    s.create(s.lines, {0, 0}, {20, 10});
    label.doc.SetModifiedFlag(false);
    s.editor().undo(nullptr, &label.view);
    // Undo and redo mark the label modified too, so closing does not lose them.
    EXPECT_TRUE(label.doc.IsModified());
    s.editor().undo(nullptr, &label.view);
    EXPECT_EQ(s.editor().can_redo(), 1);
    label.doc.SetModifiedFlag(false);
    s.editor().redo(nullptr, &label.view);
    EXPECT_TRUE(label.doc.IsModified());
    EXPECT_EQ(a->deleted, 0);
    s.create(s.lines, {0, 0}, {30, 10});
    EXPECT_EQ(s.editor().can_redo(), 0);
    EXPECT_EQ(s.editor().redo(nullptr, &label.view), 0);
}

TEST(Undo, MissingObjectsAreSkippedAndOnlyTheFirstSnapshotIsRestored) {
    Environment env;
    Label label(env);
    Session s(label);
    CDrawBase* a = s.create(s.lines, {0, 0}, {10, 10});
    CDrawBase* b = s.create(s.lines, {0, 0}, {20, 10});
    CCommand* step = s.editor().record();
    s.lines.current_object = a;
    s.lines.record_created_object(step);
    s.lines.current_object = b;
    s.lines.record_created_object(step);
    step->before_objects[0]->set_id(99); // no live line has it
    auto snapshot = [](const char* alias) {
        auto set = std::make_unique<zelfeed::CAllDataBase_SQLite>();
        set->NewEachDataBase_Base(5)->alias = alias;
        return set;
    };
    step->databases_before.push_back(snapshot("first"));
    step->databases_before.push_back(snapshot("second"));
    ASSERT_EQ(s.editor().undo(nullptr, &label.view), 1);
    EXPECT_EQ(a->deleted, 0);
    EXPECT_EQ(b->deleted, 1);
    ASSERT_EQ(label.doc.database_set.database_list.size(), 1u);
    EXPECT_EQ(label.doc.database_set.database_list[0]->alias, "first");
}

TEST(Undo, ASymbologyChangeIsUndoneByAnObjectOfTheFormerSymbology) {
    Environment env;
    if (!editingtest::fake_barcodes_registered()) GTEST_SKIP() << "barcode classes of the barcode subsystem";
    Label label(env);
    Session s(label);
    CCtrlDrawBase barcodes;
    barcodes.kind_code = CDrawBase::kBarcode;
    s.table.set_entry(4, "barcode", &barcodes);
    SessionView view(&label.doc, &s.table);

    CDrawBase* code39 = label.doc.add_object(CDrawBase::kBarcode, 3);
    code39->id = 1;
    code39->name = "Barcode1";
    CDrawBase* follower = label.doc.add_object(CDrawBase::kText);
    follower->data_sources.remove_all();
    CDataSourceBase* source = nullptr;
    follower->data_sources.insert_source(CDataSourceBase::kLabel, -1, &source);
    static_cast<CDataSource_Label*>(source)->set_source_object(code39);

    // The edit that changed the symbology: Code 39 before, Code 128 after.
    CCommand* step = s.editor().record();
    step->before_objects.push_back(barcodes.deep_copy(*code39, 0));
    std::unique_ptr<CDrawBase> made = s.editor().factory.create_object(CDrawBase::kBarcode, 5);
    made->copy_from(code39);
    CDrawBase* code128 = made.get();
    for (auto& slot : label.doc.barcode_array.list)
        if (slot.get() == code39) slot = std::move(made); // frees the Code 39 object
    std::replace(label.doc.all_objects.begin(), label.doc.all_objects.end(), code39, code128);
    std::replace(label.doc.data_objects.begin(), label.doc.data_objects.end(), code39, code128);
    static_cast<CDataSource_Label*>(source)->set_source_object(code128);
    step->after_objects.push_back(barcodes.deep_copy(*code128, 0));
    barcodes.set_object_selected(code128, 1);

    ASSERT_EQ(s.editor().undo(nullptr, &view), 1);
    CDrawBase* restored = label.doc.barcode_array.get_at(0);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(restored), 3);
    EXPECT_EQ(restored->name, "Barcode1");
    EXPECT_NE(std::find(label.doc.all_objects.begin(), label.doc.all_objects.end(), restored),
              label.doc.all_objects.end());
    EXPECT_EQ(barcodes.selection, std::vector<CDrawBase*>{restored});
    EXPECT_EQ(static_cast<CDataSource_Label*>(source)->get_source_object(), static_cast<CFollowedObject*>(restored));
    ASSERT_EQ(s.editor().redo(nullptr, &view), 1);
    CDrawBase* again = label.doc.barcode_array.get_at(0);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(again), 5);
    EXPECT_EQ(static_cast<CDataSource_Label*>(source)->get_source_object(), static_cast<CFollowedObject*>(again));
}
