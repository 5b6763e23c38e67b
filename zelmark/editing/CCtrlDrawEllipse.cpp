/*
 * Turns mouse gestures and commands into changes of the four-corner frame of ellipse objects. In
 * creation a press sets the anchor, moves invert a rubber band, and the release adds an object to
 * the document and gives it the dragged rectangle. Later edits hand the frame to shared loops in
 * the editing namespace, through one adapter in corner order or another in ring order. Corners
 * have a meaning only together with the object's reference_scale, so code that stores points taken
 * at a zoom must store that zoom too.
 */
#include "zelmark/editing/CCtrlDrawEllipse.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/ControllerLoops.h"
#include "zelmark/editing/EditingHelpers.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using editing::checked;
using platform::CDC;
using platform::CPoint;
using platform::CRect;

namespace {

// The frame of a shape at a zoom in ring order (corners 1, 2, 4, 3), and back.
void read_ring(const CEllipse& e, double z, CPoint (&P)[4]) {
    // Ring order puts neighbouring corners next to each other, so P[1] - P[0] and P[3] - P[0] are
    // the two sides that meet in the first corner; corner[3] and corner[2] change places for that.
    P[0] = e.scaled(e.corner[0], z);
    P[1] = e.scaled(e.corner[1], z);
    P[2] = e.scaled(e.corner[3], z);
    P[3] = e.scaled(e.corner[2], z);
}

// Undoes only the reordering of read_ring, not its scaling: the points are stored as given, so a
// caller that read them at a zoom has to set reference_scale to that zoom as well.
void write_ring(CEllipse& e, const CPoint (&P)[4]) {
    e.corner[0] = P[0];
    e.corner[1] = P[1];
    e.corner[3] = P[2];
    e.corner[2] = P[3];
}

void read_corners(const CEllipse& e, double z, CPoint (&C)[4]) {
    for (int i = 0; i < 4; ++i) C[i] = e.scaled(e.corner[i], z);
}

void write_corners(CEllipse& e, const CPoint (&C)[4]) { std::copy(std::begin(C), std::end(C), e.corner); }

// The frame in corner order (moves, turns, alignment, copies).
struct EllipseCorners {
    static constexpr int count = 4;
    static void read(const CEllipse& e, double z, CPoint (&C)[4]) { read_corners(e, z, C); }
    static void write(CEllipse& e, const CPoint (&C)[4]) { write_corners(e, C); }
};

// The frame in ring order (resize).
struct EllipseRing {
    static void read(const CEllipse& e, double z, CPoint (&P)[4]) { read_ring(e, z, P); }
    static void write(CEllipse& e, const CPoint (&P)[4]) { write_ring(e, P); }
    static double angle(const CEllipse& e) { return e.angle; }
    static bool keeps_proportions(const CEllipse& e) { return e.circle != 0; }
};

} // namespace

CCtrlDrawEllipse::CCtrlDrawEllipse() {
    kind_code = CDrawBase::kEllipse;
    handle_index = 0;
}

CCtrlDrawEllipse::~CCtrlDrawEllipse() = default;

// Location codes go to the guards, the other codes to the class and allocation checks. Moving,
// resizing, turning, handle grabbing, aligning, find_object_at and get_angle do not read this
// table: they pass constants of their own and name CEllipse directly, so overriding codes() does
// not change them.
const CCtrlDrawEllipse::ShapeCodes& CCtrlDrawEllipse::codes() const {
    // clang-format off
    static const ShapeCodes c{.cls = RUNTIME_CLASS(CEllipse), .word = "Ellipse",
                              .create_location = 0x1F1,
                              .paste_location = 0x1F8, .paste_source = 0xE4000155u, .paste_new = 0xE4000156u,
                              .duplicate_location = 0x1F9, .duplicate_source = 0xE4000157u, .duplicate_new = 0xE4000158u,
                              .drop_location = 0x81, .drop_alloc = 0xE80002B9u,
                              .insert_location = 0x1FE, .insert_new = 0xE400015Du,
                              .centre_location = 0x1FA, .centre_code = 0xE4000159u,
                              .set_centre_location = 0x1FB, .set_centre_code = 0xE400015Au,
                              .track_location = 0x1FC, .track_code = 0xE400015Bu,
                              .preview_location = 0x200, .preview_code = 0xE400015Fu,
                              .print_location = 0x201, .print_code = 0xE4000160u,
                              .selection_rect_location = 0x1F7, .selection_rect_code = 0xE4000154u};
    // clang-format on
    return c;
}

