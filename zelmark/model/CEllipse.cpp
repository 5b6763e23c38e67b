#include "zelmark/model/CEllipse.h"

#include <algorithm>
#include <cmath>

#include "platform/archive/TypedCopy.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/model/PointFields.h"
#include "zelmark/model/ShapeHelpers.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;

IMPLEMENT_SERIAL(CEllipse, CDrawBase, 0x80000001u)

namespace {

constexpr double kBezier = 0.2761423749154;

using model_detail::near_quarter_turn;

long long cross(CPoint u, CPoint v) { return static_cast<long long>(u.x) * v.y - static_cast<long long>(u.y) * v.x; }

double point_distance(CPoint a, CPoint b) {
    const double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

CEllipse::CEllipse() {
    reset_defaults();
    kind = kEllipse;
    fill = 0;
    circle = 0;
    ellipse_version = 1;
}

CEllipse::~CEllipse() = default;

void CEllipse::Serialize(platform::CArchive& ar) {
    CDrawBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CEllipse), ellipse_version), points(corner));
    if (ar.IsLoading()) check_loaded_points(ar, corner, 4);
}

double CEllipse::get_scaled_width(double zoom) const {
    return units::distance32(scaled(corner[0], zoom), scaled(corner[1], zoom));
}

double CEllipse::get_scaled_height(double zoom) const {
    return units::distance32(scaled(corner[0], zoom), scaled(corner[2], zoom));
}

void CEllipse::bezier_points(CPoint (&pts)[13], double z, CPoint* middle) const {
    const CPoint P1 = scaled(corner[0], z), P2 = scaled(corner[1], z), P3 = scaled(corner[2], z),
                 P4 = scaled(corner[3], z);
    const bool forward = near_quarter_turn(angle, 0.001) ? corner[0].y <= corner[1].y : corner[0].x <= corner[1].x;
    CPoint Q1 = forward ? P1 : P4, Q2 = forward ? P2 : P3, Q3 = forward ? P3 : P2, Q4 = forward ? P4 : P1;
    if (cross(Q2 - Q1, Q4 - Q2) < 0) {
        std::swap(Q1, Q3);
        std::swap(Q2, Q4);
    }
    *middle = units::middle(Q1, Q4);
    const CPoint Ml = units::middle(Q1, Q3), Mt = units::middle(Q1, Q2), Mr = units::middle(Q2, Q4),
                 Mb = units::middle(Q3, Q4);
    const double kw = kBezier * get_scaled_width(z), kh = kBezier * get_scaled_height(z);
    const double t = near_quarter_turn(angle, 0.001) ? std::fabs(angle) : angle;
    const double s = std::sin(t), c = std::cos(t);
    auto pt = [](double x, double y) { return CPoint(units::trunc(x), units::trunc(y)); };
    pts[0] = Ml;
    pts[1] = pt(Ml.x + kh * s, Ml.y - kh * c);
    pts[2] = pt(Mt.x - kw * c, Mt.y - kw * s);
    pts[3] = Mt;
    pts[4] = pt(Mt.x + kw * c, Mt.y + kw * s);
    pts[5] = pt(Mr.x + kh * s, Mr.y - kh * c);
    pts[6] = Mr;
    pts[7] = pt(Mr.x - kh * s, Mr.y + kh * c);
    pts[8] = pt(Mb.x + kw * c, Mb.y + kw * s);
    pts[9] = Mb;
    pts[10] = pt(Mb.x - kw * c, Mb.y - kw * s);
    pts[11] = pt(Ml.x - kh * s, Ml.y + kh * c);
    pts[12] = Ml;
}

void CEllipse::build_bezier(CPoint (&pts)[13], double z) const {
    bezier_points(pts, z, &middle_point());
    width_cache() = get_scaled_width(z);
    height_cache() = get_scaled_height(z);
}

void CEllipse::compute_foci(CPoint* f1, CPoint* f2) const {
    const double a = width_cache() / 2, b = height_cache() / 2;
    const double diff = static_cast<double>(units::trunc(a * a - b * b));
    const double f = std::sqrt(std::fabs(diff));
    const CPoint m = middle_point();
    const double c = std::cos(angle), s = std::sin(angle);
    if (a > b) {
        *f1 = CPoint(units::trunc(m.x - f * c), units::trunc(m.y - f * s));
        *f2 = CPoint(units::trunc(m.x + f * c), units::trunc(m.y + f * s));
    } else {
        *f1 = CPoint(units::trunc(m.x - f * s), units::trunc(m.y + f * c));
        *f2 = CPoint(units::trunc(m.x + f * s), units::trunc(m.y - f * c));
    }
}

template <class Map> void CEllipse::bezier_at(CPoint (&pts)[13], double zoom, Map&& map) const {
    build_bezier(pts, zoom);
    compute_foci(&focus1(), &focus2());
    for (CPoint& p : pts) p = map(p);
}

void CEllipse::paint_fill(CDC* dc, const CPoint (&pts)[13]) const {
    platform::CBrush brush(background_color);
    platform::CBrush* old = dc->SelectObject(&brush);
    dc->BeginPath();
    dc->PolyBezier(pts, 13);
    dc->EndPath();
    dc->FillPath();
    dc->SelectObject(old);
}

