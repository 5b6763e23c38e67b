// The mouse and keyboard state machine of the canvas controller.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/CPen.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/canvas/CanvasBarcodes.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;
using platform::CRect;

namespace {

// Turns mouse and key events into selecting, moving, rotating, resizing and creating objects, with
// canvas_mode as the state. A press picks the mode and sets a pending flag; the first move beyond
// this many pixels turns pending into started, opens an undo step and builds the off-screen
// layers. Later moves compose a frame from base_layer and copy it to the screen. The release
// applies the change to the objects, stores their new state in the same step and returns to the
// view's edit mode. Offsets are measured from press_point, so a frame never depends on the one
// before.
constexpr int kThreshold = 2;

// Barcode handles fill a contiguous range of modes, one mode per handle, and the mode itself is
// what set_active_handle receives. Both ends belong to the range.
bool is_barcode_handle(int mode) {
    return mode >= CCtrlAllDraw::kBarcodeHandleFirst && mode <= CCtrlAllDraw::kBarcodeHandleLast;
}

// The rubber band from p to q: dotted blue, inverting what it covers, no fill.
void draw_band(CDC* dc, CPoint p, CPoint q) {
    if (!dc) return;
    platform::CPen pen(platform::PS_DOT, 0, 0xFF0000);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    platform::CGdiObject* old_brush = dc->SelectStockObject(platform::NULL_BRUSH);
    // With this raster operation, drawing the same rectangle a second time restores the pixels
    // beneath. Callers erase a band by drawing it again with exactly the same corners.
    const int old_rop = dc->SetROP2(platform::R2_NOTXORPEN);
    dc->Rectangle(p.x, p.y, q.x, q.y);
    dc->SetROP2(old_rop);
    dc->SelectObject(old_brush);
    // The old pen goes back before the local pen is destroyed at the end of the function, as GDI
    // requires of a pen still selected into a dc.
    dc->SelectObject(old_pen);
}

} // namespace

// A null view counts as edit mode 0. release_mode assigns the result straight to canvas_mode, so
// the edit mode numbers must stay in line with the canvas modes for selecting and rotating.
int CCtrlAllDraw::view_edit_mode(CCanvasView* view) const { return view ? view->edit_mode : 0; }

// One axis is enough, and the distance must exceed the threshold. After a press at (100, 100), a
// pointer at (102, 98) is still a click, while (103, 100) starts a drag.
bool CCtrlAllDraw::threshold_passed(int x, int y) const {
    return std::abs(x - press_point.x) > kThreshold || std::abs(y - press_point.y) > kThreshold;
}

// Gives the signed angle in radians between the directions from the centre c to q and to p;
// callers pass the pointer as p and the starting point as q. The size comes from the dot product,
// and the sign is worked out separately because acos cannot tell the two directions apart.
double CCtrlAllDraw::drag_angle(int cx, int cy, int px, int py, int qx, int qy) {
    const int ax = px - cx, ay = py - cy, bx = qx - cx, by = qy - cy;
    const float la = std::sqrt(static_cast<float>(ax * ax + ay * ay));
    const float lb = std::sqrt(static_cast<float>(bx * bx + by * by));
    // A point on the centre itself gives no direction: no turn.
    if (la == 0.0f || lb == 0.0f) return 0.0;
    double cosine = (static_cast<double>(ax) * bx + static_cast<double>(ay) * by) / (static_cast<double>(la) * lb);
    // Rounding can push the quotient slightly beyond 1 when both directions coincide, and acos
    // would then return NaN.
    cosine = std::clamp(cosine, -1.0, 1.0);
    double angle = std::acos(cosine);
    if (qx < cx) angle = -angle;
    if (qx != cx) {
        // k is the slope of the line through the centre and q; the sign depends on which side of
        // that line p lies. With the centre at (0, 0), q at (10, 0) and p at (0, 10), k is 0 and
        // ay - ax * k is 10, so the angle stays at plus a quarter turn. With p at (0, -10) it
        // becomes minus a quarter turn.
        const double k = static_cast<double>(by) / bx;
        if (ay - ax * k < 0) angle = -angle;
    } else if (px > cx) {
        angle = -angle;
    }
    return std::isfinite(angle) ? angle : 0.0;
}

