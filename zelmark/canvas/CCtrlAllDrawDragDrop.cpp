// Drag and drop of object types and components from the tool box onto the canvas.
#include "platform/errors/ErrorCode.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/canvas/CanvasBarcodes.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/model/CBarcodeArray.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CRect;

// Drags from the tool box come in two kinds: an object type found by name, which its controller
// previews and inserts, and a component loaded whole into component_holder. For a component,
// drag_enter_component fills the holder, puts its objects into the controllers' selections and
// prepares the layers; drag_over_component composes one frame per pointer position from those
// layers. drop_component turns the loaded objects into document objects and finishes through
// drag_leave_component, which empties the selections and the holder. The layers, the selections
// and selection_bounds carry the state between the calls, so enter has to come first.
int CCtrlAllDraw::drag_over_object_type(const std::string& type_name, CCanvasView* view, int x, int y, int, int) {
    CCtrlDrawBase* c = table.find_by_name(type_name);
    if (!c) return 1;
    resolve_client_rect(view);
    std::unique_ptr<CDC> dc = view ? view->get_client_dc() : nullptr;
    deselect_all(dc.get(), view);
    base_dirty = 0;
    // x and y are relative to the client area, so its top left corner is added to get the canvas
    // point; resolve_client_rect must therefore run first. With a corner at (20, 30), a pointer at
    // (5, 5) previews at (25, 35).
    c->preview_drop(dc.get(), view, CPoint(x, y) + client_rect.TopLeft());
    return 0;
}

int CCtrlAllDraw::drop_object_type(const std::string& type_name, CCanvasView* view, int x, int y, int) {
    CCtrlDrawBase* c = table.find_by_name(type_name);
    if (!c) return 1;
    base_dirty = 1;
    resolve_client_rect(view);
    c->insert_at_point(view, CPoint(x, y) + client_rect.TopLeft());
    return 0;
}

// Returns what the load reported, or 0 without a holder. A failed load leaves the lambda before
// the selection or a layer is touched, so the canvas keeps its previous state.
int CCtrlAllDraw::drag_enter_component(const std::string& name, CDC* dc, CCanvasView* view, int builtin) {
    if (!component_holder) return 0;
    int loaded = 0;
    CGlobal::guard(0x1A9, [&] {
        loaded = builtin ? component_holder->LoadFromResource(name) : component_holder->LoadComShapes(name);
        if (!loaded) return;
        resolve_client_rect(view);
        deselect_all(dc, view);
        // The selections borrow the holder's own pointers. That lets the bounds, drawing and
        // moving code treat the component like ordinary selected objects, but the pointers must
        // leave the selections before the holder is emptied.
        for (CDrawBase* o : component_holder->get_objects())
            if (CCtrlDrawBase* c = o ? table.get_by_index(o->get_type()) : nullptr) c->selection.push_back(o);
        get_selection_bounds(&selection_bounds, 1);
        rebuild_base(view, dc, 3, 1);
        prepare_memory_dc(composition_layer, dc, client_rect, layer_fill);
        // Dropped before the size test so that an image from an earlier drag cannot survive. An
        // empty selection_layer makes drag_over_component draw the objects one by one instead of
        // blitting.
        selection_layer.reset();
        if (!selection_fits_client()) return;
        prepare_memory_dc(selection_layer, dc, selection_bounds, layer_fill);
        if (!selection_layer.dc) return;
        for (CDrawBase* o : component_holder->get_objects()) {
            if (!o) continue;
            if (o->get_type() == CDrawBase::kBarcode) {
                if (!CBarcodeArray::is_barcode(o)) platform::throw_code(0xE40000E5);
                canvas_barcodes::draw(barcode_controller.get(), selection_layer.dc.get(), view, o, zoom,
                                      selection_bounds);
            } else {
                o->draw(CDrawContext::view(selection_layer.dc.get(), zoom, selection_bounds, view_services()));
            }
        }
    });
    return loaded;
}

