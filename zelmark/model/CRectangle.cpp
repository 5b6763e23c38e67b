/*
 * Draws a rectangle with sharp or rounded corners and tells whether a point lies on its border.
 * The three draw methods share paint_at, which converts corners and radius to device units for
 * paint. The border hit test and the region both rest on border_band, which lays one quadrilateral
 * outside the box and one inside it. Corners 1 and 4 are opposite each other, so a walk round the
 * box takes them as 1, 2, 4, 3.
 */
#include "zelmark/model/CRectangle.h"

#include <algorithm>
#include <cmath>

#include "platform/archive/TypedCopy.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/model/ShapeHelpers.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;

IMPLEMENT_SERIAL(CRectangle, CEllipse, 0x80000001u)

namespace {

using model_detail::near_quarter_turn;

} // namespace

CRectangle::CRectangle() {
    reset_defaults();
    kind = kRectangle;
    corner_radius = 0.0;
    rectangle_version = 1;
}

CRectangle::~CRectangle() = default;

void CRectangle::Serialize(platform::CArchive& ar) {
    // The ellipse's record precedes the radius; this order is the file layout, so loading and
    // storing must share it.
    CEllipse::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CRectangle), rectangle_version), corner_radius);
    if (ar.IsLoading()) limits::check(ar, corner_radius, 0.0, limits::kMaxLengthMm);
}

// Turns the box back to level about its centre, places the arcs there with plain offsets, then
// turns their points by angle into the final place.
void CRectangle::build_rounded_path(CDC* dc, const CPoint* P, int r) const {
    const CPoint m = units::centre_middle(P[0], P[2]);
    double u;
    // u may differ from -angle by a half turn, depending on how the edge from P[0] to P[1] runs.
    // The outline is symmetric about its centre, so it still ends up in the right place.
    if (!near_quarter_turn(angle, 0.001)) u = P[0].x > P[1].x ? units::kPiF - angle : -angle;
    else u = P[0].y < P[1].y ? -std::fabs(angle) : angle;
    CPoint Q[4];
    for (int i = 0; i < 4; ++i) rotate_point(&Q[i], m.x, m.y, P[i].x, P[i].y, u);
    const long long w = std::llabs(static_cast<long long>(Q[0].x) - Q[1].x);
    const long long h = std::llabs(static_cast<long long>(Q[0].y) - Q[3].y);
    // The radius is held to half of each side, or neighbouring arcs would overlap: a box of 100 by
    // 40 with r = 30 gets r = 20.
    if (r > w / 2) r = static_cast<int>(w / 2);
    if (r > h / 2) r = static_cast<int>(h / 2);
    // K is an arc's centre, S its start and E its end. With Q[0] at (0, 0) and r = 10 they are
    // (10, 10), (0, 10) and (10, 0).
    CPoint K[4] = {Q[0] + CPoint(r, r), Q[1] + CPoint(-r, r), Q[2] + CPoint(-r, -r), Q[3] + CPoint(r, -r)};
    CPoint S[4] = {Q[0] + CPoint(0, r), Q[1] + CPoint(-r, 0), Q[2] + CPoint(0, -r), Q[3] + CPoint(r, 0)};
    CPoint E[4] = {Q[0] + CPoint(r, 0), Q[1] + CPoint(0, r), Q[2] + CPoint(-r, 0), Q[3] + CPoint(0, -r)};
    for (int i = 0; i < 4; ++i) {
        rotate_point(&K[i], m.x, m.y, K[i].x, K[i].y, angle);
        rotate_point(&S[i], m.x, m.y, S[i].x, S[i].y, angle);
        rotate_point(&E[i], m.x, m.y, E[i].x, E[i].y, angle);
    }
    dc->MoveTo(S[0]);
    for (int i = 0; i < 4; ++i) {
        dc->SetArcDirection(platform::AD_CLOCKWISE);
        dc->ArcTo(K[i].x - r, K[i].y - r, K[i].x + r, K[i].y + r, S[i].x, S[i].y, E[i].x, E[i].y);
        // The index wraps, so the last side closes the outline at S[0].
        dc->LineTo(S[(i + 1) % 4]);
    }
}

