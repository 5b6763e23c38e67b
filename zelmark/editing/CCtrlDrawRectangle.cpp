/*
 * Supplies the rectangle's own parts for the shape handling it shares with ellipses: codes,
 * prototype, temporary object, rubber band and creation. It also does its own hit testing, bounds
 * and label positions. The band's corner size lives in band_corner_, which make_band_pen or
 * erase_created_band must set before draw_band reads it. Clicks are tested first against a widened
 * box and then against the exact shape.
 */
#include "zelmark/editing/CCtrlDrawRectangle.h"

#include "platform/errors/Allocate.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "zelmark/editing/ControllerLoops.h"
#include "zelmark/editing/EditingHelpers.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using editing::checked;
using platform::CDC;
using platform::CPoint;
using platform::CRect;

namespace {

// The rubber band's pen and corner size from a rectangle at the zoom.
int band_pen(const CRectangle* r, double zoom, platform::CPen* pen) {
    // Without a rectangle the band falls back to a solid black pen of width 2 and square corners.
    if (!r) {
        pen->CreatePen(platform::PS_SOLID, 2, platform::COLORREF(0));
        return 0;
    }
    platform::LOGBRUSH brush{platform::BS_SOLID, r->color, 0};
    pen->CreatePen(r->pen_style, units::trunc(r->line_width * 10.0 * zoom), &brush);
    // RoundRect takes the full width and height of the corner ellipse, hence the doubled radius: a
    // corner_radius of 1.5 at zoom 2 gives 2 * 1.5 * 10 * 2 = 60.
    return units::trunc(2 * r->corner_radius * 10.0 * zoom);
}

} // namespace

CCtrlDrawRectangle::CCtrlDrawRectangle() { kind_code = CDrawBase::kRectangle; }

CCtrlDrawRectangle::~CCtrlDrawRectangle() = default;

// The table is built once, on the first call, and the returned reference stays valid afterwards.
// get_selection_rect repeats its selection rectangle codes as literals, so a change must be made
// in both places.
const CCtrlDrawEllipse::ShapeCodes& CCtrlDrawRectangle::codes() const {
    // clang-format off
    static const ShapeCodes c{.cls = RUNTIME_CLASS(CRectangle), .word = "Rectangle",
                              .create_location = 0x224,
                              .paste_location = 0x228, .paste_source = 0xE400018Cu, .paste_new = 0xE400018Du,
                              .duplicate_location = 0x229, .duplicate_source = 0xE400018Eu, .duplicate_new = 0xE400018Fu,
                              .drop_location = 0x89, .drop_alloc = 0xE80002C1u,
                              .insert_location = 0x22E, .insert_new = 0xE4000195u,
                              .centre_location = 0x22C, .centre_code = 0xE4000192u,
                              .set_centre_location = 0x22D, .set_centre_code = 0xE4000193u,
                              .track_location = 0x22D, .track_code = 0xE4000194u,
                              .preview_location = 0x22F, .preview_code = 0xE4000196u,
                              .print_location = 0x230, .print_code = 0xE4000197u,
                              .selection_rect_location = 0x227, .selection_rect_code = 0xE400018Bu};
    // clang-format on
    return c;
}

const CEllipse* CCtrlDrawRectangle::prototype(CZelmarkDoc* doc) const {
    return doc ? doc->prototype_rectangle.get() : nullptr;
}

// The caller owns the new rectangle, which belongs to no document. A failed allocation is reported
// under the drop code from the table.
std::unique_ptr<CEllipse> CCtrlDrawRectangle::make_temporary() const {
    return platform::allocate<CRectangle>(codes().drop_alloc);
}

void CCtrlDrawRectangle::draw_band(CDC* dc, const CRect& r) {
    dc->RoundRect(r.left, r.top, r.right, r.bottom, band_corner_, band_corner_);
}

// Besides making the pen, this stores the corner size for draw_band, so it has to run before the
// band is drawn and again after the prototype or zoom changes.
void CCtrlDrawRectangle::make_band_pen(CDC*, CCanvasView* view, platform::CPen* pen) {
    CZelmarkDoc* doc = get_document(view);
    band_corner_ = band_pen(doc ? doc->prototype_rectangle.get() : nullptr, zoom, pen);
}

CEllipse* CCtrlDrawRectangle::add_created(CCanvasView* view) {
    CZelmarkDoc* doc = get_document(view);
    CDrawBase* o = doc ? doc->add_object(kind_code) : nullptr;
    CRectangle* r = checked<CRectangle>(o, 0xE4000187u);
    // The new rectangle takes over the prototype's pen and corner values, from which
    // erase_created_band later rebuilds the band.
    r->copy_from(doc->prototype_rectangle.get());
    return checked<CRectangle>(r, 0xE4000188u);
}

