#include "zelmark/barcode_controllers/CCtrlBarcode_Maxi.h"

#include <algorithm>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

using platform::CPoint;
using Support = CTwoDimensionalSupport;

namespace {

// One dark module as four quadrilaterals, in encoder units from its point.
constexpr int kHexagon[4][4][2] = {
    {{1, 7}, {9, 7}, {9, 4}, {1, 4}},
    {{4, 10}, {6, 10}, {6, 1}, {4, 1}},
    {{2, 8}, {8, 8}, {8, 3}, {2, 3}},
    {{3, 9}, {7, 9}, {7, 2}, {3, 2}},
};

int rounded(double v) { return units::trunc(v + 0.5); }

// The quadrilaterals of a dark module scaled once for every module of a drawing.
struct HexagonShape {
    CPoint quads[4][4];
    explicit HexagonShape(double zoom) {
        for (int q = 0; q < 4; ++q)
            for (int i = 0; i < 4; ++i)
                quads[q][i] = CCtrlBarcode_Maxi::scale_maxi_point(CPoint(kHexagon[q][i][0], kHexagon[q][i][1]), zoom);
    }
};

// One dark module at (x, y) with the brush selected.
void paint_hexagon(platform::CDC* dc, int x, int y, const HexagonShape& shape) {
    const CPoint at(x, y);
    for (const auto& quad : shape.quads) {
        const CPoint v[4] = {at + quad[0], at + quad[1], at + quad[2], at + quad[3]};
        dc->Polygon(v, 4);
    }
}

} // namespace

CCtrlBarcode_Maxi::CCtrlBarcode_Maxi()
    : CCtrlBarcodeBoxed({CBarcode_MaxiCode::GetThisClass(), 0xE4000126u, 0xE4000127u, 0xCDE, 0xE40000BDu, 0xC05,
                         0xE40000BDu, 0xC06, 0xE40000BDu}) {}

int CCtrlBarcode_Maxi::query_option(int* answer, CDrawBase*) {
    *answer = 0;
    return 0;
}

void CCtrlBarcode_Maxi::init_new_barcode(CDrawBase* object, platform::CDC*, int x, int y, double zoom) {
    CGlobal::guard(0xCDD, [&] {
        auto& o = barcode_cast<CBarcode_MaxiCode>(object, 0xE4000125u);
        Support::place_new_object(o, x, y, zoom);
        o.type_index = symbology::kMaxiCode;
        Support::append_screen_data(o, "12345678", 0xE800029Fu);
        Support::append_screen_data(o, "United States", 0xE80002A0u);
        Support::append_screen_data(o, "012", 0xE80002A1u);
    });
}

void CCtrlBarcode_Maxi::paint_symbol(const CBarcodeBoxed& o, const CBarcodeLayout& l, double zoom) {
    draw_points(o, l.maxi, l.origin, zoom);
}

CPoint CCtrlBarcode_Maxi::scale_maxi_point(CPoint p, double zoom) {
    return CPoint(units::trunc(p.x * zoom * kUnit), units::trunc(p.y * zoom * kUnit));
}

void CCtrlBarcode_Maxi::draw_hexagons(CBarcode_MaxiCode* o, double zoom) {
    draw_points(*o, o->layout.maxi, o->layout.origin, zoom);
}

void CCtrlBarcode_Maxi::draw_points(const CBarcodeBase& object, const CBarcodeLayout::Maxi& points, CPoint origin,
                                    double zoom) {
    const CBarcodeBase* o = &object;
    platform::CDC* dc = device();
    const int n =
        std::min({points.point_count, static_cast<int>(points.xs.size()), static_cast<int>(points.ys.size())});
    if (!dc || n <= 0) return;
    const CPoint start = o->scaled(origin, zoom) - CPoint(o->mark_offsets.left, o->mark_offsets.top);
    set_zoom(zoom);
    double angle = 0;
    switch (o->rotation_degrees) {
    case 90: angle = 4.71238911151886; break;
    case 180: angle = units::kPiF; break;
    case 270: angle = units::kHalfPiF; break;
    default: break;
    }
    // Positions go to printer dots one by one; the shapes are scaled to the same dot size, so the
    // symbol keeps its proportions at any resolution and scale.
    const double shape_zoom = in_dots() && dots_dpi() > 0 ? dots_dpi() / 254.0 : zoom;
    auto place = [&](int k) {
        CPoint p(points.xs[k], points.ys[k]);
        if (angle != 0) CDrawBase::rotate_point(&p, kCentre, kCentre, p.x, p.y, angle);
        p = scale_maxi_point(p, zoom) + start;
        if (in_dots()) view_to_dots(&p, zoom, dots_dpi());
        return p;
    };
    {
        const HexagonShape shape(shape_zoom);
        platform::CBrush black(0x000000);
        platform::CBrush* old = dc->SelectObject(&black);
        places_.resize(static_cast<std::size_t>(n - 1));
        for (int k = 0; k < n - 1; ++k) places_[k] = place(k);
        // The shape stored at every place at once where it can be; else every module's
        // quadrilaterals in one call, along a row of modules the same quadrilateral of each module
        // after the one before, so that the boxes of the same pixel rows come together.
        if (!dc->PolygonsAt(&shape.quads[0][0], 4, 4, places_.data(), n - 1)) {
            quads_.resize(places_.size() * 16);
            CPoint* out = quads_.data();
            for (int first = 0; first < n - 1;) {
                int end = first + 1;
                while (end < n - 1 && points.ys[end] == points.ys[first]) ++end;
                for (const auto& quad : shape.quads)
                    for (int k = first; k < end; ++k)
                        for (const CPoint& corner : quad) *out++ = places_[k] + corner;
                first = end;
            }
            dc->Polygons(quads_.data(), 4, static_cast<int>(quads_.size() / 4));
        }
        dc->SelectObject(old);
    }
    const CPoint bullseye = place(n - 1);
    draw_bullseye(dc, bullseye.x, bullseye.y, shape_zoom);
}

void CCtrlBarcode_Maxi::draw_hexagon(platform::CDC* dc, int x, int y, double zoom) {
    platform::CBrush black(0x000000);
    platform::CBrush* old = dc->SelectObject(&black);
    paint_hexagon(dc, x, y, HexagonShape(zoom));
    dc->SelectObject(old);
}

void CCtrlBarcode_Maxi::draw_bullseye(platform::CDC* dc, int x, int y, double zoom) {
    const double s = zoom * kUnit;
    const CPoint c(x + rounded(5 * s), y + rounded(6 * s));
    const int radii[3] = {rounded(10 * s), rounded(26 * s), rounded(41 * s)};
    if (dc->FillRings(c.x, c.y, radii, 3, rounded(7 * s), 0x000000)) return;
    platform::CPen pen(platform::PS_SOLID, rounded(7 * s), 0x000000);
    platform::CPen* old = dc->SelectObject(&pen);
    dc->SelectStockObject(platform::HOLLOW_BRUSH);
    for (const int r : radii) dc->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
    dc->SelectObject(old);
}

} // namespace zelmark