void CEllipse::paint_outline(CDC* dc, const CPoint (&pts)[13], int pen_width) const {
    platform::CPen pen(pen_style, pen_width, color);
    platform::CPen* old = dc->SelectObject(&pen);
    const int old_rop = dc->SetROP2(platform::R2_COPYPEN);
    dc->PolyBezier(pts, 13);
    dc->SetROP2(old_rop);
    dc->SelectObject(old);
}

void CEllipse::draw(const CDrawContext& ctx) const {
    if (deleted) return;
    CPoint pts[13];
    bezier_at(pts, ctx.scale, [&](CPoint p) { return ctx.to_device(p); });
    if (fill) paint_fill(ctx.dc, pts);
    if (outline) paint_outline(ctx.dc, pts, ctx.pen_width(line_width));
    if (selected && ctx.marks) draw_marks(ctx);
}

void CEllipse::draw_at(const CDrawContext& ctx) const {
    if (deleted) return;
    CPoint pts[13];
    bezier_at(pts, ctx.scale, [&](CPoint p) { return ctx.to_device(p); });
    if (outline) paint_outline(ctx.dc, pts, ctx.pen_width(line_width));
    if (fill) paint_fill(ctx.dc, pts);
    if (selected && ctx.marks) draw_marks_at(ctx);
}

void CEllipse::draw_print(const CDrawContext& ctx) const {
    if (deleted) return;
    // A device's drawing leaves the view's working values as the screen last laid them out.
    CPoint pts[13], middle;
    bezier_points(pts, ctx.scale, &middle);
    for (CPoint& p : pts) p = ctx.to_device(p);
    if (fill) paint_fill(ctx.dc, pts);
    if (outline) paint_outline(ctx.dc, pts, ctx.pen_width(line_width));
}

int CEllipse::hit_test_outline(CPoint p, double z) {
    const CPoint P1 = scaled(corner[0], z), P2 = scaled(corner[1], z), P3 = scaled(corner[2], z);
    if (P1 == P2 || P1 == P3) {
        auto line = platform::allocate<CLine>(P1 == P2 ? 0xE80003D7u : 0xE80003D8u);
        line->first_corner = P1;
        line->second_corner = P1 == P2 ? P3 : P2;
        line->reference_scale = z;
        std::unique_ptr<platform::CRgn> rgn = line->create_region(z);
        return rgn && rgn->PtInRegion(p) ? 1 : 0;
    }
    const double t = units::trunc(line_width * 10.0 * z) + 4;
    const double s = point_distance(p, focus1()) + point_distance(p, focus2());
    const double major = std::max(width_cache(), height_cache());
    platform::CRect bounds;
    get_bounds(&bounds, z, 0);
    if (!bounds.PtInRect(p)) return 0;
    if (fill) return s < major + t ? 1 : 0;
    return units::trunc(std::fabs(s - major)) < t ? 1 : 0;
}

std::unique_ptr<platform::CRgn> CEllipse::create_region(double zoom) {
    std::unique_ptr<platform::CRgn> rgn;
    CGlobal::guard(0x3D9, [&] {
        auto r = platform::allocate<platform::CRgn>(0xE80003D9u);
        const CPoint poly[4] = {scaled(corner[0], zoom), scaled(corner[1], zoom), scaled(corner[3], zoom),
                                scaled(corner[2], zoom)};
        r->CreatePolygonRgn(poly, 4, platform::ALTERNATE);
        rgn = std::move(r);
    });
    return rgn;
}

void CEllipse::get_bounds(platform::CRect* out, double zoom, int) {
    CPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = scaled(corner[i], zoom);
    out->SetRect(std::min({p[0].x, p[1].x, p[2].x, p[3].x}), std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
                 std::max({p[0].x, p[1].x, p[2].x, p[3].x}), std::max({p[0].y, p[1].y, p[2].y, p[3].y}));
}

void CEllipse::set_rotation_center(int mode, int x, int y) {
    rotation_center_mode = mode;
    rotation_center = mode == 0 ? CPoint(x, y) : centre_of_mode(mode);
}

CPoint CEllipse::centre_of_mode(int mode) const {
    const CPoint c1 = corner[0], c2 = corner[1], c3 = corner[2], c4 = corner[3];
    switch (mode) {
    case 1: return c1;
    case 2: return units::centre_middle(c1, c2);
    case 3: return c2;
    case 4: return units::centre_middle(c1, c3);
    case 5: return units::centre_middle(c1, c4);
    case 6: return units::centre_middle(c2, c4);
    case 7: return c3;
    case 8: return units::centre_middle(c3, c4);
    case 9: return c4;
    default: return rotation_center;
    }
}

double CEllipse::update_angle() {
    const long long dx = static_cast<long long>(corner[0].x) - corner[1].x;
    const long long dy = static_cast<long long>(corner[0].y) - corner[1].y;
    if (dx == 0) angle = dy > 0 ? M_PI_2 : (dy < 0 ? -M_PI_2 : 0.0);
    else angle = std::atan(static_cast<double>(dy) / static_cast<double>(dx));
    return angle;
}

