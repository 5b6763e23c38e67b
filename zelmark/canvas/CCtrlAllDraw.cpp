/*
 * Runs one canvas: it ties a controller for each object kind to a document, answers selection and
 * hit queries, and paints through off-screen layers. Calls that take a view go through doc_of,
 * which first moves the controllers to that view's document. on_draw paints paper, objects and
 * marks into the base layer; refresh_canvas lays fresh marks over a copy of the base, rebuilding
 * it when it is dirty. The client rectangle and label position are remembered between calls, so a
 * rebuild relies on an earlier on_draw. Kept object pointers are looked up again, replaced or
 * dropped as the document changes.
 */
#include "zelmark/canvas/CCtrlAllDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPen.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"
#include "zelmark/canvas/CComponentLibraryHolder.h"
#include "zelmark/canvas/CanvasBarcodes.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/CTextEdit.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/render/CLabelRender.h"

namespace zelmark {

using platform::CDC;
using platform::COLORREF;
using platform::CPoint;
using platform::CRect;
using platform::CSize;

namespace {

// The printer dot the last shown view set, millimetres (0 until set).
float g_printer_dot_mm = 0.0f;

// Right and bottom edges are exclusive, so the extra 1 keeps p in the middle: half 5 around 10
// runs from 5 to 16, which is 11 pixels.
CRect centre_square(CPoint p, int half) { return CRect(p.x - half, p.y - half, p.x + half + 1, p.y + half + 1); }

} // namespace

void CCanvasLayer::reset() {
    // The context goes first, because the bitmap is still selected into it.
    if (dc) dc->DeleteDC();
    dc.reset();
    bitmap.reset();
    rect = CRect();
}

// ---- Construction --------------------------------------------------------------------------------

CCtrlAllDraw::CCtrlAllDraw()
    : barcode_controller(canvas_barcodes::make_controller()),
      component_holder(std::make_unique<CComponentLibraryHolder>()) {
    // The slot number is also the index into the document's selections in attach_document, so both
    // must use the same numbering. The table only borrows the controllers.
    table.set_entry(0, "line", &line_controller);
    table.set_entry(4, "barcode", barcode_controller.get());
    table.set_entry(2, "ellipse", &ellipse_controller);
    table.set_entry(1, "rect", &rectangle_controller);
    table.set_entry(3, "text", &text_controller);
    table.set_entry(5, "image", &picture_controller);
}

CCtrlAllDraw::~CCtrlAllDraw() {
    // A component being dragged in may still have its objects in the label's selection: they go
    // before the holder's. The label's own selection stays for its other views.
    if (component_holder && !component_holder->get_objects().empty()) drag_leave_component();
    // Takes this canvas off the document's holder list and unbinds the selections while the
    // controllers still exist.
    attach_document(nullptr);
    composition_layer.reset();
    selection_layer.reset();
    base_layer.reset();
}

// Null falls back to the default host, so host_ can be called everywhere without a check.
void CCtrlAllDraw::set_host(CCanvasHost* h) { host_ = h ? h : &default_host_; }

void CCtrlAllDraw::set_view_services(CViewServices* view) {
    view_services_ = view;
    CCtrlDrawBase* controllers[] = {&picture_controller,   &line_controller,         &ellipse_controller,
                                    &rectangle_controller, barcode_controller.get(), &text_controller};
    for (CCtrlDrawBase* c : controllers)
        if (c) c->set_view_services(view);
}

void CCtrlAllDraw::set_component_holder(std::unique_ptr<CComponentHolder> holder) {
    // The drag has to end while the old holder still owns its objects; after the move below they
    // could be gone while the selection still points at them.
    if (component_holder) drag_leave_component();
    component_holder = std::move(holder);
}

void CCtrlAllDraw::attach_document(CZelmarkDoc* doc) {
    // doc_of comes through here on every call, so the usual case of an unchanged document must
    // neither register twice nor rebind the selections.
    if (doc == document_) return;
    if (document_) document_->remove_holder(this);
    document_ = doc;
    if (doc) doc->add_holder(this);
    for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i)
        if (CCtrlDrawBase* c = table.get_by_index(i)) {
            c->set_document(doc);
            // Without a document, or for a slot beyond its selections, the controller is bound to
            // null instead of reading past the array.
            c->selection.bind(doc && i < static_cast<int>(std::size(doc->selections)) ? &doc->selections[i] : nullptr);
        }
}