const CEllipse* CCtrlDrawEllipse::prototype(CZelmarkDoc* doc) const {
    return doc ? doc->prototype_ellipse.get() : nullptr;
}

std::unique_ptr<CEllipse> CCtrlDrawEllipse::make_temporary() const {
    return platform::allocate<CEllipse>(codes().drop_alloc);
}

double CCtrlDrawEllipse::project_on_axis(CPoint p, CPoint q, double t) { return editing::project_on_axis(p, q, t); }

CPoint CCtrlDrawEllipse::snap_to_diagonal(CPoint p1, CPoint p2, CPoint m) {
    return editing::snap_to_diagonal(p1, p2, m);
}

CRect CCtrlDrawEllipse::get_drag_rect() const {
    return CRect(std::min(anchor_point.x, last_point.x), std::min(anchor_point.y, last_point.y),
                 std::max(anchor_point.x, last_point.x), std::max(anchor_point.y, last_point.y));
}

// ---- Creation ------------------------------------------------------------------------------------

void CCtrlDrawEllipse::on_create_button_down(CDC*, CCanvasView*, CPoint point) {
    // The flag is set on each press, but the anchor only when no drag is running, so a further
    // press in mid-drag leaves the first corner where it was.
    button_down = 1;
    if (drag_step == 0) {
        drag_step = 1;
        anchor_point = last_point = point;
    }
}

void CCtrlDrawEllipse::draw_band(CDC* dc, const CRect& r) { dc->Ellipse(r); }

// Black matters here: with R2_NOTXORPEN a black pen inverts the pixels under it, so drawing the
// same figure twice restores them.
void CCtrlDrawEllipse::make_band_pen(CDC*, CCanvasView*, platform::CPen* pen) {
    pen->CreatePen(platform::PS_SOLID, 2, platform::COLORREF(0));
}

void CCtrlDrawEllipse::on_create_mouse_move(CDC* dc, CCanvasView* view, CPoint point) {
    if (!button_down) return;
    platform::CPen pen;
    make_band_pen(dc, view, &pen);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    const int old_rop = dc->SetROP2(platform::R2_NOTXORPEN);
    if (drag_step == 1 && point != last_point) {
        // Drawing over the old band removes it. Only then may last_point change, since
        // get_drag_rect is computed from it.
        draw_band(dc, get_drag_rect());
        last_point = point;
        draw_band(dc, get_drag_rect());
    }
    dc->SetROP2(old_rop);
    // The old pen goes back before the local one is destroyed, because a GDI object must not be
    // deleted while it is selected.
    dc->SelectObject(old_pen);
}

CEllipse* CCtrlDrawEllipse::add_created(CCanvasView* view) {
    CZelmarkDoc* doc = get_document(view);
    CEllipse* shape = checked<CEllipse>(doc ? doc->add_object(kind_code) : nullptr, 0xE400014Eu);
    shape->copy_from(prototype(doc));
    return shape;
}

// Needs the same pen, raster mode and figure as on_create_mouse_move, as only an identical second
// inversion restores the pixels. The null brush leaves the inside of the figure untouched.
void CCtrlDrawEllipse::erase_created_band(CDC* dc, CCanvasView* view, CEllipse*) {
    platform::CPen pen;
    make_band_pen(dc, view, &pen);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    platform::CGdiObject* old_brush = dc->SelectStockObject(platform::NULL_BRUSH);
    const int old_rop = dc->SetROP2(platform::R2_NOTXORPEN);
    draw_band(dc, get_drag_rect());
    dc->SetROP2(old_rop);
    dc->SelectObject(old_brush);
    dc->SelectObject(old_pen);
}

