#include "zelmark/canvas/CanvasBarcodes.h"

#include <vector>

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/editing/CCtrlDrawBase.h"

namespace zelmark::canvas_barcodes {

using platform::CDC;
using platform::CRect;

namespace {

// The symbology controllers the canvas draws barcodes with, made on first use.
CCtrlBarcodeBase* symbology_controller(int type) {
    static std::vector<std::unique_ptr<CCtrlBarcodeBase>> controllers(24);
    if (type < 0 || type >= 24) return nullptr;
    if (!controllers[static_cast<std::size_t>(type)]) controllers[static_cast<std::size_t>(type)] = CSymbologyControllers::create(type);
    return controllers[static_cast<std::size_t>(type)].get();
}

} // namespace

std::unique_ptr<CCtrlDrawBase> make_controller() { return nullptr; }

bool is_two_dimensional(int t) { return t == 6 || t == 14 || t == 16 || t == 17 || t == 23; }

bool keeps_rotation_centre(int t) { return t == 17 || t == 6 || t == 23 || t == 16; }

void draw(CCtrlDrawBase*, CDC* dc, CCanvasView*, CDrawBase* object, double zoom, CRect clip) {
    auto* b = dynamic_cast<CBarcodeBase*>(object);
    CCtrlBarcodeBase* c = b ? symbology_controller(b->type_index) : nullptr;
    if (!c) return;
    c->set_mark_offsets(b, clip.left, clip.top, clip.right, clip.bottom);
    c->draw_barcode(dc, b, zoom);
    c->clear_mark_offsets(b);
}

void draw_marks(CCtrlDrawBase*, CDC* dc, CDrawBase* object, double zoom, CRect clip) {
    auto* b = dynamic_cast<CBarcodeBase*>(object);
    if (!b) return;
    b->update_handles(zoom, 0);
    b->draw_marks(dc, zoom, clip);
}

int selection_rect(CCtrlDrawBase* controller, CRect* out, double zoom, int barcode_mode) {
    if (!controller || controller->selection.empty()) return 0;
    CRect all;
    bool first = true;
    for (CDrawBase* o : controller->selection) {
        CRect r;
        o->get_bounds(&r, zoom, barcode_mode);
        if (first) all = r, first = false;
        else all.UnionRect(all, r);
    }
    *out = all;
    return 1;
}

int test_handles(CCtrlDrawBase* controller, int x, int y) { return controller ? controller->test_handles(x, y) : -1; }

void set_active_handle(CCtrlDrawBase*, int) {}
void set_mark_mode(CCtrlDrawBase*, int) {}

int count_linear_selected(CCtrlDrawBase* controller) {
    int n = 0;
    if (controller)
        for (CDrawBase* o : controller->selection)
            if (auto* b = dynamic_cast<CBarcodeBase*>(o); b && !is_two_dimensional(b->type_index)) ++n;
    return n;
}

void font_state(CCtrlDrawBase*, int* weight, int* italic, int* underline, int* reverse, int* size, std::string* face) {
    *weight = *italic = *underline = *reverse = *size = -1;
    face->clear();
}

void set_bold(CCtrlDrawBase*, int) {}
void set_italic(CCtrlDrawBase*, int) {}
void set_underline(CCtrlDrawBase*, int) {}
void set_reverse(CCtrlDrawBase*, int) {}
void set_face(CCtrlDrawBase*, CCanvasView*, const std::string&) {}
void set_size(CCtrlDrawBase*, CCanvasView*, const std::string&) {}

} // namespace zelmark::canvas_barcodes
