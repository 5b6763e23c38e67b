#pragma once
// The loops the object controllers share over their selection: moving, turning, aligning,
// grabbing and resizing frames, hit tests, selection by click and band, and copies into the
// document. Each takes the object class, the frame's accessors and the controller's codes.
//
// A frame policy has `count` points, `read(object, zoom, points)` (the points at the zoom) and
// `write(object, points)`.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/gdi/CRgn.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/editing/CCtrlDrawBase.h"
#include "zelmark/editing/EditingHelpers.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/render/CLabelRender.h"

namespace zelmark::editing {

// `object` as a T when it is of class `cls`; `code` is thrown for a null object or another class.
template <class T> T* checked_as(CDrawBase* object, const platform::CRuntimeClass* cls, std::uint32_t code) {
    if (!object || !object->IsKindOf(cls)) platform::throw_code(code);
    return static_cast<T*>(object);
}

// A frame kept in a `corners` array with `set_corners` (pictures, texts).
template <class T> struct CornersFrame {
    static constexpr int count = 4;
    static void read(const T& o, double z, platform::CPoint (&C)[4]) {
        for (int i = 0; i < 4; ++i) C[i] = o.scaled(o.corners[i], z);
    }
    static void write(T& o, const platform::CPoint (&C)[4]) { o.set_corners(C); }
};

// The grabbed object shown and selected again.
inline void show_grabbed(CCtrlDrawBase& c, CDrawBase& o) {
    o.set_deleted(0);
    o.controller_hidden = 0;
    o.selected = 1;
    c.grab_hidden = 0;
}

// Moves each selected object by (dx, dy) at zoom z; drawn when `draw_flag`, put back unless
// `final_flag`.
template <class T, class Frame>
void move_frames(CCtrlDrawBase& c, std::uint32_t location, std::uint32_t code, platform::CDC* dc, int dx, int dy,
                 double z, int final_flag, int draw_flag, platform::CRect clip) {
    CGlobal::guard(location, [&] {
        for (CDrawBase* o : c.selection) {
            T* t = checked<T>(o, code);
            platform::CPoint kept[Frame::count], moved[Frame::count];
            Frame::read(*t, z, kept);
            for (int i = 0; i < Frame::count; ++i) moved[i] = kept[i] + platform::CPoint(dx, dy);
            Frame::write(*t, moved);
            t->reference_scale = z;
            if (draw_flag) t->draw(CDrawContext::view(dc, z, clip, c.view_services()));
            if (!final_flag) Frame::write(*t, kept);
        }
    });
}

// Turns each selected object about the centre; `turned(object)` follows the new frame (its angle).
template <class T, class Frame, class Turned>
void rotate_frames(CCtrlDrawBase& c, std::uint32_t location, std::uint32_t code, platform::CDC* dc, double angle,
                   platform::CPoint centre, double z, int final_flag, int draw_flag, platform::CRect clip,
                   Turned&& turned) {
    CGlobal::guard(location, [&] {
        for (CDrawBase* o : c.selection) {
            T* t = checked<T>(o, code);
            platform::CPoint kept[Frame::count], moved[Frame::count];
            Frame::read(*t, z, kept);
            for (int i = 0; i < Frame::count; ++i)
                CCtrlDrawBase::rotate_point(&moved[i], centre.x, centre.y, kept[i].x, kept[i].y, angle);
            Frame::write(*t, moved);
            t->reference_scale = z;
            turned(*t);
            if (draw_flag) t->draw(CDrawContext::view(dc, z, clip, c.view_services()));
            if (!final_flag) Frame::write(*t, kept);
        }
    });
}

// Moves each selected object that the reference's alignment moves. `moved` is set to 1 when one
// moved; false when the loop was cut short by an error (after the box).
template <class T, class Frame>
bool align_frames(CCtrlDrawBase& c, std::uint32_t location, std::uint32_t code, CDrawBase* reference, int align_kind,
                  double z, int& moved) {
    return CGlobal::guard(location, [&] {
        for (CDrawBase* o : c.selection) {
            T* t = checked<T>(o, code);
            int dx = 0, dy = 0;
            if (!CCtrlDrawBase::calc_align_offset(t, reference, z, align_kind, &dx, &dy)) continue;
            platform::CPoint C[Frame::count];
            Frame::read(*t, z, C);
            for (platform::CPoint& p : C) p += platform::CPoint(dx, dy);
            Frame::write(*t, C);
            t->reference_scale = z;
            moved = 1;
        }
    });
}

// Grabs the first selected object with a handle under the point: `handle_index` gets the handle's
// position, and the object is hidden (also from the controller when `hide_from_controller`).
template <class T>
void grab_frame_handle(CCtrlDrawBase& c, std::uint32_t location, std::uint32_t code, platform::CPoint point, double z,
                       int& handle_index, bool hide_from_controller) {
    CGlobal::guard(location, [&] {
        for (CDrawBase* o : c.selection) {
            T* t = checked<T>(o, code);
            int position = 0;
            if (t->hit_test_handle(point, z, &position, c.view_services()) == -1) continue;
            c.grabbed_object = t;
            handle_index = position;
            t->set_deleted(1);
            if (hide_from_controller) t->controller_hidden = 1;
            t->selected = 0;
            c.grab_hidden = 1;
            return;
        }
    });
}

// Drags the grabbed object's four-corner frame by its handle to M and shows the object again, then
// `finish(object, P, O)` with the dragged ring P and the ring O as it was (both at zoom z). The ring
// policy also gives the frame's `angle(object)` and whether it `keeps_proportions(object)`.
template <class T, class Ring, class Finish>
void resize_grabbed_frame(CCtrlDrawBase& c, std::uint32_t location, std::uint32_t code, int handle, platform::CPoint M,
                          double z, Finish&& finish) {
    if (!c.grabbed_object) return;
    CGlobal::guard(location, [&] {
        T* t = checked<T>(c.grabbed_object, code);
        const double a = Ring::angle(*t);
        platform::CPoint P[4], O[4];
        Ring::read(*t, z, P);
        std::copy(std::begin(P), std::end(P), O);
        drag_frame_ring(P, O, handle, a, M, Ring::keeps_proportions(*t));
        show_grabbed(c, *t);
        finish(*t, P, O);
    });
}

// The rectangle round the selection (each object's bounds by `bounds`, inflated by its pen width);
// 1 when something is selected.
template <class Bounds>
int selection_bounds(CCtrlDrawBase& c, std::uint32_t location, const platform::CRuntimeClass* cls, std::uint32_t code,
                     platform::CRect* out, double z, Bounds&& bounds) {
    if (!c.has_selection()) return 0;
    CGlobal::guard(location, [&] {
        platform::CRect all;
        for (CDrawBase* o : c.selection) {
            CDrawBase* t = checked_as<CDrawBase>(o, cls, code);
            platform::CRect r;
            bounds(&r, t, z);
            const int pen = t->pen_width_at(z);
            r.InflateRect(pen, pen);
            all.UnionRect(all, r);
            *out = all;
        }
    });
    return 1;
}

// Whether the object's bounds (the controller's) and its region hold the point.
inline bool region_holds(CCtrlDrawBase& c, CDrawBase* o, platform::CPoint p) {
    platform::CRect bounds;
    c.object_bounds_query(&bounds, o, c.zoom);
    if (!bounds.PtInRect(p)) return false;
    std::unique_ptr<platform::CRgn> region = o->create_region(c.zoom);
    return region && region->PtInRegion(p);
}

// The first selected object whose region holds the point: 1 and the object, else 0.
template <class T>
int find_in_region(CCtrlDrawBase& c, std::uint32_t location, std::uint32_t code, platform::CPoint point,
                   CDrawBase** out) {
    return CGlobal::guard_or(location, 0, [&] {
        for (CDrawBase* o : c.selection) {
            T* t = checked<T>(o, code);
            if (!region_holds(c, t, point)) continue;
            *out = t;
            return 1;
        }
        return 0;
    });
}

// Selects the first live, unselected object whose region holds the click point and returns it
// (null when none). `take(object)` gives the object to test (null to pass it by) or throws.
template <class Take>
CDrawBase* select_clicked(CCtrlDrawBase& c, const std::vector<CDrawBase*>& objects, platform::CPoint p, Take&& take) {
    for (CDrawBase* o : objects) {
        CDrawBase* t = take(o);
        if (!t || t->deleted || !region_holds(c, t, p) || t->selected) continue;
        c.set_object_selected(t, 1);
        return t;
    }
    return nullptr;
}

// Selects each live object whose bounds (the controller's) lie strictly inside the band. `take`
// as for select_clicked.
template <class Take>
void select_enclosed(CCtrlDrawBase& c, const std::vector<CDrawBase*>& objects, platform::CRect band, Take&& take) {
    for_each_enclosed(
        objects, band, take, [&](CDrawBase* o, platform::CRect* b) { c.object_bounds_query(b, o, c.zoom); },
        [&](CDrawBase* o) { c.set_object_selected(o, 1); });
}

// What copies of a kind into the document vary by.
struct CopyCodes {
    const platform::CRuntimeClass* cls; // the object class checked
    const char* word;                   // the kind word of new names
    int kind;
    int symbology;
    std::uint32_t paste_location, paste_source, paste_new;
    std::uint32_t duplicate_location, duplicate_source, duplicate_new;
};

// New objects from the clipboard (left unselected and drawn) or the drag snapshot (left
// selected), offset by (dx, dy) at zoom z, numbered, named and recorded as created in `step`.
// `adopt(object, source)` follows the copy of the source; `added(object)` the record.
template <class T, class Frame, class Adopt, class Added>
void copy_frames_into_document(CCtrlDrawBase& c, const CopyCodes& k, CCommand* step, int dx, int dy, double z,
                               CCanvasView* view, platform::CDC* dc, bool duplicate, Adopt&& adopt, Added&& added) {
    CGlobal::guard(duplicate ? k.duplicate_location : k.paste_location, [&] {
        if (duplicate) c.clear_selection();
        CZelmarkDoc* doc = CCtrlDrawBase::get_document(view);
        for (const auto& source : duplicate ? c.drag_snapshot : c.clipboard) {
            checked_as<T>(source.get(), k.cls, duplicate ? k.duplicate_source : k.paste_source);
            T* t = checked_as<T>(doc ? doc->add_object(k.kind, k.symbology) : nullptr, k.cls,
                                 duplicate ? k.duplicate_new : k.paste_new);
            t->copy_from(source.get());
            t->take_device_fonts(doc->font_list);
            adopt(*t, *source);
            platform::CPoint C[Frame::count];
            Frame::read(*t, z, C);
            for (platform::CPoint& p : C) p += platform::CPoint(dx, dy);
            Frame::write(*t, C);
            t->reference_scale = z;
            t->id = c.get_next_id(view);
            t->name = CCtrlDrawBase::make_name(k.word, t->id);
            c.current_object = t;
            c.record_created_object(step);
            added(*t);
            if (duplicate) {
                t->selected = 1;
                c.selection.push_back(t);
            } else {
                t->selected = 0;
                t->draw_at(CDrawContext::at(dc, z, &c.view_services()));
            }
        }
    });
}

// Draws the object of the controller's class through the label renderer into a device of `dpi`
// dots per inch at `scale`, `origin` taken off its position: for print (`print`) only when it is
// printable, with the data of `label`.
template <class T>
void draw_on_device(std::uint32_t location, const platform::CRuntimeClass* cls, std::uint32_t code, platform::CDC* dc,
                    CDrawBase* object, platform::CPoint origin, double scale, int dpi, bool print,
                    const CLabelContext* label = nullptr) {
    if (!CGlobal::guard(location, [&] { checked_as<T>(object, cls, code); })) return;
    CLabelRender(&CSymbologyControllers::drawer)
        .render_object(CDrawContext::device(dc, scale, origin, dpi, label), *object,
                       print ? CLabelRender::Use::print : CLabelRender::Use::picture);
}

// Position page: the object's centre as a label position (1 for a null object or after an error).
inline int centre_to_label(CCtrlDrawBase& c, std::uint32_t location, const platform::CRuntimeClass* cls,
                           std::uint32_t code, CDrawBase* object, platform::CPoint margin) {
    if (!object) return 1;
    return CGlobal::guard_or(location, 1, [&] {
        CDrawBase* t = checked_as<CDrawBase>(object, cls, code);
        const platform::CPoint centre = t->middle_point();
        t->second_reference_point = platform::CPoint(units::trunc((centre.x - margin.x) / c.zoom),
                                                     units::trunc((centre.y - margin.y) / c.zoom));
        return 0;
    });
}

// Position page: the object's centre from a label position.
inline void centre_from_label(CCtrlDrawBase& c, std::uint32_t location, const platform::CRuntimeClass* cls,
                              std::uint32_t code, CDrawBase* object, platform::CPoint margin,
                              platform::CPoint position) {
    CGlobal::guard(location, [&] {
        checked_as<CDrawBase>(object, cls, code)->middle_point() = platform::CPoint(
            units::trunc(margin.x + position.x * c.zoom), units::trunc(margin.y + position.y * c.zoom));
    });
}

} // namespace zelmark::editing