void CCtrlDrawEllipse::on_create_button_up(CDC* dc, CCanvasView* view, CPoint point) {
    button_down = 0;
    if (drag_step != 1) return;
    // A click makes nothing; nothing is left for the canvas to record as created.
    current_object = nullptr;
    // Only a release exactly on the anchor counts as a click. A press at (10,10) with a release at
    // (10,40) still makes a shape, with a frame of zero width.
    if (point == anchor_point) {
        drag_step = 0;
        return;
    }
    CGlobal::guard(codes().create_location, [&] {
        CEllipse* shape = add_created(view);
        current_object = shape;
        // The corners set below are points at the current zoom, so that zoom is recorded with
        // them.
        shape->reference_scale = zoom;
        drag_step = 0;
        last_point = point;
        erase_created_band(dc, view, shape);
        // The normalised rectangle makes corner 0 the top left whatever the drag's direction: an
        // anchor at (50,80) and a release at (20,30) give corners 0 to 3 as (20,30), (50,30),
        // (20,80) and (50,80).
        const CRect r = get_drag_rect();
        shape->corner[0] = CPoint(r.left, r.top);
        shape->corner[1] = CPoint(r.right, r.top);
        shape->corner[3] = CPoint(r.right, r.bottom);
        shape->corner[2] = CPoint(r.left, r.bottom);
        shape->id = get_next_id(view);
        shape->name = make_name(codes().word, shape->id);
        shape->draw_at(CDrawContext::at(dc, zoom, &view_services()));
    });
    // Repeated outside the guard so that the drag also ends when add_created fails.
    drag_step = 0;
}

// ---- Move, resize, rotate ------------------------------------------------------------------------

void CCtrlDrawEllipse::move_selection(CDC* dc, int dx, int dy, double z, int final_flag, int draw_flag, CRect clip) {
    editing::move_frames<CEllipse, EllipseCorners>(*this, 0x1F2, 0xE400014Fu, dc, dx, dy, z, final_flag, draw_flag,
                                                   clip);
}

void CCtrlDrawEllipse::rotate_selection(CDC* dc, double angle, CPoint centre, double z, int final_flag, int draw_flag,
                                        CRect clip) {
    editing::rotate_frames<CEllipse, EllipseCorners>(*this, 0x1F3, 0xE4000150u, dc, angle, centre, z, final_flag,
                                                     draw_flag, clip, [](CEllipse& e) { e.update_angle(); });
}

void CCtrlDrawEllipse::grab_handle(CPoint point, double z) {
    // Has to come before resize_selection in a drag: handle_index carries the grabbed handle from
    // one to the other.
    editing::grab_frame_handle<CEllipse>(*this, 0x1F5, 0xE4000152u, point, z, handle_index, false);
}

void CCtrlDrawEllipse::resize_selection(CDC* dc, CPoint point, double z, int draw_flag, CRect clip, CPoint) {
    const auto finish = [&](CEllipse& e, CPoint(&P)[4], const CPoint(&O)[4]) {
        // A frame dragged over its other side keeps its corners' roles: it is never mirrored.
        const long long uu = editing::dot(O[1] - O[0], P[1] - P[0]);
        // P is the new ring and O the old one. A negative dot product means that a side now points
        // the other way: with a top side of (100,0) before and (-20,0) after, uu is -2000.
        const long long vv = editing::dot(O[3] - O[0], P[3] - P[0]);
        if (uu < 0) {
            // Exchanging the ends of both the top and the bottom side turns them round again; in
            // the example the top side becomes (20,0).
            std::swap(P[0], P[1]);
            std::swap(P[3], P[2]);
        }
        if (vv < 0) {
            std::swap(P[0], P[3]);
            std::swap(P[1], P[2]);
        }
        write_ring(e, P);
        e.reference_scale = z;
        // While tracking, the new frame is only shown: the old ring goes back after drawing, so
        // the next call starts from it again. reference_scale stays at z, so O too has to hold
        // points at that zoom.
        if (draw_flag) {
            e.draw(CDrawContext::view(dc, z, clip, view_services()));
            write_ring(e, O);
        }
    };
    editing::resize_grabbed_frame<CEllipse, EllipseRing>(*this, 0x1F4, 0xE4000151u, handle_index, point, z, finish);
}

// ---- Selection -----------------------------------------------------------------------------------

int CCtrlDrawEllipse::object_bounds_query(CRect* out, CDrawBase* object, double z) {
    object->get_bounds(out, z, 0);
    return 0;
}