// A null view, or a view without a document, gives null and leaves the present attachment as it
// is.
CZelmarkDoc* CCtrlAllDraw::doc_of(CCanvasView* view) {
    CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
    if (doc) attach_document(doc);
    return doc;
}

// Moves each pointer kept here from the old object to its replacement. set_reference also takes
// over the new kind and id, so later lookups search for the replacement.
void CCtrlAllDraw::object_replaced(const CDrawBase* from, CDrawBase* to) {
    for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i)
        if (CCtrlDrawBase* c = table.get_by_index(i)) c->follow_replacement(from, to);
    canvas_barcodes::follow_replacement(barcode_controller.get(), from, to);
    if (reference_object == from) set_reference(to);
    if (scan.target_object == from) set_property_target(scan.target_kind, to);
    if (object_before_create == from) object_before_create = to;
}

void CCtrlAllDraw::objects_released(CZelmarkDoc* doc, bool closing) {
    // Another document's notice is ignored. Otherwise all kept object pointers are dropped; the
    // canvas stays attached unless the document is closing, when it also lets go of the command
    // editor, which belongs to the document.
    if (doc != document_) return;
    for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i)
        if (CCtrlDrawBase* c = table.get_by_index(i)) c->release_objects();
    canvas_barcodes::follow_replacement(barcode_controller.get(), nullptr, nullptr);
    reference_object = nullptr;
    scan.target_object = nullptr;
    object_before_create = nullptr;
    current_step = nullptr;
    if (!closing) return;
    command_editor = nullptr;
    attach_document(nullptr);
}

void CCtrlAllDraw::attach_command_editor(CCanvasView* view) {
    CZelmarkDoc* doc = doc_of(view);
    // The editor is borrowed from the document. Without a document it is null, and start_step then
    // returns null, so code recording a step must allow for that.
    command_editor = doc ? doc->undo_manager.get() : nullptr;
    if (command_editor) command_editor->set_document(doc);
}

int CCtrlAllDraw::set_zoom(double z) {
    zoom = z;
    CCtrlDrawBase* order[] = {&picture_controller,   &line_controller,         &ellipse_controller,
                              &rectangle_controller, barcode_controller.get(), &line_controller,
                              &ellipse_controller,   &rectangle_controller,    &text_controller};
    for (CCtrlDrawBase* c : order)
        if (c) c->set_zoom(z);
    return 0;
}

int CCtrlAllDraw::attach_export() {
    // The callbacks read the zoom and look up the barcode controller when they are called, so a
    // zoom set after this still counts.
    return scan.attach({[this] { return zoom; },
                        [this](int type_index) {
                            return barcode_controller ? barcode_controller->find_controller(type_index) : nullptr;
                        }});
}

int CCtrlAllDraw::get_zoom(double* out) const {
    if (out) *out = zoom;
    return 0;
}

void CCtrlAllDraw::set_printer_dot_size(float mm) {
    // One value for all canvases in the process, not one per view: the last call wins.
    g_printer_dot_mm = mm;
    CTwoDimensionalSupport::set_printer_dot_mm(mm);
}

float CCtrlAllDraw::get_printer_dot_size() { return g_printer_dot_mm; }

void CCtrlAllDraw::use_line_tool() { canvas_mode = kShapeTool, tool_name = "line"; }
void CCtrlAllDraw::use_ellipse_tool() { canvas_mode = kShapeTool, tool_name = "ellipse"; }
void CCtrlAllDraw::use_rect_tool() { canvas_mode = kShapeTool, tool_name = "rect"; }
void CCtrlAllDraw::use_text_tool() { canvas_mode = kShapeTool, tool_name = "text"; }
void CCtrlAllDraw::use_image_tool() { canvas_mode = kShapeTool, tool_name = "image"; }
// tool_name keeps its earlier value here; the barcode tool is recognised by canvas_mode alone.
void CCtrlAllDraw::use_barcode_tool() { canvas_mode = kBarcodeTool; }