// Resets the state of the last gesture, then settles the mode in two stages: handles first,
// objects second. The switch at the end prepares the chosen mode, but no object is moved, rotated
// or resized before on_mouse_move sees the threshold passed.
void CCtrlAllDraw::on_lbutton_down(CDC* dc, CCanvasView* view, int x, int y) {
    resolve_client_rect(view);
    button_down = 1;
    press_recorded = 1;
    // Capture keeps move and release events coming when the pointer leaves the window, which
    // scrolling during a drag depends on.
    host_->capture_mouse(view, true);
    if (view) view->edit_mode = view->requested_edit_mode;
    paste_offset_x = paste_offset_y = 0;
    // last_point starts on the press, so a click without movement yields a band of zero size on
    // release.
    press_point = last_point = CPoint(x, y);
    move_pending = resize_pending = rotate_pending = 0;
    move_started_ = rotate_started = resize_started = 0;

    // Handles are tested before objects since they lie over or next to them. A hit replaces
    // canvas_mode with the handle's mode, which makes the object test below skip itself.
    if (canvas_mode == kSelect || canvas_mode == kRotate) {
        const int hit = hit_test_handles(x, y);
        if (hit != -1) {
            canvas_mode = hit;
            refresh_canvas(view, dc);
        }
    }
    if (canvas_mode == kSelect || canvas_mode == kRotate) {
        CDrawBase* hit_object = nullptr;
        const int bits = hit_test_objects(x, y, &hit_object);
        // Without Ctrl, a press on empty canvas drops the selection and starts a band, while a
        // press on an object starts a move. With Ctrl, the selection is kept in both cases: the
        // band adds to it, and a pressed object is either copied by dragging or deselected on
        // release.
        if (!ctrl_held) {
            if (!bits) {
                deselect_all(dc, view);
                base_dirty = 0;
                ++rubber_band_count;
            } else {
                // Within a multiple selection, the pressed object becomes the new reference
                // object; the old one has to be forgotten first.
                if (selection_count() > 1 && hit_object) {
                    forget_reference();
                    set_reference(hit_object);
                    hit_object->handle_color_flag = 0;
                }
                refresh_canvas(view, dc);
                canvas_mode = kMoving;
            }
        } else if (!bits) {
            ++rubber_band_count;
        } else {
            canvas_mode = kMoving;
        }
    }

    switch (canvas_mode) {
    case kMoving:
        move_pending = 1;
        base_dirty = 1;
        break;
    case kRotating:
        base_dirty = 1;
        rotate_pending = 1;
        break;
    case kBarcodeTool:
        if (has_selection()) deselect_all(dc, view);
        // Remembered so that the release can tell a newly created object from one that was already
        // current.
        object_before_create = barcode_controller ? barcode_controller->current_object : nullptr;
        if (barcode_controller) barcode_controller->on_create_button_down(dc, view, CPoint(x, y));
        base_dirty = 1;
        break;
    case kShapeTool:
        if (has_selection()) deselect_all(dc, view);
        current_controller = table.find_by_name(tool_name);
        object_before_create = current_controller ? current_controller->current_object : nullptr;
        if (current_controller) current_controller->on_create_button_down(dc, view, CPoint(x, y));
        base_dirty = 1;
        break;
    case kShapeHandle:
        base_dirty = 1;
        resize_pending = 1;
        // tool_name selects the controller here as well, so it must name the kind that owns the
        // grabbed handle.
        current_controller = table.find_by_name(tool_name);
        if (current_controller) current_controller->grab_handle(CPoint(x, y), zoom);
        break;
    default:
        if (is_barcode_handle(canvas_mode)) {
            base_dirty = 1;
            resize_pending = 1;
            if (barcode_controller) {
                canvas_barcodes::set_active_handle(barcode_controller.get(), canvas_mode);
                barcode_controller->grab_handle(CPoint(x, y), zoom);
            }
        }
        break;
    }
}