int CCtrlDrawEllipse::outline_hit(CEllipse* e, CPoint point, double z) {
    // The outline test works from the foci and sizes of a drawing at the zoom.
    CPoint bezier[13];
    // Called for what it leaves in the object; the 13 points themselves are dropped. The order
    // counts, because the foci are computed from this drawing and the hit test uses the foci.
    e->build_bezier(bezier, z);
    e->compute_foci(&e->focus1(), &e->focus2());
    return e->hit_test_outline(point, z);
}

void CCtrlDrawEllipse::select_in_rect(CCanvasView* view, CRect rect) {
    const std::vector<CDrawBase*> objects = copy_kind_list(get_document(view), kind_code);
    if (editing::is_click(rect)) {
        for (CDrawBase* o : objects) {
            if (!o || o->deleted) continue;
            auto* e = static_cast<CEllipse*>(o);
            // Shapes already selected are passed over, so a second click where two outlines cross
            // selects the other one. If no unselected outline is hit, the search goes on to
            // enclosure below.
            if (!outline_hit(e, rect.TopLeft(), zoom) || e->selected) continue;
            set_object_selected(e, 1);
            return;
        }
    }
    select_inside(objects, rect, [&](CDrawBase* o, CRect* b) { object_bounds_query(b, o, zoom); });
}

// Looks only among the selected objects and returns 1 with the first whose outline is hit. On a
// miss or a failed class check it returns 0 and leaves *out as it was.
int CCtrlDrawEllipse::find_object_at(CPoint point, CDrawBase** out) {
    return CGlobal::guard_or(0x1F6, 0, [&] {
        for (CDrawBase* o : selection) {
            CEllipse* e = checked<CEllipse>(o, 0xE4000153u);
            if (!outline_hit(e, point, zoom)) continue;
            *out = e;
            return 1;
        }
        return 0;
    });
}

int CCtrlDrawEllipse::get_selection_rect(CRect* out, double z) {
    const ShapeCodes& c = codes();
    return editing::selection_bounds(*this, c.selection_rect_location, c.cls, c.selection_rect_code, out, z,
                                     [&](CRect* r, CDrawBase* o, double zz) { object_bounds_query(r, o, zz); });
}

int CCtrlDrawEllipse::align_selection(CDrawBase* reference, int align_kind, double z) {
    int moved = 0;
    editing::align_frames<CEllipse, EllipseCorners>(*this, 0x1FF, 0xE400015Eu, reference, align_kind, z, moved);
    return moved;
}

// ---- Copies, drops -------------------------------------------------------------------------------

void CCtrlDrawEllipse::copy_into_document(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc,
                                          bool duplicate) {
    const ShapeCodes& c = codes();
    // Filled on each call, since codes() and kind_code can differ in a derived controller; a
    // static copy would keep the values of whichever shape was copied first.
    const editing::CopyCodes k{.cls = c.cls,
                               .word = c.word,
                               .kind = kind_code,
                               .symbology = CZelmarkDoc::kPrototypeSymbology,
                               .paste_location = c.paste_location,
                               .paste_source = c.paste_source,
                               .paste_new = c.paste_new,
                               .duplicate_location = c.duplicate_location,
                               .duplicate_source = c.duplicate_source,
                               .duplicate_new = c.duplicate_new};
    editing::copy_frames_into_document<CEllipse, EllipseCorners>(
        *this, k, step, dx, dy, z, view, dc, duplicate, [](CEllipse&, const CDrawBase&) {}, [](CEllipse&) {});
}

void CCtrlDrawEllipse::paste_clipboard(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    copy_into_document(step, dx, dy, z, view, dc, false);
}

void CCtrlDrawEllipse::duplicate_selection(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    copy_into_document(step, dx, dy, z, view, dc, true);
}

void CCtrlDrawEllipse::lay_dropped(CEllipse& e, CPoint p) const {
    // The half side is cut to a whole number: zoom 1 gives 110 / 4 = 27 and a frame 54 wide, zoom
    // 1.5 gives 165 / 4 = 41 and a frame 82 wide.
    const int s = units::trunc(110.0 * zoom) / 4;
    e.corner[0] = CPoint(p.x - s, p.y - s);
    e.corner[1] = CPoint(p.x + s, p.y - s);
    e.corner[3] = CPoint(p.x + s, p.y + s);
    e.corner[2] = CPoint(p.x - s, p.y + s);
    e.reference_scale = zoom;
}