// Removes the last band by drawing it once more with R2_NOTXORPEN. This works only if pen, corner
// size and drag rectangle equal those of the last drawing, so they are taken from the created
// shape, the current zoom and the unchanged drag state.
void CCtrlDrawRectangle::erase_created_band(CDC* dc, CCanvasView*, CEllipse* shape) {
    platform::CPen pen;
    band_corner_ = band_pen(static_cast<CRectangle*>(shape), zoom, &pen);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    const int old_rop = dc->SetROP2(platform::R2_NOTXORPEN);
    draw_band(dc, get_drag_rect());
    dc->SetROP2(old_rop);
    // The local pen must be out of the device context before it is destroyed at the end of the
    // method.
    dc->SelectObject(old_pen);
}

int CCtrlDrawRectangle::query_object_bounds(CRect* out, CDrawBase* object, double z) {
    object->get_bounds(out, z, 0);
    return 0;
}

// A generous box for a cheap first test, at the controller's zoom. A pen width of 5 widens it by 5
// / 2 + 10 = 12 on each side, so points on or just outside the outline still pass.
CRect CCtrlDrawRectangle::click_bounds(CDrawBase* object) {
    CRect b;
    query_object_bounds(&b, object, zoom);
    const int grow = object->pen_width_at(zoom) / 2 + 10;
    b.InflateRect(grow, grow);
    return b;
}

// A click selects the first live, unselected rectangle whose region holds the point. If none does,
// the click goes on to select_inside just as a dragged band would.
void CCtrlDrawRectangle::select_in_rect(CCanvasView* view, CRect rect) {
    const std::vector<CDrawBase*> objects = copy_kind_list(get_document(view), kind_code);
    const bool done = editing::is_click(rect) && CGlobal::guard_or(0x226, false, [&] {
                          const CPoint p = rect.TopLeft();
                          for (CDrawBase* o : objects) {
                              CRectangle* r = checked<CRectangle>(o, 0xE400018Au);
                              // The box test comes before create_region, so a region is built only
                              // for rectangles near the point.
                              if (r->deleted || !click_bounds(r).PtInRect(p)) continue;
                              std::unique_ptr<platform::CRgn> region = r->create_region(zoom);
                              // An already selected rectangle is passed over, so a click can reach
                              // another one lying at the same place.
                              if (!region || !region->PtInRegion(p) || r->selected) continue;
                              set_object_selected(r, 1);
                              return true;
                          }
                          return false;
                      });
    if (done) return;
    select_inside(objects, rect, [&](CDrawBase* o, CRect* b) { query_object_bounds(b, o, zoom); });
}

// Searches the current selection only, not the whole document, and returns the first match. The
// outline test decides here, whereas select_in_rect uses the region. Without a match the result is
// 0 and the output is not written.
int CCtrlDrawRectangle::find_object_at(CPoint point, CDrawBase** out) {
    return CGlobal::guard_or(0x225, 0, [&] {
        for (CDrawBase* o : selection) {
            CRectangle* r = checked<CRectangle>(o, 0xE4000189u);
            if (r->deleted || !click_bounds(r).PtInRect(point)) continue;
            if (!r->hit_test_outline(point, zoom)) continue;
            *out = r;
            return 1;
        }
        return 0;
    });
}

int CCtrlDrawRectangle::get_selection_rect(CRect* out, double z) {
    // The lambda passes in the plain object bounds, so the 10 unit click margin does not enter the
    // selection rectangle.
    return editing::selection_bounds(*this, 0x227, CRectangle::GetThisClass(), 0xE400018Bu, out, z,
                                     [&](CRect* r, CDrawBase* o, double zz) { query_object_bounds(r, o, zz); });
}

namespace {

// Rescales the point to the zoom, takes off the margin and divides by the zoom. For x = 100, scale
// 1, zoom 2 and margin 30 this gives (200 - 30) / 2 = 85. Zoom and reference_scale must be
// nonzero.
int label_position_of(CDrawBase* object, CPoint p, CPoint margin, double zoom) {
    const double r = object->reference_scale;
    object->second_reference_point =
        CPoint(units::trunc((p.x * zoom / r - margin.x) / zoom), units::trunc((p.y * zoom / r - margin.y) / zoom));
    return 0;
}

} // namespace

int CCtrlDrawRectangle::calc_label_position(CDrawBase* object, CPoint margin) {
    if (!object) return 1;
    return CGlobal::guard_or(0x22A, 1, [&] {
        CRectangle* r = checked<CRectangle>(object, 0xE4000190u);
        return label_position_of(r, r->first_corner, margin, zoom);
    });
}

// Overwrites the field that calc_label_position fills, so the first corner's result must be read
// before this call.
int CCtrlDrawRectangle::calc_label_position_end(CDrawBase* object, CPoint margin) {
    if (!object) return 1;
    return CGlobal::guard_or(0x22B, 1, [&] {
        CRectangle* r = checked<CRectangle>(object, 0xE4000191u);
        return label_position_of(r, r->second_corner, margin, zoom);
    });
}

} // namespace zelmark
