// Changing the symbology of selected barcodes: the replacement keeps id, name, place, font and data
// sources, gets its symbology's readable-text settings, and every holder of the old object follows
// it: the document's texts and barcodes, the undo and redo copies, the clipboards and the copy-drag
// snapshot, also when undo itself swaps the class back.
#include <gtest/gtest.h>

#include <algorithm>

#include "BarcodeControllerFixture.h"
#include "zelmark/barcode/Barcodes.h"

using namespace zelmark;
using bcfixture::Env;
using bcfixture::Label;
using platform::CPoint;
using platform::CRect;

namespace {

CDataSource_Label* label_source(CDrawBase* o) {
    for (auto& s : o->data_sources.sources)
        if (auto* l = dynamic_cast<CDataSource_Label*>(s.get())) return l;
    return nullptr;
}

CDrawBase* followed(CDrawBase* o) {
    CDataSource_Label* s = label_source(o);
    return s ? dynamic_cast<CDrawBase*>(s->get_source_object()) : nullptr;
}

// Every label source held anywhere names a live object of the document, and reads its text.
void expect_every_holder_live(Label& l, const std::string& where) {
    auto check = [&](CDrawBase* holder, const char* what) {
        if (!holder) return;
        for (auto& s : holder->data_sources.sources) {
            auto* source = dynamic_cast<CDataSource_Label*>(s.get());
            if (!source || !source->get_source_object()) continue;
            auto* target = dynamic_cast<CDrawBase*>(source->get_source_object());
            const bool live =
                std::find(l.doc.all_objects.begin(), l.doc.all_objects.end(), target) != l.doc.all_objects.end();
            EXPECT_TRUE(live) << what << " " << holder->name << " " << where;
            if (live) (void)source->get_text();
        }
    };
    for (CDrawBase* o : l.doc.all_objects) check(o, "document object");
    for (auto* list : {&l.undo().undo_list, &l.undo().redo_list})
        for (auto& step : *list) {
            for (auto& c : step->before_objects) check(c.get(), "step copy");
            for (auto& c : step->after_objects) check(c.get(), "step copy");
        }
    for (CCtrlDrawBase* c : {static_cast<CCtrlDrawBase*>(&l.texts), static_cast<CCtrlDrawBase*>(&l.barcodes)}) {
        for (auto& copy : c->clipboard) check(copy.get(), "clipboard copy");
        for (auto& copy : c->drag_snapshot) check(copy.get(), "snapshot copy");
        for (CDrawBase* o : c->selection)
            EXPECT_NE(std::find(l.doc.all_objects.begin(), l.doc.all_objects.end(), o), l.doc.all_objects.end())
                << "selection " << where;
    }
}

CBarcodeBase* live_barcode(Label& l, int id) {
    for (const auto& o : l.doc.barcode_array.list)
        if (o->get_id() == id) return dynamic_cast<CBarcodeBase*>(o.get());
    return nullptr;
}

} // namespace

