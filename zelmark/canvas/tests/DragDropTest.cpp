// Drag and drop onto the canvas: object types from the tool box, components through the component
// holder (enter, over, drop with fresh ids, leave), and the canvas's hold on a barcode whose
// symbology is changed while it is the reference object and the property target.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/CanvasTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CCtrlBarcode.h"
#include "zelmark/model/CClassFactory.h"
#include "zelmark/model/CRectangle.h"

using namespace zelmark;
using canvastest::Board;
using canvastest::Environment;
using platform::CPoint;
using platform::CRect;

namespace {

// A component of a rectangle and a Code 128 barcode, saved at `zoom` with its origin at their
// centre.
class Holder : public CComponentHolder {
public:
    explicit Holder(double z) : zoom_(z) {}
    // An unknown path returns 0 and leaves the holder as it was. A known one appends to objects_
    // without clearing it, so RemoveAllObjects has to run between two loads or the second would
    // offer four objects.
    int LoadComShapes(const std::string& path) override {
        if (path != "two.xxx") return 0;
        CClassFactory factory;
        auto rect = factory.create_object(CDrawBase::kRectangle, -1);
        auto* r = dynamic_cast<CRectangle*>(rect.get());
        const CPoint c[4] = {{100, 100}, {300, 100}, {300, 200}, {100, 200}};
        for (int i = 0; i < 4; ++i)
            r->corner[i] = CPoint(static_cast<int>(c[i].x * zoom_), static_cast<int>(c[i].y * zoom_));
        // The corners above are already multiplied by zoom_, so the object records that same
        // scale; the two must change together.
        r->reference_scale = zoom_;
        r->name = "Frame";
        // The ids 7 and 9 are the same on each load, which is what lets a test see whether a drop
        // hands out new ones.
        r->id = 7;
        objects_.push_back(std::move(rect));
        auto code = factory.create_object(CDrawBase::kBarcode, 5);
        std::unique_ptr<CCtrlBarcodeBase> controller = CSymbologyControllers::create(5);
        controller->init_new_barcode(code.get(), nullptr, static_cast<int>(120 * zoom_), static_cast<int>(120 * zoom_),
                                     zoom_);
        code->name = "Barcode9";
        code->id = 9;
        objects_.push_back(std::move(code));
        // This is the rectangle's centre: (100 + 300) / 2 = 200 and (100 + 200) / 2 = 150, scaled
        // like the corners. Changing the corners means changing this point, since the tests expect
        // the rectangle's centre at the drop point.
        origin_ = CPoint(static_cast<int>(200 * zoom_), static_cast<int>(150 * zoom_));
        return 1;
    }
    int LoadFromResource(const std::string& name) override { return name == "builtin" ? LoadComShapes("two.xxx") : 0; }
    // Nothing is written to disk; the path and the object count are kept for the test to read
    // back.
    int SaveComShapes(const std::string& path, const std::vector<CDrawBase*>& objects) override {
        saved_path = path;
        saved = objects.size();
        return 1;
    }
    void RemoveAllObjects() override { objects_.clear(); }
    // The pointers stay owned by objects_ and dangle once RemoveAllObjects has run.
    std::vector<CDrawBase*> get_objects() override {
        std::vector<CDrawBase*> out;
        for (auto& o : objects_) out.push_back(o.get());
        return out;
    }
    CPoint get_origin() override { return origin_; }
    void set_origin(CPoint p) override { origin_ = p; }
    double get_zoom() override { return zoom_; }
    // The new zoom scales the next load; objects already loaded and the origin keep their
    // coordinates.
    void set_zoom(double z) override { zoom_ = z; }