void CCtrlAllDraw::set_tool_cursor() {
    if (canvas_mode == kShapeTool) {
        if (tool_name == "line") host_->set_cursor(315);
        else if (tool_name == "ellipse") host_->set_cursor(296);
        else if (tool_name == "rect") host_->set_cursor(316);
        else if (tool_name == "text") host_->set_cursor(299);
        else if (tool_name == "image") host_->set_cursor(297);
    } else if (canvas_mode == kBarcodeTool) {
        host_->set_cursor(298);
    }
}

CCtrlDrawBase* CCtrlAllDraw::get_barcode_controller() { return barcode_controller.get(); }

// ---- Controller orders ---------------------------------------------------------------------------

CCtrlDrawBase* CCtrlAllDraw::by_letter(char c) {
    // Strings such as "lretbp" list controllers by these letters, and their order is the order of
    // the calls. An unknown letter gives null.
    switch (c) {
    case 'l': return &line_controller;
    case 'e': return &ellipse_controller;
    case 'r': return &rectangle_controller;
    case 't': return &text_controller;
    case 'b': return barcode_controller.get();
    case 'p': return &picture_controller;
    default: return nullptr;
    }
}

CCommand* CCtrlAllDraw::start_step() {
    current_step = command_editor ? command_editor->record() : nullptr;
    return current_step;
}

void CCtrlAllDraw::resolve_client_rect(CCanvasView* view) {
    // Without a view the previous client rectangle stays in force.
    if (view) client_rect = view->get_client_rect();
    doc_of(view);
}

void CCtrlAllDraw::forget_reference() {
    // Undoes the 0 that refresh_canvas gives the reference's flag, so the object is drawn like the
    // rest of the selection again.
    if (CDrawBase* r = live_reference()) r->handle_color_flag = 1;
    reference_object = nullptr;
}

// The reference object as a live object of the document: a pointer the document no longer holds
// (an object replaced by another of its kind and id) is looked up again by kind and id.
// A reference that has left the label's selection (another view changed it) is let go.
CDrawBase* CCtrlAllDraw::live_reference() {
    // This must come first: the stored pointer may be stale, and the code below writes through it.
    // Only an object found in the document gets that far when one is attached.
    reference_object = resolve_live(reference_object, reference_kind, reference_id);
    if (reference_object) {
        bool selected = false;
        each("lretbp", [&](CCtrlDrawBase& c) {
            selected =
                selected || std::find(c.selection.begin(), c.selection.end(), reference_object) != c.selection.end();
        });
        if (!selected) {
            reference_object->handle_color_flag = 1;
            reference_object = nullptr;
        }
    }
    return reference_object;
}

CDrawBase* CCtrlAllDraw::resolve_live(CDrawBase* object, int kind, int id) {
    if (!object || !document_) return object;
    const auto& all = document_->all_objects;
    // Addresses are compared without reading through the pointer, since the object may already be
    // freed. Only the document's own objects are asked for kind and id. Without a document there
    // is no list to check against, and the pointer comes back as given.
    if (std::find(all.begin(), all.end(), object) != all.end()) return object;
    for (CDrawBase* o : all)
        if (o && o->get_type() == kind && o->get_id() == id) return o;
    return nullptr;
}

void CCtrlAllDraw::set_reference(CDrawBase* object) {
    reference_object = object;
    // Kind and id are copied now because the object itself may be gone by the time resolve_live
    // needs them.
    reference_kind = object ? object->get_type() : -1;
    reference_id = object ? object->get_id() : 0;
}

// ---- Layers --------------------------------------------------------------------------------------