// Runs once per drag, when the threshold is passed. It fixes selection_bounds, paints the still
// background into base_layer and the moving objects into selection_layer, and opens the undo step
// that release_mode completes.
void CCtrlAllDraw::start_move(CDC* dc, CCanvasView* view) {
    get_selection_bounds(&selection_bounds, 0);
    prepare_memory_dc(base_layer, dc, client_rect, kCanvasGrey);
    CDC* base = base_layer.dc.get();
    if (base) draw_label_background(base, view, label_origin.x, label_origin.y, label_size.cx, label_size.cy);
    if (!ctrl_held) {
        host_->set_cursor(300);
        // copy_drag fixes the choice between moving and copying at the start. on_mouse_move may
        // clear ctrl_held later, and release_mode goes by copy_drag once the move has started.
        copy_drag = 0;
        CCommand* step = start_step();
        // The 0 marks the state before the change; release_mode stores the state after it with 1
        // in the same step.
        each("lretbp", [&](CCtrlDrawBase& c) { c.copy_selection_to_step(step, 0); });
        if (base) draw_objects(base, view, 2, 1, client_rect);
    } else {
        host_->set_cursor(301);
        copy_drag = 1;
        if (base) draw_objects(base, view, 3, 1, client_rect);
        start_step();
        each("lretbp", [&](CCtrlDrawBase& c) { c.snapshot_selection(); });
    }
    prepare_memory_dc(composition_layer, dc, client_rect, layer_fill);
    if (selection_fits_client()) {
        prepare_memory_dc(selection_layer, dc, selection_bounds, layer_fill);
        if (selection_layer.dc) {
            draw_objects(selection_layer.dc.get(), view, 1, 1, selection_bounds);
            // Painted into the layer so that the rotation centre travels with the objects when the
            // layer is blitted.
            if (view_edit_mode(view) == 1) draw_rotation_center(selection_layer.dc.get(), 1, selection_bounds);
        }
    } else {
        // A selection larger than the client area gets no layer, and an old one must not remain,
        // since on_mouse_move chooses its drawing path by it.
        selection_layer.reset();
    }
}

