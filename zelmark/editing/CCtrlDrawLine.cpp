/*
 * Turns mouse drags and editing commands into changes of a line's two end points. A new line
 * passes through button down, mouse move and button up, which share button_down, drag_step,
 * anchor_point and last_point. Resizing needs grab_handle first, since it leaves the grabbed line
 * and the chosen end in grabbed_object and handle_id. Moving, turning, aligning and copying go to
 * shared templates that reach the end points through Ends. The label functions convert between
 * stored points and label positions, with second_reference_point as the common result field.
 */
#include "zelmark/editing/CCtrlDrawLine.h"

#include <algorithm>
#include <cmath>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "zelmark/editing/CCommand.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/editing/ControllerLoops.h"
#include "zelmark/editing/EditingHelpers.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using editing::checked;
using platform::CDC;
using platform::CPoint;
using platform::CRect;

namespace {

// A line's frame: its two end points.
struct Ends {
    static constexpr int count = 2;
    // Reading brings both points to zoom z, while write stores them unconverted. Points handed to
    // write must therefore already be in the scale that the line's reference_scale names.
    static void read(const CLine& line, double z, CPoint (&P)[2]) {
        P[0] = line.scaled(line.first_corner, z);
        P[1] = line.scaled(line.second_corner, z);
    }
    static void write(CLine& line, const CPoint (&P)[2]) {
        line.first_corner = P[0];
        line.second_corner = P[1];
    }
};

// Identity function for the selection helpers, which take a function from object to object; lines
// need no filtering or conversion there.
CDrawBase* any_line(CDrawBase* o) { return o; }

} // namespace

// kind_code is what select_in_rect uses to fetch the document's lines, so it has to be set before
// any selection work.
CCtrlDrawLine::CCtrlDrawLine() {
    kind_code = CDrawBase::kLine;
    grabbed_object = nullptr;
}

CCtrlDrawLine::~CCtrlDrawLine() = default;

// A further press while drag_step is 1 keeps the first anchor. last_point starts equal to the
// anchor, so the first mouse move has only a zero-length band to erase.
void CCtrlDrawLine::on_create_button_down(CDC*, CCanvasView*, CPoint point) {
    button_down = 1;
    if (drag_step == 0) {
        drag_step = 1;
        anchor_point = last_point = point;
    }
}

void CCtrlDrawLine::on_create_mouse_move(CDC* dc, CCanvasView* view, CPoint point) {
    if (!button_down) return;
    CZelmarkDoc* doc = get_document(view);
    const CLine* prototype = doc ? doc->prototype_line.get() : nullptr;
    // A prototype without an outline gives no rubber band, but the drag goes on and button up can
    // still create the line.
    if (!prototype || !prototype->outline) return;
    platform::LOGBRUSH brush{platform::BS_SOLID, prototype->color, 0};
    platform::CPen pen;
    // The band is as wide as the finished line: a line_width of 0.5 at zoom 1.5 gives 0.5 * 10 *
    // 1.5 = 7.5, cut to 7.
    pen.CreatePen(prototype->pen_style, units::trunc(prototype->line_width * 10.0 * zoom), &brush);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    const int old_rop = dc->SetROP2(platform::R2_NOTXORPEN);
    // Drawing the same line twice with R2_NOTXORPEN restores the pixels, so the old band is drawn
    // again to erase it before the new one appears. last_point must then be updated, or the next
    // move would erase the wrong line.
    if (drag_step == 1 && point != last_point) {
        dc->MoveTo(anchor_point);
        dc->LineTo(last_point);
        dc->MoveTo(anchor_point);
        dc->LineTo(point);
        last_point = point;
    }
    // The old pen goes back before the local pen is destroyed, because a GDI pen must not be
    // deleted while it is selected into a device context.
    dc->SetROP2(old_rop);
    dc->SelectObject(old_pen);
}

// Ends the drag and builds the line. button_down is cleared before any early return, so later
// mouse moves draw nothing even when no line results.
void CCtrlDrawLine::on_create_button_up(CDC* dc, CCanvasView* view, CPoint point) {
    button_down = 0;
    if (drag_step != 1) return;
    drag_step = 0;
    // A click makes nothing; nothing is left for the canvas to record as created.
    current_object = nullptr;
    if (point == anchor_point) return;
    CZelmarkDoc* doc = get_document(view);
    if (!doc) return;
    auto* line = static_cast<CLine*>(doc->add_object(CDrawBase::kLine));
    if (!line) return;
    current_object = line;
    // The prototype's values are copied first, so that the drag's own scale, points, angle, id and
    // name replace whatever came with them.
    line->copy_from(doc->prototype_line.get());
    // The anchor and the point are mouse positions at the current zoom, so that zoom becomes the
    // scale in which the line's points are stored.
    line->reference_scale = zoom;
    line->first_corner = anchor_point;
    line->second_corner = point;
    line->middle_point() = units::middle(anchor_point, point);
    // Computed after both end points are set, since the angle follows from them.
    line->angle = line->get_angle();
    line->id = get_next_id(view);
    line->name = make_name("Line", line->id);
    line->draw_at(CDrawContext::at(dc, zoom, &view_services()));
}

