#include "zelmark/model/CDrawBase.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/errors/Allocate.h"
#include "platform/gdi/CRgn.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CMark.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/model/PointFields.h"
#include "zelmark/services/CViewServices.h"

namespace zelmark {

using platform::CArchive;
using platform::CPoint;

using platform::CObject;
IMPLEMENT_SERIAL(CDrawBase, CObject, 0x80000001u)

namespace {

// The objects whose variability is being decided: a chain of followed objects that comes back
// to one of them is a ring and adds nothing.
std::vector<const CDrawBase*>& deciding() {
    static thread_local std::vector<const CDrawBase*> objects;
    return objects;
}

} // namespace

CDrawBase::CDrawBase() {
    printable = 1;
    controller_hidden = 0;
    reset_defaults();
    record_version = 1;
}

CDrawBase::~CDrawBase() { data_sources.remove_all(); }

void CDrawBase::reset_defaults() {
    first_corner = second_corner = rotation_center = second_reference_point = CPoint();
    if (has_work()) middle_point() = CPoint();
    rotation_center_mode = 1;
    rotation_handle_flag = 1;
    angle = 0.0;
    color = 0;
    background_color = 0xFFFFFF;
    line_width = 0.2;
    device_pen_width = 0;
    pen_style = kPenStyle;
    id = 0;
    deleted = 0;
    rotation_degrees = 0;
    name.clear();
    property_text.clear();
    selected = 0;
    kind = kLine;
    reference_scale = 0.0;
    fill = 0;
    outline = 1;
    handle_color_flag = 1;
    preview = 1;
}

void CDrawBase::Serialize(CArchive& ar) {
    CPoint centre = ar.IsStoring() ? stored_rotation_center() : CPoint();
    ar.fields(platform::record_head(RUNTIME_CLASS(CDrawBase), record_version), color, background_color,
              device_pen_width, pen_style, kind, point(first_corner), point(second_corner), reference_scale, id, angle,
              deleted, rotation_degrees, name, property_text, line_width, fill, outline, rotation_center_mode,
              point(centre), rotation_handle_flag, point(second_reference_point), preview, printable);
    if (ar.IsLoading()) {
        rotation_center = centre;
        check_loaded(ar);
        data_sources.remove_all();
    }
    data_sources.serialize_sources(ar);
}

void CDrawBase::check_loaded(const CArchive& ar) const {
    using namespace limits;
    check_reference_scale(ar, reference_scale);
    for (CPoint p : {first_corner, second_corner, rotation_center}) {
        check_coordinate(ar, p.x, reference_scale);
        check_coordinate(ar, p.y, reference_scale);
    }
    check(ar, second_reference_point.x, -kMaxTenths, kMaxTenths);
    check(ar, second_reference_point.y, -kMaxTenths, kMaxTenths);
    check(ar, line_width, 0.0, kMaxLengthMm);
    check(ar, device_pen_width, -kMaxFontUnits, kMaxFontUnits);
    check(ar, angle, -kMaxRadians, kMaxRadians);
    check(ar, rotation_degrees, -kMaxDegrees, kMaxDegrees);
}

void CDrawBase::check_loaded_points(const CArchive& ar, const CPoint* points, int count) const {
    for (int i = 0; i < count; ++i) {
        limits::check_coordinate(ar, points[i].x, reference_scale);
        limits::check_coordinate(ar, points[i].y, reference_scale);
    }
}

void CDrawBase::draw(const CDrawContext&) const {}
void CDrawBase::draw_at(const CDrawContext&) const {}
void CDrawBase::draw_marks(const CDrawContext&) const {}
void CDrawBase::draw_marks_at(const CDrawContext&) const {}
void CDrawBase::draw_marks(platform::CDC*, double, platform::CRect, CViewServices&) {}

int CDrawBase::hit_test_handle(CPoint, double, int*, CViewServices&) { return kNoHandle; }

void CDrawBase::copy_from(const CDrawBase* s) {
    if (!s || s == this) return;
    first_corner = s->first_corner;
    second_corner = s->second_corner;
    color = s->color;
    background_color = s->background_color;
    pen_style = s->pen_style;
    device_pen_width = s->device_pen_width;
    id = s->id;
    deleted = s->deleted;
    selected = s->selected;
    reference_scale = s->reference_scale;
    kind = s->kind;
    angle = s->angle;
    line_width = s->line_width;
    outline = s->outline;
    fill = s->fill;
    rotation_center_mode = s->rotation_center_mode;
    rotation_center = s->rotation_center;
    rotation_handle_flag = s->rotation_handle_flag;
    second_reference_point = s->second_reference_point;
    rotation_degrees = s->rotation_degrees;
    name = s->name;
    property_text = s->property_text;
    // The general page's flags: undo and redo restore them like every other property.
    printable = s->printable;
    preview = s->preview;
}

std::unique_ptr<platform::CRgn> CDrawBase::create_region(double) {
    auto rgn = platform::allocate<platform::CRgn>(0xE80003BBu);
    rgn->CreateRectRgn(0, 0, 0, 0);
    return rgn;
}

int CDrawBase::is_variable(int* out) {
    *out = 0;
    auto& active = deciding();
    if (std::find(active.begin(), active.end(), this) != active.end()) return 0;
    active.push_back(this);
    struct Pop {
        std::vector<const CDrawBase*>& a;
        ~Pop() { a.pop_back(); }
    } pop{active};
    for (const auto& s : data_sources.sources) {
        const int k = s->get_kind();
        if (k == CDataSourceBase::kDataBase) {
            *out = 1;
            return 0;
        }
        if (k == CDataSourceBase::kLabel) {
            auto* label = dynamic_cast<CDataSource_Label*>(s.get());
            if (!label) platform::throw_code(0xE4000232u);
            auto* followed = dynamic_cast<CDrawBase*>(label->get_source_object());
            int v = 0;
            if (followed && (followed->is_variable(&v), v == 1)) {
                *out = 1;
                return 0;
            }
        }
    }
    int serial = 0;
    data_sources.has_serial_source(&serial);
    *out = serial == 1 ? 1 : 0;
    return 0;
}

void CDrawBase::scale_point(CPoint* out, int x, int y, double zoom) const {
    const double f = zoom / reference_scale;
    out->x = units::trunc(x * f);
    out->y = units::trunc(y * f);
}

CPoint CDrawBase::scaled(CPoint p, double zoom) const {
    CPoint out;
    scale_point(&out, p.x, p.y, zoom);
    return out;
}

void CDrawBase::rotate_point(CPoint* out, int cx, int cy, int x, int y, double a) {
    const double dx = static_cast<double>(x) - cx;
    const double dy = static_cast<double>(y) - cy;
    const double c = std::cos(a), s = std::sin(a);
    out->x = units::trunc(cx + dx * c - dy * s + 0.5);
    out->y = units::trunc(cy + dx * s + dy * c + 0.5);
}

void CDrawBase::set_handle_cursor(CViewServices& view, int handle_id) {
    view.set_cursor(CMark::get_handle_cursor(handle_id));
}

} // namespace zelmark
