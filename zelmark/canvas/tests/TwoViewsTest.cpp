// Two views on one label (the New Window command): the label has one selection, and every holder
// of an object pointer in either view follows an object that a change of symbology, undo or redo
// replaces, so that neither view reads a freed object (the sanitizers watch).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/common/CanvasTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlBarcode.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CText.h"

using namespace zelmark;
using canvastest::Board;
using canvastest::Environment;
using platform::CPoint;
using platform::CRect;

namespace {

// A second view with its own canvas and screen on the board's document.
struct SecondView {
    explicit SecondView(Board& b) : view(&b.doc), screen(1240, 1760, QImage::Format_RGB32) {
        view.client_rect = b.view.client_rect;
        screen.fill(0xFFFFFFFF);
        dc.AttachImage(&screen);
        dc.SetViewportOrg(-2400, -2400);
        canvas.set_view_services(&view.object_view());
        canvas.attach_command_editor(&view);
        canvas.set_zoom(1.0);
        paint();
    }
    ~SecondView() { dc.DeleteDC(); }
    void paint() {
        platform::CSize margin, label;
        CCtrlLabelFormat format;
        format.get_label_extent(&view, &margin, &label);
        canvas.on_draw(&dc, &view, margin.cx, margin.cy, label.cx, label.cy);
    }
    CCanvasView view;
    CCtrlAllDraw canvas;
    QImage screen;
    platform::CDC dc;
};

CCtrlBarcode& barcodes_of(CCtrlAllDraw& canvas) {
    return *dynamic_cast<CCtrlBarcode*>(canvas.get_barcode_controller());
}

CDrawBase* followed(const CDrawBase* o) {
    for (const auto& s : o->data_sources.sources)
        if (auto* l = dynamic_cast<CDataSource_Label*>(s.get()))
            return dynamic_cast<CDrawBase*>(l->get_source_object());
    return nullptr;
}

CDrawBase* live(Board& b, int kind, int id) {
    for (CDrawBase* o : b.doc.all_objects)
        if (o->get_type() == kind && o->get_id() == id) return o;
    return nullptr;
}

bool in_document(Board& b, const CDrawBase* o) {
    return std::find(b.doc.all_objects.begin(), b.doc.all_objects.end(), o) != b.doc.all_objects.end();
}

// Everything either canvas holds names a live object of the document.
void expect_all_live(Board& b, CCtrlAllDraw& canvas) {
    for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i) {
        CCtrlDrawBase* c = canvas.get_controller(i);
        ASSERT_NE(c, nullptr);
        for (CDrawBase* o : c->selection) EXPECT_TRUE(in_document(b, o));
        for (const auto& copy : c->clipboard) {
            if (CDrawBase* f = followed(copy.get())) {
                EXPECT_TRUE(in_document(b, f));
            }
        }
    }
    if (CBarcodeBase* hit = barcodes_of(canvas).hit_object) {
        EXPECT_TRUE(in_document(b, hit));
    }
    if (CDrawBase* r = canvas.get_reference_object()) {
        EXPECT_TRUE(in_document(b, r));
    }
}

} // namespace

TEST(TwoViews, ShareOneSelection) {
    Environment env;
    Board a(env);
    SecondView b(a);
    CDrawBase* r = a.make("rect", 2600, 2600, 2800, 2700);
    CDrawBase* code = a.make_barcode(5, 2600, 3000, "12345");
    ASSERT_NE(r, nullptr);
    ASSERT_NE(code, nullptr);

    b.canvas.select_all(&b.dc, &b.view);
    EXPECT_EQ(a.canvas.selection_count(), 2);
    EXPECT_EQ(b.canvas.selection_count(), 2);
    // A click on empty label in view A deselects the label's objects for both views.
    a.click(3500, 4000);
    EXPECT_EQ(b.canvas.selection_count(), 0);
    EXPECT_EQ(r->selected, 0);
    EXPECT_EQ(code->selected, 0);
    // What one view selects, the other can let go of.
    a.canvas.select_all(&a.dc, &a.view);
    a.canvas.refresh_canvas(&a.view, &a.dc);
    EXPECT_EQ(r->handle_color_flag, 0); // A's reference object
    b.canvas.deselect_all(&b.dc, &b.view);
    EXPECT_EQ(a.canvas.has_selection(), 0);
    a.canvas.refresh_canvas(&a.view, &a.dc);
    EXPECT_EQ(a.canvas.get_reference_object(), nullptr);
    EXPECT_EQ(r->handle_color_flag, 1);
}