void CCtrlDrawLine::move_selection(CDC* dc, int dx, int dy, double z, int final_flag, int draw_flag, CRect clip) {
    editing::move_frames<CLine, Ends>(*this, 0x215, 0xE4000176u, dc, dx, dy, z, final_flag, draw_flag, clip);
}

void CCtrlDrawLine::rotate_selection(CDC* dc, double angle, CPoint centre, double z, int final_flag, int draw_flag,
                                     CRect clip) {
    editing::rotate_frames<CLine, Ends>(*this, 0x217, 0xE4000178u, dc, angle, centre, z, final_flag, draw_flag, clip,
                                        [](CLine&) {});
}

// Walks the selection and stops at the first end point whose handle box holds the point; where
// both ends of a line match, the first end wins. Without a hit, grabbed_object and handle_id keep
// their values.
void CCtrlDrawLine::grab_handle(CPoint point, double z) {
    CGlobal::guard(0x216, [&] {
        for (CDrawBase* o : selection) {
            CLine* line = checked<CLine>(o, 0xE4000177u);
            const CPoint ends[2] = {line->scaled(line->first_corner, z), line->scaled(line->second_corner, z)};
            for (int i = 0; i < 2; ++i) {
                if (!units::in_handle_box(point, ends[i])) continue;
                grabbed_object = line;
                handle_id = i + 1;
                // The stored line is marked deleted and unselected for the time of the drag, and
                // grab_hidden notes this. resize_selection calls show_grabbed before it changes
                // the line.
                line->set_deleted(1);
                line->selected = 0;
                grab_hidden = 1;
                return;
            }
        }
    });
}

// Does nothing unless grabbed_object holds a line. The end named by handle_id takes the point,
// which must be given at zoom z; the other end stays in place.
void CCtrlDrawLine::resize_selection(CDC* dc, CPoint point, double z, int draw_flag, CRect clip, CPoint) {
    auto* line = dynamic_cast<CLine*>(grabbed_object);
    if (!line) return;
    editing::show_grabbed(*this, *line);
    if (handle_id == 1) {
        // The resting end is converted to z while reference_scale still holds the old scale.
        // Setting reference_scale first would make this conversion wrong, and leaving the
        // conversion out would mix two scales in one line.
        line->second_corner = line->scaled(line->second_corner, z);
        line->first_corner = point;
    } else if (handle_id == 2) {
        line->first_corner = line->scaled(line->first_corner, z);
        line->second_corner = point;
    } else {
        return;
    }
    line->reference_scale = z;
    if (draw_flag) line->draw(CDrawContext::view(dc, z, clip, view_services()));
}

// The object must be a CLine, as the cast is unchecked. Ends may lie in any order, so minimum and
// maximum sort them. With ends (50,20) and (10,20) and a pen width of 2, the box grows by 6 to
// (4,14)-(56,26), so a horizontal line still has height.
int CCtrlDrawLine::object_bounds_query(CRect* out, CDrawBase* object, double z) {
    auto* line = static_cast<CLine*>(object);
    const CPoint a = line->scaled(line->first_corner, z), b = line->scaled(line->second_corner, z);
    out->SetRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    const int grow = line->pen_width_at(z) + 4;
    out->InflateRect(grow, grow);
    return 0;
}

int CCtrlDrawLine::find_object_at(CPoint point, CDrawBase** out) {
    return editing::find_in_region<CLine>(*this, 0x213, 0xE4000174u, point, out);
}

int CCtrlDrawLine::get_selection_rect(CRect* out, double z) {
    return editing::selection_bounds(*this, 0x214, CLine::GetThisClass(), 0xE4000175u, out, z,
                                     [&](CRect* r, CDrawBase* o, double zz) { object_bounds_query(r, o, zz); });
}