int CCtrlAllDraw::prepare_memory_dc(CCanvasLayer& layer, CDC* dc, CRect rect, COLORREF fill) {
    const int w = rect.Width(), h = rect.Height();
    // The layer's bitmap is used again when it has the size and depth asked for: the fill below
    // covers every pixel of it, as it covers a new one.
    std::unique_ptr<platform::CBitmap> kept;
    // A one-bit memory context gets a one-bit layer; every other context, and none at all, gets 32
    // bits.
    const int bits = dc && dc->IsMemoryDC() && dc->GetDeviceCaps(platform::BITSPIXEL) == 1 ? 1 : 32;
    if (layer.bitmap && w > 0 && h > 0 && layer.bitmap->width() == w && layer.bitmap->height() == h &&
        layer.bitmap->bits_pixel() == bits)
        kept = std::move(layer.bitmap);
    // The reset destroys the layer's bitmap, so one worth keeping has been moved out above. From
    // here until the end of the guarded block the layer is empty, and a negative size leaves it
    // so.
    layer.reset();
    if (w < 0 || h < 0) return 1;
    CGlobal::guard(0x56, [&] {
        auto bitmap = std::move(kept);
        if (!bitmap) bitmap = std::make_unique<platform::CBitmap>();
        // A new bitmap of the layer's whole size is made in the fill colour at once.
        const bool filled = !bitmap->image() && w > 0 && h > 0;
        // A new bitmap with a real size is created already filled. One with a zero width or height
        // is made at least 1 pixel in that direction, so 0 by 30 becomes 1 by 30. A kept bitmap
        // skips creation and is filled through the context below.
        if (filled ? !bitmap->CreateCompatibleBitmap(dc, w, h, fill)
                   : !bitmap->image() && !bitmap->CreateCompatibleBitmap(dc, std::max(w, 1), std::max(h, 1)))
            platform::throw_code(0xE800027D);
        auto memory = std::make_unique<CDC>();
        if (!memory->CreateCompatibleDC(dc)) platform::throw_code(0xE800027E);
        memory->SelectObject(bitmap.get());
        // FillSolidRect leaves its colour behind as the background colour, as in MFC. The path
        // that skips the call sets it by hand, so both leave the context in the same state.
        if (filled) memory->SetBkColor(fill);
        else memory->FillSolidRect(0, 0, w, h, fill);
        // The layer receives its parts only after every step has succeeded, which is why callers
        // test layer.dc to learn whether there is anything to paint on.
        layer.bitmap = std::move(bitmap);
        layer.dc = std::move(memory);
        layer.rect = rect;
    });
    return 0;
}

void CCtrlAllDraw::copy_to_screen(CDC* dc, CCanvasLayer& layer) {
    if (!dc || !layer.dc) return;
    // The position comes from client_rect and only the size from the layer, so this suits layers
    // that cover the whole client area.
    dc->BitBlt(client_rect.left, client_rect.top, layer.rect.Width(), layer.rect.Height(), layer.dc.get(), 0, 0,
               platform::SRCCOPY);
}

void CCtrlAllDraw::rebuild_base(CCanvasView* view, CDC* dc, int pass, int with_marks) {
    prepare_memory_dc(base_layer, dc, client_rect, kCanvasGrey);
    if (!base_layer.dc) return;
    // The paper goes first, or it would cover the objects. Its place and size are those remembered
    // from the last background drawn.
    draw_label_background(base_layer.dc.get(), view, label_origin.x, label_origin.y, label_size.cx, label_size.cy);
    draw_objects(base_layer.dc.get(), view, pass, with_marks, client_rect);
}

void CCtrlAllDraw::transparent_blit(CDC* dst, int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh,
                                    COLORREF transparent) {
    if (!dst || !src || w <= 0 || h <= 0) return;
    dst->TransparentBlt(x, y, w, h, src, sx, sy, sw, sh, transparent);
}

// ---- Painting ------------------------------------------------------------------------------------