void CCtrlAllDraw::on_mouse_move(CDC* dc, CCanvasView* view, int x, int y) {
    CGlobal::guard(0x40E, [&] {
        resolve_client_rect(view);
        if (view) view->edit_mode = view->requested_edit_mode;
        const CPoint point(x, y);

        if (canvas_mode == kSelect || canvas_mode == kRotate) {
            if (rubber_band_count == 1 && button_down) {
                // The first call erases the previous band by inverting it again, the second draws
                // the new one. last_point must then follow, or the next erase would miss.
                draw_band(dc, press_point, last_point);
                draw_band(dc, press_point, point);
                last_point = point;
            } else if (!button_down) {
                set_handle_cursor(x, y);
            }
            return;
        }

        if (canvas_mode == kMoving) {
            // Ctrl can be let go during a drag without an event arriving here, so the key is asked
            // directly. The flag is only ever cleared at this point, never set.
            if (!host_->ctrl_key_down(ctrl_held)) ctrl_held = 0;
            if (!button_down) return;
            if (!client_rect.PtInRect(point) || x == client_rect.right || y == client_rect.bottom) {
                dragged_outside = 1;
                // Scrolling is requested once per move event, and each axis is checked on its own,
                // so a pointer beyond a corner scrolls both ways. Lying exactly on the right or
                // bottom edge counts as outside but does not scroll.
                if (x < client_rect.left) host_->post_scroll(view, 0x114, 0);
                if (y < client_rect.top) host_->post_scroll(view, 0x115, 0);
                if (x > client_rect.right) host_->post_scroll(view, 0x114, 1);
                if (y > client_rect.bottom) host_->post_scroll(view, 0x115, 1);
            }
            if (move_pending && threshold_passed(x, y)) {
                move_pending = 0;
                move_started_ = 1;
                start_move(dc, view);
            }
            if (!move_started_ || !composition_layer.dc || !base_layer.dc) return;
            CDC* comp = composition_layer.dc.get();
            comp->BitBlt(0, 0, client_rect.Width(), client_rect.Height(), base_layer.dc.get(), 0, 0, platform::SRCCOPY);
            // The offset is the full distance from the press, not from the last event. With bounds
            // starting at 40, a client area at 0, a press at 100 and the pointer at 130, dx is 30
            // and the layer lands at 70.
            const int dx = x - press_point.x, dy = y - press_point.y;
            if (selection_layer.dc && selection_fits_client()) {
                // White is the transparent colour, so the background shows through wherever the
                // layer has it.
                transparent_blit(comp, selection_bounds.left - client_rect.left + dx,
                                 selection_bounds.top - client_rect.top + dy, selection_bounds.Width(),
                                 selection_bounds.Height(), selection_layer.dc.get(), 0, 0, selection_bounds.Width(),
                                 selection_bounds.Height(), 0xFFFFFF);
            } else {
                each("lertbp", [&](CCtrlDrawBase& c) { c.move_selection(comp, dx, dy, zoom, 0, 1, client_rect); });
                if (view_edit_mode(view) == 1) {
                    const CPoint keep = rotation_center;
                    // draw_rotation_center reads the member, so the centre is shifted for this one
                    // call and put back. Left shifted, it would drift by the whole offset on each
                    // move.
                    rotation_center += CPoint(dx, dy);
                    draw_rotation_center(comp, 1, client_rect);
                    rotation_center = keep;
                }
            }
            copy_to_screen(dc, composition_layer);
            return;
        }

        if (canvas_mode == kRotating) {
            if (!button_down) return;
            if (rotate_pending && threshold_passed(x, y)) {
                rotate_pending = 0;
                rotate_started = 1;
                base_dirty = 1;
                get_selection_bounds(&selection_bounds, 0);
                CCommand* step = start_step();
                // The state before the rotation must be stored before release_mode applies the
                // angle, or undoing would have nothing to return to.
                each("lretbp", [&](CCtrlDrawBase& c) { c.copy_selection_to_step(step, 0); });
                rebuild_base(view, dc, 2, 1);
                prepare_memory_dc(composition_layer, dc, client_rect, layer_fill);
                host_->set_cursor(300);
            }
            if (!rotate_started || !composition_layer.dc || !base_layer.dc) return;
            const double angle = drag_angle(rotation_center.x, rotation_center.y, x, y, press_point.x, press_point.y);
            CDC* comp = composition_layer.dc.get();
            comp->BitBlt(0, 0, client_rect.Width(), client_rect.Height(), base_layer.dc.get(), 0, 0, platform::SRCCOPY);
            // The flags 0, 1 draw a preview into the composition; release_mode passes 1, 0 to
            // apply the rotation to the objects. The moves use the same pair.
            each("lertpb",
                 [&](CCtrlDrawBase& c) { c.rotate_selection(comp, angle, rotation_center, zoom, 0, 1, client_rect); });
            draw_rotation_center(comp, 1, client_rect);
            copy_to_screen(dc, composition_layer);
            return;
        }

        if (canvas_mode == kShapeTool) {
            if (button_down && current_controller) current_controller->on_create_mouse_move(dc, view, point);
            return;
        }

        const bool barcode_handle = is_barcode_handle(canvas_mode);
        // Barcode handles and shape handles share this path and differ in the controller they
        // resize through. The barcode controller also needs to be told which handle is active, as
        // the mode encodes it.
        if (canvas_mode == kShapeHandle || barcode_handle) {
            CCtrlDrawBase* c = barcode_handle ? barcode_controller.get() : current_controller;
            if (barcode_handle && c) canvas_barcodes::set_active_handle(c, canvas_mode);
            if (!button_down || !c) return;
            if (resize_pending && threshold_passed(x, y)) {
                resize_pending = 0;
                resize_started = 1;
                rebuild_base(view, dc, 0, 1);
                prepare_memory_dc(composition_layer, dc, client_rect, layer_fill);
                // With several objects selected, the centre stays put during the resize and can go
                // into the base once. With a single object it follows the new size, so it is
                // recomputed and drawn into each frame below.
                if (!barcode_handle && view_edit_mode(view) == 1 && selection_count() != 1 && base_layer.dc)
                    draw_rotation_center(base_layer.dc.get(), 1, client_rect);
                c->record_grabbed_object(start_step(), 0);
            }
            if (!resize_started || !composition_layer.dc || !base_layer.dc) return;
            CDC* comp = composition_layer.dc.get();
            comp->BitBlt(0, 0, client_rect.Width(), client_rect.Height(), base_layer.dc.get(), 0, 0, platform::SRCCOPY);
            c->resize_selection(comp, point, zoom, 1, client_rect, CPoint(0, 0));
            if (!barcode_handle && view_edit_mode(view) == 1 && selection_count() == 1) {
                update_rotation_center(view);
                draw_rotation_center(comp, 1, client_rect);
            }
            copy_to_screen(dc, composition_layer);
        }
    });
}