void CRectangle::paint(CDC* dc, const CPoint (&six)[6], double radius, int pen_width) const {
    const bool rounded = radius >= 0.0001;
    const int r = units::trunc(radius);
    if (fill) {
        platform::CBrush brush(background_color);
        platform::CBrush* old = dc->SelectObject(&brush);
        dc->BeginPath();
        if (rounded) build_rounded_path(dc, six, r);
        else dc->Polyline(six, 6);
        dc->EndPath();
        dc->FillPath();
        // The old brush goes back before the local one is destroyed, since GDI must not delete a
        // selected object.
        dc->SelectObject(old);
    }
    if (!outline) return;
    platform::LOGBRUSH brush = pen_brush();
    brush.lbColor = color;
    brush.lbStyle = platform::BS_SOLID;
    platform::CPen pen;
    // A rounded outline is always solid; pen_style counts for sharp corners only.
    if (rounded) pen.CreatePen(platform::PS_SOLID, pen_width, color);
    else pen.CreatePen(pen_style, pen_width, &brush);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    const int old_rop = dc->SetROP2(platform::R2_COPYPEN);
    if (std::fabs(angle) < 0.001 || near_quarter_turn(angle, 0.001)) {
        // Rectangle also fills its inside with the selected brush, which would cover the fill
        // painted above.
        platform::CGdiObject* old_brush = dc->SelectStockObject(platform::NULL_BRUSH);
        if (rounded) {
            dc->BeginPath();
            build_rounded_path(dc, six, r);
            dc->EndPath();
            dc->StrokePath();
        } else {
            // Corners 1 and 4 of the box.
            dc->Rectangle(six[0].x, six[0].y, six[2].x, six[2].y);
        }
        dc->SelectObject(old_brush);
    } else if (rounded) {
        build_rounded_path(dc, six, r);
    } else {
        // Polyline does not close a figure. The fifth point returns to corner 1 and the sixth
        // repeats the first side, so that corner 1 gets a proper line join.
        dc->Polyline(six, 6);
    }
    dc->SetROP2(old_rop);
    dc->SelectObject(old_pen);
}

void CRectangle::draw(const CDrawContext& ctx) const {
    if (deleted) return;
    paint_at(ctx);
    if (selected && ctx.marks) draw_marks(ctx);
}

void CRectangle::draw_at(const CDrawContext& ctx) const {
    if (deleted) return;
    paint_at(ctx);
    if (selected && ctx.marks) draw_marks_at(ctx);
}

void CRectangle::draw_print(const CDrawContext& ctx) const {
    if (deleted) return;
    paint_at(ctx);
}

void CRectangle::paint_at(const CDrawContext& ctx) const {
    // A dpi of 0 means view units, ten to the millimetre at scale 1: a radius of 2.5 at scale 2
    // gives 50.
    const double r = ctx.dpi == 0 ? corner_radius * 10.0 * ctx.scale : units::mm_to_dots(corner_radius, ctx.dpi);
    const int order[6] = {0, 1, 3, 2, 0, 1};
    CPoint six[6];
    for (int i = 0; i < 6; ++i) six[i] = ctx.to_device(scaled(corner[order[i]], ctx.scale));
    paint(ctx.dc, six, r, ctx.pen_width(line_width));
}