void CCtrlAllDraw::on_draw(CDC* dc, CCanvasView* view, int x, int y, int cx, int cy) {
    // The base painted here can contain selection marks. Left dirty, it is rebuilt by
    // refresh_canvas with pass 3, which draws none; otherwise old marks would show beneath the new
    // ones.
    base_dirty = 1;
    resolve_client_rect(view);
    live_reference();
    prepare_memory_dc(base_layer, dc, client_rect, kCanvasGrey);
    if (base_layer.dc) {
        CDC* base = base_layer.dc.get();
        draw_label_background(base, view, x, y, cx, cy);
        // While the selection is dragged outside, pass 2 draws the unselected objects alone, and
        // neither marks nor rotation centre appear.
        if (dragged_outside) {
            draw_objects(base, view, 2, 1, client_rect);
        } else {
            draw_objects(base, view, 3, 1, client_rect);
            draw_objects(base, view, 4, 1, client_rect);
            // Drawn once more after the others, so the reference's marks lie on top where handles
            // overlap.
            if (CDrawBase* r = live_reference()) draw_marks_of(base, r, client_rect);
        }
        copy_to_screen(dc, base_layer);
    } else {
        // draw_label_background normally records these. They are needed even when no layer could
        // be made, because a later rebuild_base reads them.
        label_origin = CPoint(x, y), label_size = CSize(cx, cy);
    }
    if (view && view->edit_mode == 1 && !dragged_outside) {
        // During a rotation the centre must stand still; working it out again from the turning
        // objects could shift it.
        if (canvas_mode != kRotating) update_rotation_center(view);
        draw_rotation_center(dc, 0, client_rect);
    }
}

void CCtrlAllDraw::draw_marks_of(CDC* dc, CDrawBase* o, CRect clip) {
    if (o->get_type() == CDrawBase::kBarcode) canvas_barcodes::draw_marks(barcode_controller.get(), dc, o, zoom, clip);
    else o->draw_marks(CDrawContext::view(dc, zoom, clip, view_services()));
}

void CCtrlAllDraw::refresh_canvas(CCanvasView* view, CDC* dc) {
    resolve_client_rect(view);
    live_reference();
    if (base_dirty || !base_layer.dc) rebuild_base(view, dc, 3, 1);
    CDrawBase* single = nullptr;
    // The object's own mode is applied again before update_rotation_center reads the centre below.
    if (get_single_selected(&single) && single) single->set_rotation_center(single->rotation_center_mode, 0, 0);
    // Several selected objects need a reference. The first object in the lowest table slot with a
    // selection is taken: with a text (slot 3) and an ellipse (slot 2) selected, the ellipse
    // becomes the reference.
    if (selection_count() > 1 && !live_reference()) {
        for (int i = 0; i < CCtrlNameAddressRef::kEntries; ++i) {
            CCtrlDrawBase* c = table.get_by_index(i);
            if (c && !c->selection.empty()) {
                set_reference(c->selection.front());
                break;
            }
        }
    }
    update_rotation_center(view);
    if (has_selection()) {
        get_selection_bounds(&selection_bounds, 0);
        // A selection covering more area than the client, as at a high zoom, is cut to the client,
        // which limits the size of the layer's bitmap.
        if (!selection_fits_client()) selection_bounds = client_rect;
        prepare_memory_dc(selection_layer, dc, selection_bounds, layer_fill);
        prepare_memory_dc(composition_layer, dc, client_rect, layer_fill);
        if (!composition_layer.dc || !base_layer.dc) return;
        CDC* comp = composition_layer.dc.get();
        // Marks are drawn on this copy, so the base stays free of them and can serve the next
        // refresh.
        comp->BitBlt(0, 0, client_rect.Width(), client_rect.Height(), base_layer.dc.get(), 0, 0, platform::SRCCOPY);
        CDrawBase* reference = live_reference();
        // The flag must be 0 before the marks are drawn. The reference is drawn a second time
        // after the loop to bring it above its neighbours.
        if (reference) reference->handle_color_flag = 0;
        each("lretbp", [&](CCtrlDrawBase& c) {
            if (&c == barcode_controller.get()) {
                for (CDrawBase* o : c.selection)
                    if (o) draw_marks_of(comp, o, client_rect);
            } else {
                c.draw_selection_marks(0, comp, client_rect, 1);
            }
        });
        if (reference) draw_marks_of(comp, reference, client_rect);
        if (view && view->edit_mode == 1) draw_rotation_center(comp, 1, client_rect);
        copy_to_screen(dc, composition_layer);
    } else {
        copy_to_screen(dc, base_layer);
    }
}