// Ends the gesture in a fixed order: finish the band, let release_mode apply the change, then
// clear the flags. Clearing them earlier would make release_mode take each drag for a click.
void CCtrlAllDraw::on_lbutton_up(CDC* dc, CCanvasView* view, int x, int y) {
    resolve_client_rect(view);
    button_down = 0;
    dragged_outside = 0;
    host_->capture_mouse(view, false);
    // A release without a press recorded here, for instance one that began in another window, must
    // not select anything.
    const bool pressed = press_recorded != 0;
    press_recorded = 0;

    if (canvas_mode == kSelect || canvas_mode == kRotate) {
        if (rubber_band_count == 1) draw_band(dc, press_point, last_point);
        rubber_band_count = 0;
        if (pressed) {
            // Uses last_point rather than x and y, so the selected area is the band that was last
            // on screen.
            const CRect band(press_point.x, press_point.y, last_point.x, last_point.y);
            each("lertbp", [&](CCtrlDrawBase& c) { c.select_in_rect(view, band); });
            refresh_canvas(view, dc);
            canvas_barcodes::set_mark_mode(barcode_controller.get(), view_edit_mode(view));
        }
    }
    release_mode(dc, view, x, y);
    // A handle pressed and let go before the drag started shows its object again, still selected.
    end_handle_drags();
    move_pending = resize_pending = rotate_pending = 0;
    move_started_ = rotate_started = resize_started = 0;
}

void CCtrlAllDraw::end_handle_drags() {
    each("lertbp", [](CCtrlDrawBase& c) { c.end_handle_drag(); });
}