TEST(SymbologyChange, FollowersTrackTheReplacementThroughUndoRedoAndPaste) {
    Env env;
    Label l(env);
    const std::string data = "590123412345";
    CBarcodeBase* b = l.click(5, CPoint(300, 300), data);
    ASSERT_NE(b, nullptr);
    const int id = b->get_id();
    const std::string name = b->name;
    CText* t = l.follower(b);
    CBarcodeBase* b2 = l.click(3, CPoint(300, 900));
    b2->data_sources.remove_all();
    {
        auto s = std::make_unique<CDataSource_Label>();
        s->set_source_object(b);
        b2->data_sources.sources.append(std::move(s));
    }

    // A recorded move of b: the step holds Code 128 copies of it.
    l.select(b);
    CCommand* move = l.undo().record();
    l.barcodes.copy_selection_to_step(move, 0);
    l.barcodes.move_selection(&l.dc, 20, 0, 1.0, 1, 0, CRect());
    l.barcodes.copy_selection_to_step(move, 1);
    l.barcodes.clear_selection();

    // The text's copy on the text clipboard, b2 on the barcode clipboard and in a drag snapshot.
    l.texts.set_object_selected(t, 1);
    l.texts.copy_to_clipboard();
    l.texts.clear_selection();
    l.select(b2);
    l.barcodes.copy_to_clipboard();
    l.barcodes.snapshot_selection();
    l.barcodes.clear_selection();

    struct Step {
        int type;
        int readable_hidden;
    } steps[] = {{8, 0}, {6, 1}};
    l.select(b);
    for (const Step& s : steps) {
        ASSERT_EQ(l.barcodes.change_symbology(&l.view, s.type), 0);
        CBarcodeBase* p = live_barcode(l, id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(CCtrlDrawBase::symbology_of(p), s.type);
        EXPECT_EQ(p->type_index, s.type);
        EXPECT_EQ(p->name, name);
        EXPECT_EQ(p->readable_hidden, s.readable_hidden);
        EXPECT_EQ(p->selected, 1);
        EXPECT_EQ(l.barcodes.selection, std::vector<CDrawBase*>{p});
        EXPECT_EQ(followed(t), p);
        EXPECT_EQ(followed(b2), p);
        EXPECT_EQ(followed(l.texts.clipboard.front().get()), p);
        EXPECT_EQ(t->data_sources.get_text(), data);
        expect_every_holder_live(l, "after the change to " + std::to_string(s.type));
    }

    // Undo writes the Code 128 copy back: the class swaps back, and every holder follows again.
    l.barcodes.clear_selection();
    ASSERT_EQ(l.undo().undo(&l.dc, &l.view), 1);
    CBarcodeBase* n = live_barcode(l, id);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(n), 5);
    EXPECT_EQ(followed(t), n);
    EXPECT_EQ(followed(l.texts.clipboard.front().get()), n);
    EXPECT_EQ(t->data_sources.get_text(), data);
    expect_every_holder_live(l, "after undo");
    ASSERT_EQ(l.undo().redo(&l.dc, &l.view), 1);
    n = live_barcode(l, id);
    EXPECT_EQ(n->layout.origin.x, 320);
    expect_every_holder_live(l, "after redo");

    // Pastes of the copies made before any change show the live barcode.
    CCommand* paste = l.undo().record();
    l.texts.paste_clipboard(paste, 0, 40, 1.0, &l.view, &l.dc);
    l.barcodes.paste_clipboard(paste, 0, 40, 1.0, &l.view, &l.dc);
    l.barcodes.duplicate_selection(paste, 0, 80, 1.0, &l.view, &l.dc);
    CDrawBase* pasted_text = l.doc.text_array.list.back().get();
    ASSERT_NE(pasted_text, t);
    EXPECT_EQ(followed(pasted_text), n);
    EXPECT_EQ(pasted_text->data_sources.get_text(), data);
    const auto& barcodes = l.doc.barcode_array.list;
    ASSERT_EQ(barcodes.size(), 4u);
    EXPECT_EQ(followed(barcodes[2].get()), n);
    EXPECT_EQ(followed(barcodes[3].get()), n);

    // And back: UPC-A, then Code 128 again, then everything undone and redone.
    l.barcodes.clear_selection();
    l.select(n);
    ASSERT_EQ(l.barcodes.change_symbology(&l.view, 20), 0);
    EXPECT_EQ(live_barcode(l, id)->readable_align, CBarcodeBase::kAlignLeft);
    ASSERT_EQ(l.barcodes.change_symbology(&l.view, 5), 0);
    CBarcodeBase* back = live_barcode(l, id);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(back), 5);
    EXPECT_EQ(followed(pasted_text), back);
    expect_every_holder_live(l, "after the way back");
    while (l.undo().can_undo()) {
        l.barcodes.clear_selection();
        l.undo().undo(&l.dc, &l.view);
        expect_every_holder_live(l, "undoing");
    }
    while (l.undo().can_redo()) {
        l.undo().redo(&l.dc, &l.view);
        expect_every_holder_live(l, "redoing");
    }
    EXPECT_EQ(t->data_sources.get_text(), data);
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.text;
}