void CCtrlAllDraw::draw_objects(CDC* dc, CCanvasView* view, int pass, int with_marks, CRect clip) {
    CZelmarkDoc* doc = doc_of(view);
    // Pass 0 draws all objects, 1 the selected, 2 the unselected, 3 all without marks, and 4 just
    // the marks of the selected. Despite its name, with_marks chooses the drawing frame: nonzero
    // draws relative to clip, zero draws without one.
    if (!doc || !dc || pass < 0 || pass > 4) return;
    // The view's drawing of the label: barcodes through the canvas's barcode controller, which
    // keeps their modules on the printer's dots.
    CLabelRender render(&CSymbologyControllers::drawer, [&](const CDrawContext&, CBarcodeBase& b) {
        canvas_barcodes::draw(barcode_controller.get(), dc, view, &b, zoom, with_marks ? clip : CRect());
    });
    // List order is stacking order: later objects are painted over earlier ones.
    for (CDrawBase* o : doc->all_objects) {
        if (!o || o->deleted) continue;
        const bool barcode = o->get_type() == CDrawBase::kBarcode;
        if (pass == 4) {
            if (!o->selected) continue;
            if (barcode)
                canvas_barcodes::draw_marks(barcode_controller.get(), dc, o, zoom, with_marks ? clip : CRect());
            else if (with_marks) o->draw_marks(CDrawContext::view(dc, zoom, clip, view_services()));
            else o->draw_marks_at(CDrawContext::at(dc, zoom, &view_services()));
            continue;
        }
        if ((pass == 1 && !o->selected) || (pass == 2 && o->selected)) continue;
        CDrawContext ctx = with_marks ? CDrawContext::view(dc, zoom, clip, view_services())
                                      : CDrawContext::at(dc, zoom, &view_services());
        if (pass == 3) ctx = ctx.without_marks();
        if (barcode) {
            // Pass 3 draws a selected barcode without its handles.
            const int keep = o->selected;
            if (pass == 3) o->selected = 0;
            render.render_view(ctx, *o);
            o->selected = keep;
            continue;
        }
        if (with_marks) render.render_view(ctx, *o);
        else o->draw_at(ctx);
    }
}

void CCtrlAllDraw::draw_label_background(CDC* dc, CCanvasView* view, int x, int y, int cx, int cy) {
    label_origin = CPoint(x, y);
    label_size = CSize(cx, cy);
    if (!dc) return;
    std::int8_t shape = 0;
    if (CZelmarkDoc* doc = doc_of(view)) doc->paper_format.label_setting.get_flag(&shape);
    // The layer's pixel 0,0 is the client's corner, so that corner is subtracted: a label at x =
    // 60 in a client starting at 10 begins at 50 in the layer.
    const CRect label(x - client_rect.left, y - client_rect.top, x - client_rect.left + cx, y - client_rect.top + cy);
    if (shape == 1) {
        dc->FillSolidRect(label, 0xFFFFFF);
        return;
    }
    // Any shape other than 1 gets rounded corners, and so does a view without a document, since
    // shape then keeps its 0.
    platform::CBrush white(0xFFFFFF);
    platform::CBrush* old = dc->SelectObject(&white);
    dc->RoundRect(label.left, label.top, label.right, label.bottom, 17, 17);
    // The old brush has to be back in the context before the local one is destroyed.
    dc->SelectObject(old);
}

void CCtrlAllDraw::draw_print_background(CDC* dc, CCanvasView* view, int, int, int, int) {
    if (!dc) return;
    std::int8_t shape = 0;
    if (CZelmarkDoc* doc = doc_of(view)) doc->paper_format.label_setting.get_flag(&shape);
    platform::CBrush white(0xFFFFFF);
    platform::CBrush* old = dc->SelectObject(&white);
    dc->SelectObject(old);
}

void CCtrlAllDraw::draw_rotation_center(CDC* dc, int relative, CRect rect) {
    if (!dc) return;
    CPoint p = rotation_center;
    // With 1 the target is a layer whose corner is rect's corner; with 0 the point is used in view
    // coordinates, as when on_draw paints straight to the screen.
    if (relative == 1) p -= rect.TopLeft();
    platform::CBrush green(0x14FF00), black(0x000000);
    platform::CPen pen(platform::PS_SOLID, 1, 0x000000);
    platform::CBrush* old_brush = dc->SelectObject(&green);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    const int old_rop = dc->SetROP2(platform::R2_COPYPEN);
    // A green disc 11 pixels wide with a black dot of 5 in it. The dot must come second, and all
    // selected tools are put back before the locals go.
    dc->Ellipse(centre_square(p, 5));
    dc->SelectObject(&black);
    dc->Ellipse(centre_square(p, 2));
    dc->SetROP2(old_rop);
    dc->SelectObject(old_pen);
    dc->SelectObject(old_brush);
}