// A click and a rubber band are separate paths: a click returns after select_clicked even if it
// selected nothing. The list is a local copy made before any selection changes.
void CCtrlDrawLine::select_in_rect(CCanvasView* view, CRect rect) {
    const std::vector<CDrawBase*> lines = copy_kind_list(get_document(view), kind_code);
    if (editing::is_click(rect)) {
        editing::select_clicked(*this, lines, rect.TopLeft(), any_line);
        return;
    }
    editing::select_enclosed(*this, lines, rect, any_line);
}

int CCtrlDrawLine::align_selection(CDrawBase* reference, int align_kind, double z) {
    // align_frames reports through this reference argument, and 0 stands if it never writes to it.
    int moved = 0;
    editing::align_frames<CLine, Ends>(*this, 0x221, 0xE4000184u, reference, align_kind, z, moved);
    return moved;
}

namespace {

// One table serves both pasting and duplicating; the bool argument of copy_frames_into_document
// tells the two apart. Each path has its own location and error codes.
const editing::CopyCodes kCopyCodes{.cls = RUNTIME_CLASS(CLine),
                                    .word = "Line",
                                    .kind = CDrawBase::kLine,
                                    .symbology = CZelmarkDoc::kPrototypeSymbology,
                                    .paste_location = 0x218,
                                    .paste_source = 0xE4000179u,
                                    .paste_new = 0xE400017Au,
                                    .duplicate_location = 0x219,
                                    .duplicate_source = 0xE400017Bu,
                                    .duplicate_new = 0xE400017Cu};

} // namespace

void CCtrlDrawLine::paste_clipboard(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    editing::copy_frames_into_document<CLine, Ends>(
        *this, kCopyCodes, step, dx, dy, z, view, dc, false, [](CLine&, const CDrawBase&) {}, [](CLine&) {});
}

void CCtrlDrawLine::duplicate_selection(CCommand* step, int dx, int dy, double z, CCanvasView* view, CDC* dc) {
    editing::copy_frames_into_document<CLine, Ends>(
        *this, kCopyCodes, step, dx, dy, z, view, dc, true, [](CLine&, const CDrawBase&) {}, [](CLine&) {});
}

void CCtrlDrawLine::lay_dropped(CLine& line, CPoint point) const {
    // Both halves round toward zero, so the line stays centred: a length of 5 at zoom 1.5 gives
    // 75, and the ends lie 37 units to each side, 74 in all.
    const int length = units::trunc(static_cast<double>(line.length) * 10.0 * zoom);
    line.first_corner = point + CPoint((-length) / 2, 0);
    line.second_corner = point + CPoint(length / 2, 0);
    line.reference_scale = zoom;
}

// Draws a temporary line that is freed on return, so nothing is added to the document. Without a
// document it keeps its constructed values instead of the prototype's.
void CCtrlDrawLine::preview_drop(CDC* dc, CCanvasView* view, CPoint point) {
    CGlobal::guard(0x88, [&] {
        std::unique_ptr<CLine> line = platform::allocate<CLine>(0xE80002C0u);
        if (CZelmarkDoc* doc = get_document(view)) line->copy_from(doc->prototype_line.get());
        lay_dropped(*line, point);
        line->draw_at(CDrawContext::at(dc, zoom, &view_services()));
    });
}

void CCtrlDrawLine::insert_at_point(CCanvasView* view, CPoint point) {
    CGlobal::guard(0x220, [&] {
        CZelmarkDoc* doc = get_document(view);
        CLine* line = checked<CLine>(doc ? doc->add_object(CDrawBase::kLine) : nullptr, 0xE4000183u);
        line->copy_from(doc->prototype_line.get());
        lay_dropped(*line, point);
        line->id = get_next_id(view);
        line->name = make_name("Line", line->id);
        // Set before the undo step is recorded, so the controller already names the new line as
        // its created object.
        current_object = line;
        if (doc->undo_manager) record_created_object(doc->undo_manager->record());
    });
}

namespace {

// Converts a stored point to a label position: rescale from r to zoom z, take off the margin,
// divide by the zoom. For x = 300, r = 2, z = 1 and margin 20 this gives 150 - 20 = 130. Both z
// and r must be nonzero.
platform::CPoint to_label(CPoint p, double z, double r, CPoint margin) {
    return CPoint(units::trunc((p.x * z / r - margin.x) / z), units::trunc((p.y * z / r - margin.y) / z));
}

// Reverses to_label: 130 with the same values gives (130 + 20) * 2 = 300. Fractions are cut in
// both directions, so a round trip can lose a little.
platform::CPoint from_label(CPoint position, double z, double r, CPoint margin) {
    return CPoint(units::trunc((position.x * z + margin.x) * r / z), units::trunc((position.y * z + margin.y) * r / z));
}

} // namespace