// Applies the gesture according to canvas_mode. The started flags separate a real drag from a
// click, and current_step is the step opened when the drag began.
void CCtrlAllDraw::release_mode(CDC* dc, CCanvasView* view, int x, int y) {
    const int back = view_edit_mode(view);
    const CPoint point(x, y);
    const int dx = x - press_point.x, dy = y - press_point.y;
    switch (canvas_mode) {
    case kMoving:
        if (move_started_ && !copy_drag) {
            // The objects are moved for good first and recorded afterwards, because the step needs
            // their final state.
            each("btplre", [&](CCtrlDrawBase& c) { c.move_selection(dc, dx, dy, zoom, 1, 0, CRect()); });
            host_->invalidate(view);
            each("lertpb", [&](CCtrlDrawBase& c) { c.copy_selection_to_step(current_step, 1); });
        } else if (move_started_) {
            // A copying drag leaves the originals in place and creates duplicates at the offset,
            // recorded in the step that start_move opened.
            each("lertpb", [&](CCtrlDrawBase& c) { c.duplicate_selection(current_step, dx, dy, zoom, view, dc); });
            forget_reference();
            base_dirty = 1;
            refresh_canvas(view, dc);
            if (back == 1 && base_layer.dc) draw_rotation_center(base_layer.dc.get(), 1, client_rect);
        } else if (ctrl_held) {
            CDrawBase* hit_object = nullptr;
            const int bits = hit_test_objects(x, y, &hit_object);
            static const struct {
                int bit;
                char letter;
            } order[] = {{kBarcodeBit, 'b'},   {kLineBit, 'l'}, {kEllipseBit, 'e'},
                         {kRectangleBit, 'r'}, {kTextBit, 't'}, {kPictureBit, 'p'}};
            // Where objects of several kinds overlap, the first kind in this table wins. If a
            // barcode and a picture are both hit, the barcode is deselected even when hit_object
            // is the picture.
            for (const auto& k : order) {
                if (!(bits & k.bit)) continue;
                CCtrlDrawBase* c = by_letter(k.letter);
                CDrawBase* target = hit_object;
                // The object returned is the later kind's; the first kind's own hit is looked up.
                if (c && (!target || kind_bit_of(target) != k.bit)) c->find_object_at(point, &target);
                if (c && target) c->set_object_selected(target, 0);
                break;
            }
            forget_reference();
            base_dirty = 1;
            refresh_canvas(view, dc);
            if (back == 1 && base_layer.dc) draw_rotation_center(base_layer.dc.get(), 1, client_rect);
        }
        canvas_mode = back;
        // The layers belong to this one drag. Together with the dirty flag, dropping them forces
        // the next drawing to build a fresh base with the moved objects.
        composition_layer.reset();
        selection_layer.reset();
        base_layer.reset();
        base_dirty = 1;
        break;
    case kRotating:
        if (rotate_started) {
            // last_point still equals press_point in this mode, since only the rubber band changes
            // it, so the angle matches the one used for the preview.
            const double angle = drag_angle(rotation_center.x, rotation_center.y, x, y, last_point.x, last_point.y);
            each("lertpb",
                 [&](CCtrlDrawBase& c) { c.rotate_selection(dc, angle, rotation_center, zoom, 1, 0, CRect()); });
            host_->invalidate(view);
            each("lertpb", [&](CCtrlDrawBase& c) { c.copy_selection_to_step(current_step, 1); });
        }
        canvas_mode = back;
        break;
    case kBarcodeTool:
        if (barcode_controller) {
            barcode_controller->on_create_button_up(dc, view, point);
            // A click that created nothing leaves current_object as it was before the press, and
            // no step is opened for it. The mode is kept, so the next press can create another
            // barcode.
            if (barcode_controller->current_object && barcode_controller->current_object != object_before_create)
                barcode_controller->record_created_object(start_step());
        }
        object_before_create = nullptr;
        break;
    case kShapeTool:
        if (current_controller) {
            current_controller->on_create_button_up(dc, view, point);
            // A click that made nothing (a line, rectangle or ellipse needs a drag) records nothing.
            if (current_controller->current_object && current_controller->current_object != object_before_create)
                current_controller->record_created_object(start_step());
        }
        object_before_create = nullptr;
        // Text and image are one-shot tools that fall back to the edit mode. Other shapes keep the
        // tool active for the next object.
        if (tool_name == "text" || tool_name == "image") canvas_mode = back;
        break;
    case kShapeHandle:
        if (resize_started && current_controller) {
            // The fourth argument is 0 here and 1 in the previews, so the size is applied to the
            // object instead of being drawn into a frame.
            current_controller->resize_selection(dc, point, zoom, 0, CRect(), CPoint(0, 0));
            current_controller->record_grabbed_object(current_step, 1);
            host_->invalidate(view);
        }
        canvas_mode = back;
        break;
    default:
        if (is_barcode_handle(canvas_mode)) {
            if (resize_started && barcode_controller) {
                canvas_barcodes::set_active_handle(barcode_controller.get(), canvas_mode);
                barcode_controller->resize_selection(dc, point, zoom, 0, CRect(), CPoint(0, 0));
                CRect b;
                get_selection_bounds(&b, 0);
                // Resizing shifts the middle of the selection, so the centre is taken anew from
                // its bounds in whole pixels: a left of 20 and a right of 101 give 60.
                rotation_center = CPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2);
                barcode_controller->record_grabbed_object(current_step, 1);
                host_->invalidate(view);
            }
            canvas_mode = back;
        }
        break;
    }
}

