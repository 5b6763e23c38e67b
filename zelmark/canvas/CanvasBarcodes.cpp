/*
 * Forwards the canvas's requests to the barcode controller, which the canvas holds only as a
 * CCtrlDrawBase pointer. Functions that need barcode members narrow that pointer through
 * as_barcode; for a null or different controller they do nothing or hand back a neutral result.
 * State stays in the controller between calls: the mark mode set here is used by the next draw,
 * and the object hit last is redirected when a barcode is replaced.
 */
#include "zelmark/canvas/CanvasBarcodes.h"

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/editing/CCtrlBarcode.h"

namespace zelmark::canvas_barcodes {

using platform::CDC;
using platform::CRect;

namespace {

// dynamic_cast yields null both for a null pointer and for another controller type, so callers
// need a single test.
CCtrlBarcode* as_barcode(CCtrlDrawBase* controller) { return dynamic_cast<CCtrlBarcode*>(controller); }

} // namespace

std::unique_ptr<CCtrlDrawBase> make_controller() { return std::make_unique<CCtrlBarcode>(); }

bool is_two_dimensional(int t) { return symbology::is_two_dimensional(t); }

// Micro QR is the one two-dimensional symbology that answers false, as linear ones do.
bool keeps_rotation_centre(int t) { return is_two_dimensional(t) && t != symbology::kMicroQr; }

// The mark mode comes from the controller, so set_mark_mode has to run before the draw it is meant
// for.
void draw(CCtrlDrawBase* controller, CDC* dc, CCanvasView* view, CDrawBase* object, double zoom, CRect clip) {
    if (CCtrlBarcode* c = as_barcode(controller))
        c->draw_barcode_object(dc, view, zoom, 0, 1, clip, c->mark_mode, object);
}

void draw_marks(CCtrlDrawBase* controller, CDC* dc, CDrawBase* object, double zoom, CRect clip) {
    auto* b = dynamic_cast<CBarcodeBase*>(object);
    if (!b) return;
    // The handles are brought to this zoom before the marks are drawn. The controller only
    // supplies the view services here, so a null one is allowed.
    b->update_handles(zoom, 0);
    b->draw_marks(dc, zoom, clip, controller ? controller->view_services() : CViewServices::none());
}

int selection_rect(CCtrlDrawBase* controller, CRect* out, double zoom, int barcode_mode) {
    CCtrlBarcode* c = as_barcode(controller);
    return c ? c->get_barcode_selection_rect(out, zoom, barcode_mode) : 0;
}

int test_handles(CCtrlDrawBase* controller, int x, int y) { return controller ? controller->test_handles(x, y) : -1; }

void set_active_handle(CCtrlDrawBase* controller, int handle) {
    if (CCtrlBarcode* c = as_barcode(controller)) c->active_handle = handle;
}

void set_mark_mode(CCtrlDrawBase* controller, int mode) {
    if (CCtrlBarcode* c = as_barcode(controller)) c->mark_mode = mode;
}

int count_linear_selected(CCtrlDrawBase* controller) {
    int n = 0;
    if (CCtrlBarcode* c = as_barcode(controller)) c->count_linear_selected(&n);
    return n;
}

// Every output is written before the controller is looked at, so none of the pointers may be null.
// Without a barcode controller the caller reads -1 five times and an empty face.
void font_state(CCtrlDrawBase* controller, int* weight, int* italic, int* underline, int* reverse, int* size,
                std::string* face) {
    *weight = *italic = *underline = *reverse = *size = -1;
    face->clear();
    if (CCtrlBarcode* c = as_barcode(controller))
        c->get_common_font_attributes(weight, italic, underline, reverse, size, face);
}

void set_bold(CCtrlDrawBase* controller, int on) {
    if (CCtrlBarcode* c = as_barcode(controller)) c->set_bold(on);
}
void set_italic(CCtrlDrawBase* controller, int on) {
    if (CCtrlBarcode* c = as_barcode(controller)) c->set_italic(on);
}
void set_underline(CCtrlDrawBase* controller, int on) {
    if (CCtrlBarcode* c = as_barcode(controller)) c->set_underline(on);
}
void set_reverse(CCtrlDrawBase* controller, int on) {
    if (CCtrlBarcode* c = as_barcode(controller)) c->set_reverse(on);
}
void set_face(CCtrlDrawBase* controller, CCanvasView* view, const std::string& face) {
    if (CCtrlBarcode* c = as_barcode(controller)) c->set_face(view, face);
}
void set_size(CCtrlDrawBase* controller, CCanvasView* view, const std::string& size) {
    if (CCtrlBarcode* c = as_barcode(controller)) c->set_size(view, size);
}

// Only a hit on `from` itself is redirected; a hit on another barcode stays. If `to` is null or
// not a barcode, the cast clears the hit.
void follow_replacement(CCtrlDrawBase* controller, const CDrawBase* from, CDrawBase* to) {
    CCtrlBarcode* c = as_barcode(controller);
    if (!c) return;
    if (!from) c->hit_object = nullptr;
    else if (c->hit_object == from) c->hit_object = dynamic_cast<CBarcodeBase*>(to);
}

} // namespace zelmark::canvas_barcodes