TEST(SymbologyChange, ReplacesOnlyOtherSymbologiesAndKeepsWhatTheyShare) {
    Env env;
    Label l(env);
    CBarcodeBase* code39 = l.click(3, CPoint(300, 300), "ABC");
    CBarcodeBase* qr = l.click(17, CPoint(900, 300), "QR");
    l.select(code39);
    l.select(qr);
    ASSERT_EQ(l.barcodes.change_symbology(&l.view, 17), 0);
    ASSERT_EQ(l.barcodes.selection.size(), 2u);
    EXPECT_EQ(l.barcodes.selection[1], qr);
    auto* made = dynamic_cast<CBarcodeBase*>(l.barcodes.selection[0]);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(made), 17);
    EXPECT_EQ(made->readable_hidden, 1);
    EXPECT_EQ(l.doc.barcode_array.list.front().get(), made);
    EXPECT_EQ(l.doc.all_objects.front(), made);

    // Nothing to replace: nothing changes.
    const std::vector<CDrawBase*> before = l.barcodes.selection;
    EXPECT_EQ(l.barcodes.change_symbology(&l.view, 17), 0);
    EXPECT_EQ(l.barcodes.selection, before);

    // Code 128 to EAN-13: font, sources, module width, place and rotation stay; the readable text
    // goes left. The canvas hears of the reference object's replacement.
    l.barcodes.clear_selection();
    CBarcodeBase* c128 = l.click(5, CPoint(400, 800), "400638133393");
    c128->readable_font.bold = 1;
    c128->readable_font.face_name = "Mono";
    c128->readable_font.size = 14;
    c128->narrow_width_mm = 0.375;
    c128->rotation_degrees = c128->saved_rotation = 90;
    c128->readable_align = CBarcodeBase::kAlignCentre;
    c128->handle_color_flag = 0;
    const int id = c128->get_id();
    const std::string name = c128->name;
    // Not among the objects that label sources may name: only the other two lists change.
    l.doc.data_objects.erase(std::find(l.doc.data_objects.begin(), l.doc.data_objects.end(), c128));
    const std::vector<CDrawBase*> data_objects = l.doc.data_objects;
    CDrawBase* told_old = nullptr;
    CDrawBase* told_new = nullptr;
    l.barcodes.on_object_replaced = [&](CDrawBase* o, CDrawBase* p) { told_old = o, told_new = p; };
    l.select(c128);
    env.tree.calls.clear();
    ASSERT_EQ(l.barcodes.change_symbology(&l.view, 8), 0);
    auto* ean = dynamic_cast<CBarcodeBase*>(l.barcodes.selection.front());
    ASSERT_NE(ean, nullptr);
    EXPECT_EQ(told_old, static_cast<CDrawBase*>(c128));
    EXPECT_EQ(told_new, static_cast<CDrawBase*>(ean));
    EXPECT_EQ(CCtrlDrawBase::symbology_of(ean), 8);
    EXPECT_EQ(ean->get_id(), id);
    EXPECT_EQ(ean->name, name);
    EXPECT_EQ(ean->readable_font.bold, 1);
    EXPECT_EQ(ean->readable_font.face_name, "Mono");
    EXPECT_EQ(ean->readable_font.size, 14);
    EXPECT_DOUBLE_EQ(ean->narrow_width_mm, 0.375);
    EXPECT_EQ(ean->layout.origin, CPoint(400, 800));
    EXPECT_EQ(ean->rotation_degrees, 90);
    EXPECT_EQ(ean->readable_align, CBarcodeBase::kAlignLeft);
    EXPECT_EQ(ean->handle_color_flag, 0);
    EXPECT_EQ(ean->data_sources.get_text(), "400638133393");
    EXPECT_EQ(ean->data_sources.get_count(), 1);
    EXPECT_EQ(l.doc.data_objects, data_objects);
    EXPECT_NE(std::find(l.doc.all_objects.begin(), l.doc.all_objects.end(), ean), l.doc.all_objects.end());
    EXPECT_TRUE(env.tree.calls.empty());

    // A symbology without a controller changes nothing.
    EXPECT_EQ(l.barcodes.change_symbology(&l.view, 24), 1);
    EXPECT_EQ(l.barcodes.selection.front(), ean);

    // Defaults of an object's own symbology at its origin.
    CBarcode_QrCode prototype;
    prototype.type_index = 17;
    prototype.layout.origin.x = 70, prototype.layout.origin.y = 80;
    prototype.reference_scale = 1.0;
    l.barcodes.init_barcode_defaults(&l.view, 3, &prototype);
    EXPECT_EQ(prototype.kind, CDrawBase::kBarcode);
    EXPECT_EQ(prototype.layout.origin, CPoint(70, 80));
    EXPECT_GE(prototype.data_sources.get_count(), 1);
    for (const auto& m : env.messages.messages) ADD_FAILURE() << m.text;
}