int CCtrlDrawLine::calc_label_position(CDrawBase* object, CPoint margin) {
    if (!object) return 1;
    object->second_reference_point = to_label(object->first_corner, zoom, object->reference_scale, margin);
    return 0;
}

// Writes the same field as calc_label_position and calc_center, so a caller must take one result
// before asking for the next.
int CCtrlDrawLine::calc_label_position_end(CDrawBase* object, CPoint margin) {
    if (!object) return 1;
    return CGlobal::guard_or(0x21B, 1, [&] {
        CLine* line = checked<CLine>(object, 0xE400017Eu);
        line->second_reference_point = to_label(line->second_corner, zoom, line->reference_scale, margin);
        return 0;
    });
}

int CCtrlDrawLine::calc_center(CDrawBase* object, CPoint margin) {
    if (!object) return 1;
    return CGlobal::guard_or(0x21C, 1, [&] {
        CLine* line = checked<CLine>(object, 0xE400017Fu);
        // The middle is refreshed from the end points first, so a stale middle_point never reaches
        // the label position.
        line->middle_point() = units::middle(line->first_corner, line->second_corner);
        line->second_reference_point = to_label(line->middle_point(), zoom, line->reference_scale, margin);
        return 0;
    });
}

// Stores the middle point only; the end points are not moved here.
void CCtrlDrawLine::set_center(CDrawBase* object, CPoint margin, CPoint position) {
    CGlobal::guard(0x21D, [&] {
        CLine* line = checked<CLine>(object, 0xE4000180u);
        line->middle_point() = from_label(position, zoom, line->reference_scale, margin);
    });
}

// Converts with the object's own reference_scale and leaves that scale unchanged, so the other end
// stays valid. A null object is ignored.
void CCtrlDrawLine::set_start_from_label(CDrawBase* object, CPoint margin, CPoint position) {
    if (object) object->first_corner = from_label(position, zoom, object->reference_scale, margin);
}

void CCtrlDrawLine::set_end_from_label(CDrawBase* object, CPoint margin, CPoint position) {
    if (object) object->second_corner = from_label(position, zoom, object->reference_scale, margin);
}

void CCtrlDrawLine::set_start_from_label_position(CDrawBase* object) {
    CGlobal::guard(0x21E, [&] {
        CLine* line = checked<CLine>(object, 0xE4000181u);
        line->first_corner = line->second_reference_point;
    });
}

// Success does not promise a line: without a document the result is 0 and the output is null.
int CCtrlDrawLine::get_prototype_line(CCanvasView* view, CLine** out) {
    if (!out) return 1;
    CZelmarkDoc* doc = get_document(view);
    *out = doc ? doc->prototype_line.get() : nullptr;
    return 0;
}

double CCtrlDrawLine::get_angle(CDrawBase* object) {
    return CGlobal::guard_or(0x21F, 0.0, [&] {
        CLine* line = checked<CLine>(object, 0xE4000182u);
        const double a = line->get_angle();
        const CPoint p1 = line->first_corner, p2 = line->second_corner;
        // The signs of the x and y differences choose the case. Both points share one reference
        // scale, so comparing them unscaled is enough. From (0,50) to (0,0) the result is half pi,
        // and the reverse direction gives three halves of pi.
        if (p1.x < p2.x && p1.y > p2.y) return -a;
        if (p1.x == p2.x && p1.y > p2.y) return units::kHalfPiF;
        if (p1.x > p2.x && p1.y > p2.y) return units::kPiF - a;
        if (p1.x > p2.x && p1.y < p2.y) return units::kPiF - a;
        if (p1.x > p2.x && p1.y == p2.y) return units::kPiF;
        if (p1.x == p2.x && p1.y < p2.y) return 4.71238911151886;
        // Reached when y grows along with x, when the line runs level toward larger x, and when
        // both points coincide.
        return 6.2831854820251465 - a;
    });
}

int CCtrlDrawLine::draw_object_preview(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi) {
    editing::draw_on_device<CLine>(0x222, CLine::GetThisClass(), 0xE4000185u, dc, object, origin, scale, dpi, false);
    return 0;
}

int CCtrlDrawLine::draw_object_print(CDC* dc, CDrawBase* object, CPoint origin, double scale, int dpi,
                                     const CLabelContext* label, CDC*) {
    editing::draw_on_device<CLine>(0x223, CLine::GetThisClass(), 0xE4000186u, dc, object, origin, scale, dpi, true,
                                   label);
    return 0;
}

} // namespace zelmark