void CCtrlAllDraw::update_rotation_center(CCanvasView* view) {
    CGlobal::guard(0x1A8, [&] {
        CDrawBase* single = nullptr;
        if (get_single_selected(&single) == 1 && single) {
            if (view) view->single_selection = 1;
            // With the flag clear, a single object turns about its middle; otherwise its stored
            // centre is used, scaled by the zoom.
            if (!single->rotation_handle_flag) {
                single->scale_point(&rotation_center, single->middle_point().x, single->middle_point().y, zoom);
                return;
            }
            if (single->get_type() == CDrawBase::kBarcode) {
                const auto* b = dynamic_cast<const CBarcodeBase*>(single);
                if (!b) platform::throw_code(0xE40000E4);
                // For these barcode types the stored centre is taken as it stands, without the
                // zoom.
                if (canvas_barcodes::keeps_rotation_centre(b->type_index)) {
                    rotation_center = single->rotation_center;
                    return;
                }
            }
            single->scale_point(&rotation_center, single->rotation_center.x, single->rotation_center.y, zoom);
            return;
        }
        if (view) view->single_selection = 0;
        // With nothing selected the last centre is kept.
        if (!has_selection()) return;
        CRect b;
        get_selection_bounds(&b, 0);
        // The margin of 8 is the same on all sides and so cancels out: objects from 20 to 60 give
        // bounds of 12 to 68 and a centre of 40.
        rotation_center = CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    });
}

// ---- Selection queries ---------------------------------------------------------------------------

int CCtrlAllDraw::has_selection() {
    int any = 0;
    each("lbertp", [&](CCtrlDrawBase& c) { any |= c.has_selection(); });
    return any ? 1 : 0;
}

int CCtrlAllDraw::selection_count() {
    int n = 0;
    each("brletp", [&](CCtrlDrawBase& c) { n += static_cast<int>(c.selection.size()); });
    return n;
}

int CCtrlAllDraw::get_single_selected(CDrawBase** out) {
    // Succeeds for exactly one selected object. Otherwise *out isn't written, so callers start it
    // at null.
    if (selection_count() != 1) return 0;
    if (out) {
        each("lretbp", [&](CCtrlDrawBase& c) {
            if (!c.selection.empty()) *out = c.selection.front();
        });
    }
    return 1;
}

int CCtrlAllDraw::get_selection_kinds(int* out) {
    int bits = 0;
    // The result runs opposite to has_selection: 1 means nothing is selected, 0 means *out holds
    // kind bits.
    const bool none = !has_selection();
    CGlobal::guard(0x1A7, [&] {
        each("lretbp", [&](CCtrlDrawBase& c) {
            if (c.selection.empty()) return;
            // A negative kind code stands for the barcode controller. Its selection also adds a
            // linear or two-dimensional bit for each barcode, so a mixed group carries both.
            bits |= kind_bit_for_code(c.kind_code < 0 ? CDrawBase::kBarcode : c.kind_code);
            if (&c != barcode_controller.get()) return;
            for (CDrawBase* o : c.selection) {
                const auto* b = dynamic_cast<const CBarcodeBase*>(o);
                if (!b) platform::throw_code(0xE40000E3);
                // A bit each: several barcodes of a group must not add up into other kinds' bits.
                bits |= canvas_barcodes::is_two_dimensional(b->type_index) ? kTwoDimensionalBit : kLinearBit;
            }
        });
    });
    if (out) *out = bits;
    return none ? 1 : 0;
}