void CEllipse::copy_from(const CDrawBase* source) {
    CDrawBase::copy_from(source);
    if (!source) return;
    const CEllipse& s = platform::kind_cast<CEllipse>(*source, 0xE400023Eu);
    std::copy(std::begin(s.corner), std::end(s.corner), std::begin(corner));
    circle = s.circle;
}

void CEllipse::handle_positions(CPoint (&pos)[8], double zoom) const {
    const CPoint P1 = scaled(corner[0], zoom), P2 = scaled(corner[1], zoom), P3 = scaled(corner[2], zoom),
                 P4 = scaled(corner[3], zoom);
    pos[0] = P1;
    pos[1] = units::middle(P1, P2);
    pos[2] = P2;
    pos[3] = units::middle(P2, P4);
    pos[4] = P4;
    pos[5] = units::middle(P4, P3);
    pos[6] = P3;
    pos[7] = units::middle(P3, P1);
}

int CEllipse::cursor_turn(const CPoint (&pos)[8], double zoom, CPoint p, bool* centre_hit, CViewServices& view) {
    *centre_hit = false;
    const CPoint m = middle_point();
    int k;
    if (!near_quarter_turn(angle, 0.01)) {
        int q = 0;
        double a = angle;
        const CPoint t = pos[1];
        if (m.x <= t.x && t.y < m.y) q = 0;
        if (m.x < t.x && m.y <= t.y) q = 1, a = angle + units::kHalfPiF;
        if (t.x <= m.x && m.y < t.y) q = 2;
        if (t.x < m.x && t.y <= m.y) q = 3, a = angle + units::kHalfPiF;
        k = units::trunc(2 * q + a / units::kSixthPiF);
    } else {
        k = corner[1].y < corner[0].y ? 6 : 2;
    }
    if (view.edit_mode() != 0 && rotation_handle_flag && view.second_flag() &&
        units::in_handle_box(p, scaled(rotation_center, zoom)))
        *centre_hit = true;
    return k;
}

int CEllipse::hit_test_handle(CPoint p, double zoom, int* position, CViewServices& view) {
    return hit_box_handles(p, zoom, position, true, false, view);
}

int CEllipse::hit_box_handles(CPoint p, double zoom, int* position, bool circle_rule, bool rotate_cursor,
                              CViewServices& view) {
    CPoint pos[8];
    handle_positions(pos, zoom);
    middle_point() = units::middle(pos[0], pos[4]);
    bool centre = false;
    const int k = cursor_turn(pos, zoom, p, &centre, view);
    if (centre) return kRotationCentre;
    const bool select = view.edit_mode() == 0;
    for (int i = 0; i < 8; ++i) {
        if (!units::in_handle_box(p, pos[i])) continue;
        if (!select && i % 2 == 0) {
            if (rotate_cursor) set_handle_cursor(view, 10);
            return kRotateCorner;
        }
        if (circle_rule && circle && i % 2 == 1) return kNoHandle;
        set_handle_cursor(view, CMark::ids[((i + k) % 8 + 8) % 8]);
        if (position) *position = i;
        return kResizeHandle;
    }
    return kNoHandle;
}

void CEllipse::draw_box_marks(const CDrawContext& ctx, bool in_view, bool circle_rule) const {
    CDC* dc = ctx.dc;
    const double zoom = ctx.scale;
    CPoint P[4];
    for (int i = 0; i < 4; ++i) P[i] = ctx.to_device(scaled(corner[i], zoom));
    const CPoint rc = ctx.to_device(scaled(centre_of_mode(rotation_center_mode), zoom));
    const CPoint poly[5] = {P[0], P[1], P[3], P[2], P[0]};
    const CPoint mids[4] = {units::middle(P[0], P[2]), units::middle(P[0], P[1]), units::middle(P[1], P[3]),
                            units::middle(P[2], P[3])};
    const bool select = ctx.view_services().edit_mode() == 0;
    const int flag = in_view ? handle_color_flag : 1;
    CMark::draw_outline(dc, poly, 5, in_view && select ? handle_color_flag : 1);
    for (int i = 0; i < 4; ++i) {
        if (select) CMark::draw_square_mark(dc, P[i].x, P[i].y, 0, flag);
        else CMark::draw_round_mark(dc, P[i].x, P[i].y, 0, flag);
    }
    const int mid_style = circle_rule && circle ? 1 : 0;
    for (const CPoint& m : mids) CMark::draw_square_mark(dc, m.x, m.y, mid_style, flag);
    if (in_view) {
        if (select) CMark::draw_square_mark(dc, rc.x, rc.y, 2, flag);
        else CMark::draw_round_mark(dc, rc.x, rc.y, 2, flag);
    } else {
        CMark::draw_square_mark(dc, rc.x, rc.y, select ? 3 : 2, flag);
    }
}

void CEllipse::draw_marks(const CDrawContext& ctx) const { draw_box_marks(ctx, true, true); }

void CEllipse::draw_marks_at(const CDrawContext& ctx) const { draw_box_marks(ctx, false, false); }

} // namespace zelmark