// Scales the holder's origin from the zoom it was stored at to the current canvas zoom. With a
// stored zoom of 2, a canvas zoom of 3 and an origin of (10, 20), k is 1.5 and the result is (15,
// 30). A stored zoom of 0 would divide by zero, so the origin is then used unscaled.
CPoint CCtrlAllDraw::component_offset() {
    if (!component_holder) return CPoint();
    const CPoint origin = component_holder->get_origin();
    const double z = component_holder->get_zoom();
    const double k = z != 0.0 ? zoom / z : 1.0;
    return CPoint(units::trunc(origin.x * k), units::trunc(origin.y * k));
}

// Returns 1 only when a frame reached the screen; missing layers or a null dc give 0.
int CCtrlAllDraw::drag_over_component(CDC* dc, CCanvasView* view, int x, int y) {
    resolve_client_rect(view);
    if (!composition_layer.dc || !base_layer.dc) return 0;
    const CPoint o = component_offset();
    CDC* comp = composition_layer.dc.get();
    // Copying the whole base back first wipes the component from its previous position. The shift
    // below is taken from the unchanged selection_bounds, so frames do not add up their movements.
    comp->BitBlt(0, 0, client_rect.Width(), client_rect.Height(), base_layer.dc.get(), 0, 0, platform::SRCCOPY);
    const int dx = x - o.x, dy = y - o.y;
    if (selection_layer.dc && selection_fits_client()) {
        transparent_blit(comp, selection_bounds.left - client_rect.left + dx,
                         selection_bounds.top - client_rect.top + dy, selection_bounds.Width(),
                         selection_bounds.Height(), selection_layer.dc.get(), 0, 0, selection_bounds.Width(),
                         selection_bounds.Height(), 0xFFFFFF);
    } else {
        each("lretbp", [&](CCtrlDrawBase& c) { c.move_selection(comp, dx, dy, zoom, 0, 1, client_rect); });
    }
    if (!dc) return 0;
    copy_to_screen(dc, composition_layer);
    return 1;
}

void CCtrlAllDraw::drop_component(CDC* dc, CCanvasView* view, int x, int y) {
    if (!component_holder) return;
    resolve_client_rect(view);
    CGlobal::guard(0x1AA, [&] {
        base_dirty = 1;
        const CPoint o = component_offset();
        // The holder's objects are moved to the drop point before the copies are made, so that
        // copy_from picks up the final positions.
        each("lretbp", [&](CCtrlDrawBase& c) { c.move_selection(dc, x - o.x, y - o.y, zoom, 1, 0, CRect()); });
        CCommand* step = start_step();
        CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
        if (!doc) return;
        for (CDrawBase* source : component_holder->get_objects()) {
            if (!source) continue;
            const int kind = source->get_type();
            int symbology = -1;
            if (kind == CDrawBase::kBarcode) {
                if (!CBarcodeArray::is_barcode(source)) platform::throw_code(0xE40000E6);
                symbology = CCtrlDrawBase::symbology_of(source);
            }
            CDrawBase* made = doc->add_object(kind, symbology);
            if (!made) continue;
            made->copy_from(source);
            made->take_device_fonts(doc->font_list);
            // Set after copy_from, as is the id below, so that these values replace whatever the
            // copy brought from the source.
            made->selected = 0;
            CCtrlDrawBase* c = table.get_by_index(kind);
            if (!c) continue;
            made->set_id(c->get_next_id(view));
            if (kind == CDrawBase::kBarcode) made->name = CCtrlDrawBase::make_name("Barcode", made->get_id());
            c->current_object = made;
            c->record_created_object(step);
        }
    });
    // Runs after the guarded block, so a view without a document still gets its selections and
    // holder emptied.
    drag_leave_component();
}

// The order matters: the selections hold pointers to the holder's objects, so they are cleared
// before the holder lets those objects go.
void CCtrlAllDraw::drag_leave_component() {
    each("lretbp", [](CCtrlDrawBase& c) { c.clear_selection(); });
    if (component_holder) component_holder->RemoveAllObjects();
}

} // namespace zelmark