// The object hit becomes the target of the property sheet, but the pages follow the kinds in the
// whole selection. A double click on empty canvas opens nothing.
void CCtrlAllDraw::on_lbutton_dblclk(CDC*, CCanvasView* view, int x, int y) {
    resolve_client_rect(view);
    CDrawBase* hit_object = nullptr;
    const int bits = hit_test_objects(x, y, &hit_object);
    if (!bits || !hit_object) return;
    set_property_target(kind_bit_of(hit_object), hit_object);
    int kinds = 0;
    get_selection_kinds(&kinds);
    scan.property_pages = kinds;
    show_property_sheet(view, 1);
}

void CCtrlAllDraw::on_rbutton_down(CDC*, CCanvasView*, int, int) {}

// An arrow key moves the selection by one unit, applied at once with the flags a finished drag
// uses. Other keys return before anything changes, so they also leave the current mode alone.
void CCtrlAllDraw::on_key_down(CDC* dc, CCanvasView* view, int key) {
    doc_of(view);
    int dx = 0, dy = 0;
    switch (key) {
    case 0x25: dx = -1; break;
    case 0x27: dx = 1; break;
    case 0x26: dy = -1; break;
    case 0x28: dy = 1; break;
    default: return;
    }
    each("btplre", [&](CCtrlDrawBase& c) { c.move_selection(dc, dx, dy, zoom, 1, 0, CRect()); });
    host_->invalidate(view);
    // Moving by key ends an active tool or handle mode and goes back to the view's edit mode.
    canvas_mode = view_edit_mode(view);
}

// Redraws only when leaving rotate mode, as the rotation centre has to disappear. The next mouse
// press or move copies requested_edit_mode over edit_mode, so the two must agree for the change to
// last.
void CCtrlAllDraw::enter_select_mode(CDC* dc, CCanvasView* view) {
    canvas_mode = kSelect;
    if (view && view->edit_mode == 1) {
        view->edit_mode = 0;
        refresh_canvas(view, dc);
    }
}

// Leaves rotate mode without a redraw, so a caller that wants the rotation centre gone at once has
// to refresh the canvas itself.
void CCtrlAllDraw::enter_data_edit_mode(CDC*, CCanvasView* view) {
    canvas_mode = kDataEdit;
    if (view && view->edit_mode == 1) view->edit_mode = 0;
}

// Does its drawing just once, on the change from edit mode 0; a repeated call only sets
// canvas_mode again.
void CCtrlAllDraw::enter_rotate_mode(CDC* dc, CCanvasView* view) {
    canvas_mode = kRotate;
    if (view && view->edit_mode == 0) {
        view->edit_mode = 1;
        refresh_canvas(view, dc);
        // Drawn after the refresh, which would otherwise paint over the centre.
        draw_rotation_center(dc, 0, client_rect);
    }
}

} // namespace zelmark