void CRectangle::border_band(double z, CPoint (&O)[4], CPoint (&I)[4]) {
    const CPoint P1 = scaled(corner[0], z), P2 = scaled(corner[1], z), P3 = scaled(corner[2], z),
                 P4 = scaled(corner[3], z);
    // Integer division drops the odd unit: a line width of 0.5 at zoom 1 gives 5 / 2 + 14 = 16.
    // The constant keeps thin lines easy to hit.
    const int t = units::trunc(line_width * 10.0 * z) / 2 + 14; // the band's half width in whole units
    // d1 and d2 are the slopes of the two diagonals, and each corner is moved along its own
    // diagonal by t both ways. atan gives no more than a quarter turn either side of level, so the
    // O points start out on the left, whether or not that is outside.
    const double d1 = std::atan((static_cast<double>(P4.y) - P1.y) / (static_cast<double>(P4.x) - P1.x));
    const double d2 = std::atan((static_cast<double>(P2.y) - P3.y) / (static_cast<double>(P2.x) - P3.x));
    const double c1 = std::cos(d1), s1 = std::sin(d1), c2 = std::cos(d2), s2 = std::sin(d2);
    auto pt = [](double x, double y) { return CPoint(units::trunc(x), units::trunc(y)); };
    O[0] = pt(P1.x - t * c1, P1.y - t * s1 - 5);
    I[0] = pt(P1.x + t * c1, P1.y + t * s1 + 5);
    O[1] = pt(P2.x - t * c2, P2.y - t * s2);
    I[1] = pt(P2.x + t * c2, P2.y + t * s2);
    O[2] = pt(P4.x - t * c1, P4.y - t * s1);
    I[2] = pt(P4.x + t * c1, P4.y + t * s1);
    O[3] = pt(P3.x - t * c2, P3.y - t * s2 + 5);
    I[3] = pt(P3.x + t * c2, P3.y + t * s2 - 5);
    if (O[0].y > I[0].y && O[0].x > I[0].x) std::swap(O[0], I[0]);
    if (O[3].y < I[3].y && O[3].x > I[3].x) std::swap(O[3], I[3]);
    if (O[1].y > I[1].y && O[1].x < I[1].x) {
        std::swap(O[1], I[1]);
        O[1].y -= 5;
        I[1].y += 5;
    }
    if (O[2].y < I[2].y && O[2].x < I[2].x) {
        std::swap(O[2], I[2]);
        O[2].y += 5;
        I[2].y -= 5;
    }
    const CPoint box[4] = {P1, P2, P4, P3};
    platform::CRgn inside;
    inside.CreatePolygonRgn(box, 4, platform::ALTERNATE);
    for (int i = 0; i < 4; ++i)
        if (inside.PtInRegion(O[i])) std::swap(O[i], I[i]);
}

int CRectangle::hit_test_outline(CPoint p, double zoom) {
    CPoint O[4], I[4];
    border_band(zoom, O, I);
    platform::CRgn outer, inner;
    outer.CreatePolygonRgn(O, 4, platform::ALTERNATE);
    inner.CreatePolygonRgn(I, 4, platform::ALTERNATE);
    if (fill) return outer.PtInRegion(p) ? 1 : 0;
    return outer.PtInRegion(p) && !inner.PtInRegion(p) ? 1 : 0;
}

std::unique_ptr<platform::CRgn> CRectangle::create_region(double zoom) {
    std::unique_ptr<platform::CRgn> rgn;
    CGlobal::guard(0x54C, [&] {
        auto r = platform::allocate<platform::CRgn>(0xE800054Cu);
        // CopyRgn and CombineRgn need a destination region that already exists, so a small one is
        // made first.
        r->CreateRectRgn(0, 0, 1, 1);
        CPoint O[4], I[4];
        border_band(zoom, O, I);
        platform::CRgn outer, inner;
        outer.CreatePolygonRgn(O, 4, platform::ALTERNATE);
        inner.CreatePolygonRgn(I, 4, platform::ALTERNATE);
        if (fill) r->CopyRgn(&outer);
        else r->CombineRgn(&outer, &inner, platform::RGN_DIFF);
        rgn = std::move(r);
    });
    return rgn;
}

int CRectangle::hit_test_handle(CPoint p, double zoom, int* position, CViewServices& view) {
    return hit_box_handles(p, zoom, position, false, true, view);
}

int CRectangle::get_axis_box(int, int, CPoint* point, int* width, int* height, double z) const {
    if (corner_radius > 1e-6) return 0;
    // A turned box shares neither x nor y between corners 1 and 2. One turned by exactly a quarter
    // shares x and is accepted. The outputs stay unwritten when 0 is returned.
    if (corner[0].x != corner[1].x && corner[0].y != corner[1].y) return 0;
    const double f = z / reference_scale;
    int minx = corner[0].x, maxx = corner[0].x, miny = corner[0].y, maxy = corner[0].y;
    for (const CPoint& c : corner) {
        minx = std::min(minx, c.x);
        maxx = std::max(maxx, c.x);
        miny = std::min(miny, c.y);
        maxy = std::max(maxy, c.y);
    }
    *width = units::trunc((static_cast<double>(maxx) - minx) * f);
    *height = units::trunc((static_cast<double>(maxy) - miny) * f);
    *point = CPoint(minx, maxy);
    return 1;
}

void CRectangle::copy_from(const CDrawBase* source) {
    // The base sees the source first, even a null one; the radius is read only after the null
    // test.
    CEllipse::copy_from(source);
    if (!source) return;
    corner_radius = platform::kind_cast<CRectangle>(*source, 0xE40002FBu).corner_radius;
}

} // namespace zelmark
