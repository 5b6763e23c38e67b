#include "zelmark/model/CLine.h"

#include <cmath>

#include "platform/archive/TypedCopy.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;

IMPLEMENT_SERIAL(CLine, CDrawBase, 0x80000001u)

CLine::CLine() {
    reset_defaults();
    kind = kLine;
    line_version = 1;
}

CLine::~CLine() = default;

void CLine::Serialize(platform::CArchive& ar) {
    CDrawBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CLine), line_version));
}

void CLine::draw_segment(CDC* dc, CPoint a, CPoint b, int pen_width) const {
    platform::LOGBRUSH brush = pen_brush();
    brush.lbColor = color;
    brush.lbStyle = platform::BS_SOLID;
    platform::CPen pen;
    pen.CreatePen(pen_style, pen_width, &brush);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    const int old_rop = dc->SetROP2(platform::R2_COPYPEN);
    dc->MoveTo(a);
    dc->LineTo(b);
    dc->SetROP2(old_rop);
    dc->SelectObject(old_pen);
}

void CLine::draw(const CDrawContext& ctx) const {
    if (deleted) return;
    if (outline) {
        draw_segment(ctx.dc, ctx.to_device(scaled(first_corner, ctx.scale)),
                     ctx.to_device(scaled(second_corner, ctx.scale)), ctx.pen_width(line_width));
        middle_point() = units::middle(first_corner, second_corner);
    }
    if (selected && ctx.marks) draw_marks(ctx);
}

void CLine::draw_at(const CDrawContext& ctx) const {
    if (deleted || !outline) return;
    draw_segment(ctx.dc, ctx.to_device(scaled(first_corner, ctx.scale)),
                 ctx.to_device(scaled(second_corner, ctx.scale)), ctx.pen_width(line_width));
}

void CLine::draw_print(const CDrawContext& ctx) const { draw_at(ctx); }

double CLine::get_angle() {
    const long long dx = static_cast<long long>(first_corner.x) - second_corner.x;
    const long long dy = static_cast<long long>(first_corner.y) - second_corner.y;
    if (dx == 0) {
        // Ends that coincide have no direction: angle 0.
        angle = dy > 0 ? M_PI_2 : (dy < 0 ? -M_PI_2 : 0.0);
    } else {
        angle = std::atan(static_cast<double>(dy) / static_cast<double>(dx));
    }
    return angle;
}

void CLine::build_outline(double zoom) {
    constexpr int n = 4;
    const double step = units::kPiF / (n - 1);
    const double a = get_angle();
    const CPoint p1 = first_corner, p2 = second_corner;
    CPoint A, B;
    if (a < 0) {
        if (p1.y < p2.y) A = p2, B = p1;
        else A = p1, B = p2;
    } else {
        if (p1.y < p2.y) A = p1, B = p2;
        else A = p2, B = p1;
    }
    if (p1.y == p2.y) {
        if (p1.x >= p2.x) A = p2, B = p1;
        else A = p1, B = p2;
    }
    if (p1.x == p2.x) {
        if (p1.y > p2.y) A = p2, B = p1;
        else A = p1, B = p2;
    }
    A = scaled(A, zoom);
    B = scaled(B, zoom);
    const int r = units::trunc(line_width * 10.0 * zoom) / 2 + 5;
    const double h = units::kHalfPiF;
    outline_points().clear();
    for (int i = 0; i < n; ++i)
        outline_points().emplace_back(units::trunc(A.x + r * std::cos(a + h + i * step)),
                                      units::trunc(A.y + r * std::sin(a + h + i * step)));
    for (int i = 0; i < n; ++i)
        outline_points().emplace_back(units::trunc(B.x + r * std::cos(a - h + i * step)),
                                      units::trunc(B.y + r * std::sin(a - h + i * step)));
}

std::unique_ptr<platform::CRgn> CLine::create_region(double zoom) {
    std::unique_ptr<platform::CRgn> rgn;
    CGlobal::guard(0x430, [&] {
        auto r = platform::allocate<platform::CRgn>(0xE8000430u);
        build_outline(zoom);
        const auto points = platform::on_bad_alloc(0xE8000431u, [&] { return outline_points(); });
        r->CreatePolygonRgn(points.data(), static_cast<int>(points.size()), platform::ALTERNATE);
        rgn = std::move(r);
    });
    return rgn;
}

int CLine::hit_test_handle(CPoint p, double zoom, int*, CViewServices& view) {
    const CPoint a = scaled(first_corner, zoom), b = scaled(second_corner, zoom);
    if (!units::in_handle_box(p, a) && !units::in_handle_box(p, b)) return kNoHandle;
    if (view.edit_mode() != 0) return kRotateCorner;
    set_handle_cursor(view, 1);
    return kResizeHandle;
}

void CLine::draw_marks(const CDrawContext& ctx) const {
    CDC* dc = ctx.dc;
    const CPoint pts[2] = {ctx.to_device(scaled(first_corner, ctx.scale)),
                           ctx.to_device(scaled(second_corner, ctx.scale))};
    const CPoint m = units::middle(pts[0], pts[1]);
    CMark::draw_outline(dc, pts, 2, handle_color_flag);
    if (ctx.view_services().edit_mode() == 0) {
        CMark::draw_square_mark(dc, pts[0].x, pts[0].y, 0, handle_color_flag);
        CMark::draw_square_mark(dc, m.x, m.y, 3, handle_color_flag);
        CMark::draw_square_mark(dc, pts[1].x, pts[1].y, 0, handle_color_flag);
    } else {
        CMark::draw_round_mark(dc, pts[0].x, pts[0].y, 0, handle_color_flag);
        CMark::draw_round_mark(dc, m.x, m.y, 1, handle_color_flag);
        CMark::draw_round_mark(dc, pts[1].x, pts[1].y, 0, handle_color_flag);
    }
}

void CLine::set_rotation_center(int mode, int x, int y) {
    rotation_center = mode == 0 ? CPoint(x, y) : units::centre_middle(first_corner, second_corner);
}

void CLine::get_bounds(platform::CRect* out, double zoom, int) {
    const CPoint a = scaled(first_corner, zoom), b = scaled(second_corner, zoom);
    out->SetRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

void CLine::copy_from(const CDrawBase* source) {
    CDrawBase::copy_from(source);
    if (!source) return;
    length = platform::kind_cast<CLine>(*source, 0xE4000272u).length;
}

double CLine::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

} // namespace zelmark