void CCtrlDrawEllipse::preview_drop(CDC* dc, CCanvasView* view, CPoint point) {
    CGlobal::guard(codes().drop_location, [&] {
        // The temporary object never enters the document and is freed when the guarded block ends.
        // Without a prototype it is drawn with the values it was constructed with.
        std::unique_ptr<CEllipse> e = make_temporary();
        if (const CEllipse* p = prototype(get_document(view))) e->copy_from(p);
        lay_dropped(*e, point);
        e->draw_at(CDrawContext::at(dc, zoom, &view_services()));
    });
}

void CCtrlDrawEllipse::insert_at_point(CCanvasView* view, CPoint point) {
    const ShapeCodes& c = codes();
    CGlobal::guard(c.insert_location, [&] {
        CZelmarkDoc* doc = get_document(view);
        CDrawBase* o = doc ? doc->add_object(kind_code) : nullptr;
        // A null document gives a null object, so passing this check also proves that doc can be
        // used below and that the cast is valid.
        if (!o || !o->IsKindOf(c.cls)) platform::throw_code(c.insert_new);
        auto* e = static_cast<CEllipse*>(o);
        e->copy_from(prototype(doc));
        lay_dropped(*e, point);
        e->id = get_next_id(view);
        e->name = make_name(c.word, e->id);
        current_object = e;
        // Recorded last, when the object has its frame, id and name and is the current object.
        // Without an undo manager the object stays but no step is recorded.
        if (doc->undo_manager) record_created_object(doc->undo_manager->record());
    });
}

// ---- Position page -------------------------------------------------------------------------------

int CCtrlDrawEllipse::calc_center(CDrawBase* object, CPoint margin) {
    const ShapeCodes& c = codes();
    return editing::centre_to_label(*this, c.centre_location, c.cls, c.centre_code, object, margin);
}

void CCtrlDrawEllipse::set_center(CDrawBase* object, CPoint margin, CPoint position) {
    const ShapeCodes& c = codes();
    editing::centre_from_label(*this, c.set_centre_location, c.cls, c.set_centre_code, object, margin, position);
}

void CCtrlDrawEllipse::track_rotation(CDrawBase* object, double height, double width, double angle) {
    const ShapeCodes& c = codes();
    CGlobal::guard(c.track_location, [&] {
        if (!object || !object->IsKindOf(c.cls)) platform::throw_code(c.track_code);
        auto* e = static_cast<CEllipse*>(object);
        CPoint ring[4];
        // The centre comes from the present corners, so the shape turns and changes size about a
        // fixed point. The last argument brings the ring to the object's own scale, 2 for an
        // object stored at zoom 2 and edited at zoom 1, which is why reference_scale is not
        // changed afterwards.
        editing::frame_from_centre(ring, e->middle_point().x, e->middle_point().y, height, width, angle,
                                   e->reference_scale / zoom);
        write_ring(*e, ring);
    });
}

double CCtrlDrawEllipse::get_angle(CDrawBase* object) {
    return CGlobal::guard_or(0x1FD, 0.0, [&] {
        CEllipse* e = checked<CEllipse>(object, 0xE400015Cu);
        return editing::frame_page_angle(e->corner[0], e->corner[1], e->angle);
    });
}

// ---- Preview and print ---------------------------------------------------------------------------

int CCtrlDrawEllipse::draw_object_preview(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi) {
    // The base's paint_for_export comes through here as well, with a copy of the object and a
    // scale of 1. The constant result tells a caller nothing about whether the drawing succeeded.
    const ShapeCodes& c = codes();
    editing::draw_on_device<CEllipse>(c.preview_location, c.cls, c.preview_code, dc, object, origin, scale, dpi, false);
    return 0;
}

int CCtrlDrawEllipse::draw_object_print(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi,
                                        const CLabelContext* label, CDC*) {
    const ShapeCodes& c = codes();
    editing::draw_on_device<CEllipse>(c.print_location, c.cls, c.print_code, dc, object, origin, scale, dpi, true,
                                      label);
    return 0;
}

} // namespace zelmark