TEST(TwoViews, SymbologyChangeUndoRedoDeleteAndPasteInTheOtherView) {
    Environment env;
    Board a(env);
    SecondView b(a);
    CDrawBase* code = a.make_barcode(5, 2600, 3000, "590123412345");
    ASSERT_NE(code, nullptr);
    const int id = code->get_id();
    CDrawBase* text = a.make("text", 2600, 3600, 0, 0);
    ASSERT_NE(text, nullptr);
    text->data_sources.remove_all();
    {
        auto s = std::make_unique<CDataSource_Label>();
        s->set_source_object(code);
        text->data_sources.sources.append(std::move(s));
    }

    // A recorded quarter turn of the Code 128 barcode: undo and redo write Code 128 copies back.
    a.canvas.select_all(&a.dc, &a.view);
    a.canvas.rotate_right(&a.dc);

    // View B selects everything and copies it: its clipboard's text follows the live barcode.
    b.canvas.select_all(&b.dc, &b.view);
    b.canvas.copy();
    ASSERT_FALSE(b.canvas.get_text_controller().clipboard.empty());

    // View A changes the symbology of the label's selection: B's pointers follow the replacement.
    ASSERT_EQ(barcodes_of(a.canvas).change_symbology(&a.view, 8), 0);
    CDrawBase* ean = live(a, CDrawBase::kBarcode, id);
    ASSERT_NE(ean, code);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(ean), 8);
    expect_all_live(a, b.canvas);
    expect_all_live(a, a.canvas);
    CRect bounds;
    b.canvas.get_selection_bounds(&bounds, 0);
    EXPECT_FALSE(bounds.IsRectEmpty());
    EXPECT_EQ(followed(b.canvas.get_text_controller().clipboard.front().get()), ean);
    b.paint();
    b.canvas.refresh_canvas(&b.view, &b.dc);

    // Undo in view B swaps the class back; after another change in view A, redo in view B swaps
    // it again.
    a.canvas.select_all(&a.dc, &a.view);
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(live(a, CDrawBase::kBarcode, id)), 5);
    expect_all_live(a, a.canvas);
    expect_all_live(a, b.canvas);
    b.canvas.select_all(&b.dc, &b.view);
    ASSERT_EQ(barcodes_of(a.canvas).change_symbology(&a.view, 8), 0);
    expect_all_live(a, b.canvas);
    ASSERT_EQ(b.canvas.redo(&b.dc, &b.view), 1);
    EXPECT_EQ(CCtrlDrawBase::symbology_of(live(a, CDrawBase::kBarcode, id)), 5);
    expect_all_live(a, a.canvas);
    expect_all_live(a, b.canvas);
    EXPECT_NE(followed(b.canvas.get_text_controller().clipboard.front().get()), nullptr);
    a.paint();
    b.paint();

    // View A deletes the label's selection; view B's paste brings copies that follow the live
    // barcode.
    a.canvas.select_all(&a.dc, &a.view);
    a.canvas.delete_selection(&a.view);
    EXPECT_EQ(b.canvas.has_selection(), 0);
    b.canvas.refresh_canvas(&b.view, &b.dc);
    const std::size_t before = a.doc.all_objects.size();
    b.canvas.paste(&b.dc, &b.view);
    ASSERT_GT(a.doc.all_objects.size(), before);
    for (std::size_t i = before; i < a.doc.all_objects.size(); ++i) {
        if (CDrawBase* f = followed(a.doc.all_objects[i])) {
            EXPECT_TRUE(in_document(a, f));
        }
    }
    a.paint();
    b.paint();
    expect_all_live(a, b.canvas);
}

TEST(TwoViews, ADocumentThatClosesFirstLeavesNoPointerInTheCanvas) {
    Environment env;
    auto doc = std::make_unique<CZelmarkDoc>(env.services);
    CCanvasView view(doc.get());
    CCtrlAllDraw canvas;
    canvas.attach_command_editor(&view);
    CDrawBase* o = doc->add_object(CDrawBase::kRectangle);
    o->first_corner = CPoint(100, 100);
    o->second_corner = CPoint(300, 300);
    o->reference_scale = 1.0;
    canvas.get_controller(CDrawBase::kRectangle)->set_object_selected(o, 1);
    canvas.copy();
    EXPECT_EQ(canvas.get_document(), doc.get());
    doc.reset();
    EXPECT_EQ(canvas.get_document(), nullptr);
    EXPECT_EQ(canvas.has_selection(), 0);
    EXPECT_EQ(canvas.get_command_editor(), nullptr);
}