void CCtrlAllDraw::get_selection_bounds(CRect* out, int barcode_mode) {
    CRect all;
    bool first = true;
    each("lertbp", [&](CCtrlDrawBase& c) {
        CRect r;
        const int got = &c == barcode_controller.get()
                            ? canvas_barcodes::selection_rect(barcode_controller.get(), &r, zoom, barcode_mode)
                            : c.get_selection_rect(&r, zoom);
        if (!got) return;
        if (first) all = r, first = false;
        else all.UnionRect(all, r);
    });
    // The margin is added even when no controller gave a rectangle, so the result means something
    // only with a selection; callers here check has_selection first.
    all.InflateRect(8, 8);
    if (out) *out = all;
}

int CCtrlAllDraw::selection_fits_client() {
    // Areas are compared, in 64 bits: 50000 by 50000 is 2,500,000,000, more than a 32-bit int
    // holds.
    const long long a = static_cast<long long>(selection_bounds.Width()) * selection_bounds.Height();
    const long long b = static_cast<long long>(client_rect.Width()) * client_rect.Height();
    return a <= b ? 1 : 0;
}

int CCtrlAllDraw::hit_test_objects(int x, int y, CDrawBase** out) {
    int bits = 0;
    // No early exit: the bits of all kinds under the point are gathered, and *out ends as the last
    // hit. A picture therefore wins over a barcode at the same place. Without a hit *out is left
    // alone.
    for (char k : std::string("blertp")) {
        CCtrlDrawBase* c = by_letter(k);
        if (!c) continue;
        CDrawBase* o = nullptr;
        if (c->find_object_at(CPoint(x, y), &o) == 1 && o) {
            bits |= kind_bit_of(o);
            if (out) *out = o;
        }
    }
    return bits;
}

// The first kind with a handle at the point wins, barcodes being asked last. Besides returning the
// handle, this switches tool_name to that kind, so it isn't a pure query; -1 leaves the name
// unchanged. Handle 4 shows the rotate cursor.
int CCtrlAllDraw::hit_test_handles(int x, int y) {
    static const struct {
        char letter;
        const char* name;
    } order[] = {{'l', "line"}, {'e', "ellipse"}, {'r', "rect"}, {'t', "text"}, {'p', "image"}};
    for (const auto& k : order) {
        const int hit = by_letter(k.letter)->hit_test_selection_handles(x, y, 0, 0);
        if (hit == -1) continue;
        tool_name = k.name;
        if (hit == 4) host_->set_cursor(286);
        return hit;
    }
    if (CCtrlDrawBase* b = barcode_controller.get()) {
        const int hit = canvas_barcodes::test_handles(b, x, y);
        if (hit != -1) {
            tool_name = "barcode";
            if (hit == 4) host_->set_cursor(286);
            return hit;
        }
    }
    return -1;
}

// Asks the controllers in the same order as hit_test_handles but leaves tool_name alone, so it can
// be used without changing the tool.
int CCtrlAllDraw::set_handle_cursor(int x, int y) {
    for (char k : std::string("lertp")) {
        const int hit = by_letter(k)->hit_test_selection_handles(x, y, 0, 0);
        if (hit == 4) host_->set_cursor(286);
        if (hit != -1) return hit;
    }
    if (CCtrlDrawBase* b = barcode_controller.get()) {
        const int hit = canvas_barcodes::test_handles(b, x, y);
        if (hit == 4) host_->set_cursor(286);
        if (hit != -1) return hit;
    }
    // Off every handle: the arrow again.
    view_services().set_cursor(HandleCursor::none);
    return -1;
}

int CCtrlAllDraw::deselect_all(CDC* dc, CCanvasView* view) {
    resolve_client_rect(view);
    line_controller.clear_selection();
    ellipse_controller.clear_selection();
    rectangle_controller.clear_selection();
    // An open text edit is ended before the text selection is cleared in the next step, while its
    // object is still selected.
    if (text_controller.edit_window) text_controller.end_edit(dc);
    each("btp", [](CCtrlDrawBase& c) { c.clear_selection(); });
    forget_reference();
    // A rebuild with pass 3 holds no marks, so copying the base to the screen wipes the old
    // handles.
    if (base_dirty || !base_layer.dc) rebuild_base(view, dc, 3, 1);
    copy_to_screen(dc, base_layer);
    return 1;
}

} // namespace zelmark