    std::string saved_path;
    std::size_t saved = 0;

private:
    std::vector<std::unique_ptr<CDrawBase>> objects_;
    CPoint origin_;
    double zoom_;
};

// The bounds are normalized first because their sides may come back swapped. The integer halving
// can lose half a pixel, so callers compare with a tolerance.
CPoint centre_at(CDrawBase* o, double zoom) {
    CRect r;
    o->get_bounds(&r, zoom, 0);
    r.NormalizeRect();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST(CanvasDragDrop, ComponentDroppedTwiceGivesTwoCopiesWithFreshIds) {
    Environment env;
    Board b(env);
    auto holder = std::make_unique<Holder>(1.0);
    // Ownership moves to the canvas below; this raw pointer is kept to inspect the holder and is
    // good for as long as the canvas keeps it.
    Holder* h = holder.get();
    b.canvas.set_component_holder(std::move(holder));
    EXPECT_EQ(b.canvas.drag_enter_component("missing.xxx", &b.dc, &b.view, 0), 0);

    const int steps = b.steps();
    for (int round = 0; round < 2; ++round) {
        ASSERT_NE(b.canvas.drag_enter_component("two.xxx", &b.dc, &b.view, 0), 0);
        EXPECT_EQ(b.canvas.selection_count(), 2);
        EXPECT_EQ(b.canvas.drag_over_component(&b.dc, &b.view, 2800, 2900), 1);
        // The last drag-over was at x = 2800 in both rounds, but the second drop is at 3200, so
        // the final position has to come from the drop call and not from the last move.
        b.canvas.drop_component(&b.dc, &b.view, 2800 + round * 400, 2900);
        EXPECT_EQ(b.canvas.selection_count(), 0);
        // The holder must be empty here, since the next round's load appends to whatever is left.
        EXPECT_TRUE(h->get_objects().empty());
    }
    ASSERT_EQ(b.doc.all_objects.size(), 4u);
    EXPECT_EQ(b.steps(), steps + 2);
    // Each drop adds its objects in load order, rectangle then barcode, so the second copy starts
    // at index 2.
    CDrawBase* frame1 = b.doc.all_objects[0];
    CDrawBase* code1 = b.doc.all_objects[1];
    CDrawBase* frame2 = b.doc.all_objects[2];
    CDrawBase* code2 = b.doc.all_objects[3];
    EXPECT_NE(frame1->get_id(), frame2->get_id());
    EXPECT_NE(code1->get_id(), code2->get_id());
    EXPECT_EQ(frame1->name, "Frame");
    // The component calls its barcode "Barcode9"; the dropped copy is expected to be renamed after
    // its new id, while "Frame", which holds no number, stays.
    EXPECT_EQ(code2->name, "Barcode" + std::to_string(code2->get_id()));
    // The component's centre lands on the drop point.
    EXPECT_NEAR(centre_at(frame1, 1.0).x, 2800, 1);
    EXPECT_NEAR(centre_at(frame2, 1.0).x, 3200, 1);
    b.paint(); // the view repaints after a drop (a barcode keeps its encoded text from its drawing)
    const std::string both = b.save();
    ASSERT_EQ(b.canvas.undo(&b.dc, &b.view), 1);
    // One undo takes back the whole second drop. The objects are flagged as deleted and remain
    // allocated, so these pointers can still be read.
    EXPECT_TRUE(frame2->deleted && code2->deleted);
    EXPECT_FALSE(frame1->deleted);
    ASSERT_EQ(b.canvas.redo(&b.dc, &b.view), 1);
    EXPECT_EQ(b.save(), both);
}

TEST(CanvasDragDrop, ComponentOriginScaledToTheCanvasZoomAndLeaveDiscards) {
    Environment env;
    Board b(env);
    auto holder = std::make_unique<Holder>(1.0);
    Holder* h = holder.get();
    b.canvas.set_component_holder(std::move(holder));
    b.canvas.set_zoom(2.0);
    b.view.zoom = 2.0;
    // The last argument is 1 here because "builtin" is known to LoadFromResource alone; the file
    // paths go with 0.
    ASSERT_NE(b.canvas.drag_enter_component("builtin", &b.dc, &b.view, 1), 0);
    b.canvas.drop_component(&b.dc, &b.view, 6000, 6200);
    ASSERT_EQ(b.doc.all_objects.size(), 2u);
    // At zoom 2 the origin (200, 150) corresponds to (400, 300). With the objects scaled and the
    // origin not, the centre would land 200 pixels too far right and 150 too low.
    EXPECT_NEAR(centre_at(b.doc.all_objects[0], 2.0).x, 6000, 2);
    EXPECT_NEAR(centre_at(b.doc.all_objects[0], 2.0).y, 6200, 2);

    ASSERT_NE(b.canvas.drag_enter_component("two.xxx", &b.dc, &b.view, 0), 0);
    b.canvas.drag_leave_component();
    EXPECT_EQ(b.canvas.selection_count(), 0);
    EXPECT_TRUE(h->get_objects().empty());
    EXPECT_EQ(b.doc.all_objects.size(), 2u);

    // Create module: the selection goes to the component file named by the tool box.
    b.canvas.select_all(&b.dc, &b.view);
    b.canvas.create_module(&b.view);
    EXPECT_EQ(h->saved, 2u);
    // The holder was built with zoom 1.0, so 2.0 shows that the canvas handed over its own zoom.
    EXPECT_EQ(h->get_zoom(), 2.0);
}

// The canvas's own holder: the selection saved as a component file and dropped back from it.
TEST(CanvasDragDrop, ComponentFileRoundTrip) {
    Environment env;
    Board b(env);
    CDrawBase* r = b.make("rect", 2600, 2600, 2800, 2700);
    CDrawBase* c = b.make_barcode(5, 2600, 2800, "COMP");
    ASSERT_TRUE(r && c);
    b.canvas.select_all(&b.dc, &b.view);
    // No holder is set in this test, and create_module takes the file path from the host, so it
    // must be in place before the call.
    b.host.component_path = (env.home / "pair.xxx").string();
    b.canvas.create_module(&b.view);
    EXPECT_TRUE(env.messages.messages.empty());
    ASSERT_TRUE(std::filesystem::exists(b.host.component_path));

    b.canvas.deselect_all(&b.dc, &b.view);
    ASSERT_NE(b.canvas.drag_enter_component(b.host.component_path, &b.dc, &b.view, 0), 0);
    b.canvas.drag_over_component(&b.dc, &b.view, 3200, 3400);
    b.canvas.drop_component(&b.dc, &b.view, 3200, 3400);
    ASSERT_EQ(b.doc.all_objects.size(), 4u);
    EXPECT_EQ(b.doc.all_objects[2]->get_type(), CDrawBase::kRectangle);
    EXPECT_EQ(b.doc.all_objects[3]->get_type(), CDrawBase::kBarcode);
    // The original barcode is still in the document, so its copy cannot share the id.
    EXPECT_NE(b.doc.all_objects[3]->get_id(), c->get_id());
    EXPECT_EQ(b.canvas.selection_count(), 0);

    // A component file that cannot be written is reported.
    b.canvas.select_all(&b.dc, &b.view);
    b.host.component_path = (env.home / "no" / "such" / "x.xxx").string();
    b.canvas.create_module(&b.view);
    EXPECT_EQ(env.messages.messages.size(), 1u);
    EXPECT_EQ(b.canvas.drag_enter_component((env.home / "missing.xxx").string(), &b.dc, &b.view, 0), 0);
}

TEST(CanvasDragDrop, ObjectTypesByName) {
    Environment env;
    Board b(env);
    // The results run opposite to drag_over_component: 1 refuses the type and 0 accepts it.
    EXPECT_EQ(b.canvas.drag_over_object_type("rfid", &b.view, 100, 100), 1);
    EXPECT_EQ(b.canvas.drop_object_type("rfid", &b.view, 100, 100), 1);
    EXPECT_TRUE(b.doc.all_objects.empty());
    EXPECT_EQ(b.canvas.drag_over_object_type("rect", &b.view, 300, 300), 0);
    const int steps = b.steps();
    EXPECT_EQ(b.canvas.drop_object_type("rect", &b.view, 300, 300), 0);
    ASSERT_EQ(b.doc.all_objects.size(), 1u);
    EXPECT_EQ(b.steps(), steps + 1);
    // Device units: the view's client area starts at (2400, 2400).
    EXPECT_NEAR(centre_at(b.doc.all_objects[0], 1.0).x, 2700, 2);
}

// A change of symbology replaces the barcode objects: the canvas's reference object and property
// target follow the replacement, and copies taken before the change paste and undo cleanly.
TEST(CanvasDragDrop, ReferenceAndPropertyTargetFollowAChangedSymbology) {
    Environment env;
    Board b(env);
    CDrawBase* first = b.make_barcode(5, 2600, 2600, "ONE");
    CDrawBase* second = b.make_barcode(3, 2600, 2900, "TWO");
    ASSERT_TRUE(first && second);
    b.canvas.select_all(&b.dc, &b.view);
    b.canvas.refresh_canvas(&b.view, &b.dc);
    ASSERT_EQ(b.canvas.get_reference_object(), first);
    b.canvas.on_rbutton_up(&b.dc, &b.view, centre_at(first, 1.0).x, centre_at(first, 1.0).y);
    ASSERT_EQ(b.canvas.get_property_request().target, first);
    b.canvas.copy();
    // The id is read now because the symbology change replaces the object, after which `first`
    // must not be used.
    const int id = first->get_id();

    auto* barcodes = dynamic_cast<CCtrlBarcode*>(b.canvas.get_barcode_controller());
    ASSERT_NE(barcodes, nullptr);
    EXPECT_EQ(barcodes->change_symbology(&b.view, 17), 0);
    CDrawBase* now = b.canvas.get_reference_object();
    ASSERT_NE(now, nullptr);
    // The address is looked up in the document first, so that a pointer to a discarded object
    // fails here before it is dereferenced.
    EXPECT_NE(std::find(b.doc.all_objects.begin(), b.doc.all_objects.end(), now), b.doc.all_objects.end());
    EXPECT_EQ(now->get_id(), id);
    EXPECT_EQ(dynamic_cast<CBarcodeBase*>(now)->type_index, 17);
    EXPECT_EQ(b.canvas.get_property_request().target, now);

    b.canvas.align_selection(0, &b.view);
    b.canvas.show_property_sheet(&b.view, 1);
    EXPECT_EQ(b.host.target, now);
    EXPECT_EQ(b.canvas.paste(&b.dc, &b.view), 1);
    // Undo goes back at most four steps, or fewer if it returns 0 earlier, and redo then runs
    // until nothing is left. No result is compared: the steps and the final painting only have to
    // get through without touching a replaced object.
    for (int i = 0; i < 4 && b.canvas.undo(&b.dc, &b.view); ++i) {}
    while (b.canvas.redo(&b.dc, &b.view)) {}
    b.paint();
}

} // namespace
