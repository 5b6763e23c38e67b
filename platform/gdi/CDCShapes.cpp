/*
 * Draws the lines, boxes, polygons, curves and paths of a GDI-style device context with Qt.
 * Drawing calls map logical coordinates to device pixels and then take one of two routes: solid
 * fills and one-pixel lines are stored directly where possible, and the rest goes through the
 * QPainter that begin_draw() hands out. While a path is open, figure calls such as LineTo and
 * Rectangle append to it instead of drawing. A path needs BeginPath, then EndPath, then one fill
 * or stroke call, which uses it up. Pen, brush, colours, mixing mode and current position are
 * shared state, read afresh by each call.
 */
#include "platform/gdi/CDC.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDCPrivate.h"

namespace platform {

using namespace gdi_detail;

namespace {

// Dash lengths of the cosmetic styled pens, in pixels (on, off, ...).
std::vector<int> cosmetic_pattern(const PenData& pen) {
    switch (pen.line_style()) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
        std::vector<int> v;
        // A zero dash becomes one pixel, so a pattern that has entries cannot add up to a period
        // of 0, which bresenham() would treat as solid.
        for (DWORD d : pen.user_dashes) v.push_back(int(std::max<DWORD>(d, 1)));
        return v;
    }
    // An empty pattern means a solid line, and callers test for emptiness to tell plain pens from
    // styled ones.
    default: return {};
    }
}

// Dash lengths of wide geometric pens, counted in pen widths because that is the unit QPen uses
// for its dash pattern.
std::vector<int> geometric_pattern(const PenData& pen) {
    switch (pen.line_style()) {
    case PS_DASH: return {3, 1};
    case PS_DOT: return {1, 1};
    case PS_DASHDOT: return {3, 1, 1, 1};
    case PS_DASHDOTDOT: return {3, 1, 1, 1, 1, 1};
    case PS_USERSTYLE: {
        std::vector<int> v;
        int w = std::max(1, pen.width);
        // User dashes come in the same units as the pen width and are divided by it, rounding down
        // but not below 1: with width 4, a dash of 12 gives 3, one of 10 gives 2 and one of 2
        // gives 1.
        for (DWORD d : pen.user_dashes) v.push_back(std::max(1, int(d) / w));
        return v;
    }
    default: return {};
    }
}

// Builds one 8x8 tile in which index 0 (black) marks the hatch lines and index 1 (white) the
// ground; qbrush() replaces both with real colours. An unlisted hatch value leaves the tile all
// ground.
QImage hatch_image(int hatch) {
    QImage img(8, 8, QImage::Format_Mono);
    img.setColor(0, qRgb(0, 0, 0));
    img.setColor(1, qRgb(255, 255, 255));
    img.fill(1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool on = false;
            switch (hatch) {
            case HS_HORIZONTAL: on = y == 0; break;
            case HS_VERTICAL: on = x == 0; break;
            case HS_FDIAGONAL: on = x == y; break;
            // The eight pixels run from bottom left (0,7) to top right (7,0), so neighbouring
            // tiles join into unbroken diagonals.
            case HS_BDIAGONAL: on = x + y == 7; break;
            case HS_CROSS: on = x == 0 || y == 0; break;
            case HS_DIAGCROSS: on = x == y || x + y == 7; break;
            }
            if (on) img.setPixel(x, y, 0);
        }
    return img;
}

} // namespace

// --- pens ----------------------------------------------------------------------------------------

int DCImpl::pen_width() const {
    // Zero is reserved for "no pen"; box_shape() relies on it to fill the whole box and skip the
    // outline.
    if (pen_null()) return 0;
    int w = pen().width;
    if (w <= 1) return 1;
    // A wide pen scales with the mapping but never vanishes: width 3 at scale 0.1 rounds to 0 and
    // is raised to 1. From there on it counts as a one-pixel pen and takes the cosmetic dash
    // patterns.
    return std::max(1, int(std::lround(w * scale())));
}

QPen DCImpl::qpen() const {
    const PenData& pd = pen();
    int w = pen_width();
    QPen qp(color(pd.color));
    if (w <= 1) {
        // Width 0 makes a cosmetic QPen, which stays one pixel wide whatever transform the painter
        // has.
        qp.setWidth(0);
        qp.setCapStyle(Qt::FlatCap);
    } else {
        qp.setWidth(w);
        int cap = pd.style & PS_ENDCAP_MASK, join = pd.style & PS_JOIN_MASK;
        qp.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
        qp.setJoinStyle(join == PS_JOIN_MITER ? Qt::MiterJoin : join == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin);
        qp.setMiterLimit(10);
    }
    // Dashes: pixels for one-pixel pens, pen widths for geometric ones (a plain pen wider
    // than one pixel is solid).
    std::vector<int> pattern;
    if (w <= 1) pattern = cosmetic_pattern(pd);
    else if (pd.geometric()) pattern = geometric_pattern(pd);
    // A solid pen must skip this step, since setting a dash pattern turns the QPen into a custom
    // dashed one.
    if (!pattern.empty()) {
        QList<qreal> dashes;
        for (int v : pattern) dashes << v;
        qp.setDashPattern(dashes);
    }
    return qp;
}

// Sorts the pixels of one segment into lit ones and dash gaps. The end point b is left out, as GDI
// lines do, so joined segments do not touch their shared pixel twice. From (0,0) to (4,2) it
// yields (0,0), (1,0), (2,1), (3,1). The caller owns the phase and passes it on from segment to
// segment, so dashes run on around corners.
void DCImpl::bresenham(QPoint a, QPoint b, const std::vector<int>& pattern, int& phase, QPolygon& on, QPolygon& off) {
    int period = 0;
    for (int v : pattern) period += v;
    int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
    int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    int n = std::max(dx, dy);
    int x = a.x(), y = a.y();
    // The error starts at half the longer axis, with a negative sign when the line is steep or
    // exactly diagonal, which centres the steps of the shorter axis along the line.
    int err = (dx > dy ? dx : -dy) / 2;
    for (int i = 0; i < n; ++i) {
        bool lit = true;
        if (period > 0) {
            // Walks the pattern to the entry holding this pixel; even entries are dashes, odd ones
            // gaps. With {3, 3} and phase 4, pos drops from 4 to 1 and k becomes 1, so the pixel
            // is a gap. The walk ends because pos is below the sum of all entries.
            int pos = phase % period, k = 0;
            while (pos >= pattern[k]) pos -= pattern[k++];
            lit = (k % 2) == 0;
            ++phase;
        }
        (lit ? on : off) << QPoint(x, y);
        // Both tests use the error from before this step; reading the value changed by the x step
        // would alter when y moves.
        int e2 = err;
        if (e2 > -dx) {
            err -= dy;
            x += sx;
        }
        if (e2 < dy) {
            err += dx;
            y += sy;
        }
    }
}

// Strokes device points with the current pen. An open line leaves its last pixel unset; a closed
// one adds the segment back to the first point, and that segment covers it.
void DCImpl::stroke_polyline(const QPolygon& pts, bool closed) {
    if (pen_null() || pts.size() < 2) return;
    const int w = pen_width();
    auto line_points = [&](const std::vector<int>& pattern, QPolygon& on, QPolygon& off) {
        // One phase serves the whole figure, including the closing segment.
        int phase = 0;
        for (int i = 1; i < pts.size(); ++i) bresenham(pts[i - 1], pts[i], pattern, phase, on, off);
        if (closed) bresenham(pts.back(), pts.front(), pattern, phase, on, off);
    };
    if (w <= 1 && own_pixels()) {
        // A one-pixel line straight into our own image, before any painter is begun: the pen's
        // pixels, then the gaps of a styled pen in the background colour when that is opaque.
        const QRgb pc = rgb(pen().color), bc = rgb(s.bk);
        // Gap pixels are painted only in OPAQUE mode; in transparent mode what lies under them
        // stays as it was.
        const bool gaps = s.bk_mode == OPAQUE && !cosmetic_pattern(pen()).empty();
        // Both colours are checked before anything is written. If the lit pixels were stored and
        // the gaps then had to go to the painter, the dashes would be drawn twice, and an
        // inverting mode would cancel them.
        if (can_store(pc, s.rop2) && (!gaps || can_store(bc, s.rop2))) {
            QPolygon on, off;
            line_points(cosmetic_pattern(pen()), on, off);
            store_points(on, pc, s.rop2);
            if (gaps && !off.isEmpty()) store_points(off, bc, s.rop2);
            return;
        }
    }
    QPainter* p = begin_draw(s.rop2);
    if (!p) return;
    // On a raster painter the line is still drawn as single points from bresenham(), so it covers
    // the same pixels as the direct route above.
    if (w <= 1 && raster(p)) {
        auto pattern = cosmetic_pattern(pen());
        QPolygon on, off;
        line_points(pattern, on, off);
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(color(pen().color), 0));
        if (!on.isEmpty()) p->drawPoints(on);
        if (!off.isEmpty() && s.bk_mode == OPAQUE) {
            p->setPen(QPen(color(s.bk), 0));
            p->drawPoints(off);
        }
        return;
    }
    // Wide pens and non-raster devices leave joins, caps and dashes to Qt.
    p->setPen(qpen());
    p->setBrush(Qt::NoBrush);
    if (closed) p->drawPolygon(pts);
    else p->drawPolyline(pts);
}

// Strokes a path already in device coordinates. On a raster, a one-pixel pen has each subpath
// flattened and passed to stroke_polyline(), so the dash phase starts anew with each subpath.
void DCImpl::stroke_path(const QPainterPath& dp) {
    if (pen_null() || dp.isEmpty()) return;
    QPainter* p = begin_draw(s.rop2);
    if (!p) return;
    if (pen_width() <= 1 && raster(p)) {
        // One-pixel curves go through the line rule, so their ends sit where lines' do.
        for (const QPolygonF& sub : dp.toSubpathPolygons()) {
            QPolygon pts;
            for (const QPointF& q : sub) {
                // Short curve pieces often round to the same pixel; repeats are dropped, and a
                // subpath that shrinks to a single point draws nothing.
                QPoint r = round_point(q);
                if (pts.isEmpty() || pts.back() != r) pts << r;
            }
            // Passed as open even for closed figures: their polygon already ends on its first
            // point, so no pixel is missing and no extra closing segment is needed.
            if (pts.size() >= 2) stroke_polyline(pts, false);
        }
        return;
    }
    p->setPen(qpen());
    p->setBrush(Qt::NoBrush);
    p->drawPath(dp);
}

// --- brushes -------------------------------------------------------------------------------------

QBrush DCImpl::qbrush() const {
    const BrushData& b = brush();
    switch (b.style) {
    case BS_HATCHED:
    case BS_PATTERN: {
        QImage pat = b.style == BS_HATCHED ? hatch_image(b.hatch) : b.pattern;
        bool mono_pat = b.style == BS_HATCHED || b.mono_pattern;
        QImage tex(pat.size(), QImage::Format_ARGB32);
        for (int y = 0; y < pat.height(); ++y)
            for (int x = 0; x < pat.width(); ++x) {
                QRgb c = pat.pixel(x, y);
                bool black = (c & 0xFFFFFF) == 0;
                // Three colourings: hatch lines take the brush colour and their ground the
                // background colour, or full transparency when the mode is not OPAQUE; a mono
                // pattern takes the text colour for black and the background colour for the rest,
                // whatever the mode; a colour pattern keeps its own colours, passed through
                // color().
                if (b.style == BS_HATCHED)
                    c = black ? color(b.color).rgb() : (s.bk_mode == OPAQUE ? color(s.bk).rgb() : qRgba(0, 0, 0, 0));
                else if (mono_pat) c = black ? color(s.text).rgb() : color(s.bk).rgb();
                else c = color(from_qrgb(c)).rgb();
                tex.setPixel(x, y, c);
            }
        return QBrush(tex);
    }
    case BS_NULL: return Qt::NoBrush;
    default: return QBrush(color(b.color));
    }
}

// Fills a device path with the current brush and no pen, so the edge gets no outline of its own.
// The path's fill rule decides what counts as inside, so callers set it first.
void DCImpl::fill_path(const QPainterPath& dp, int rop2) {
    if (brush_null() || dp.isEmpty()) return;
    QPainter* p = begin_draw(rop2);
    if (!p) return;
    p->setPen(Qt::NoPen);
    p->setBrush(qbrush());
    p->drawPath(dp);
}

void DCImpl::fill_rect(const QRect& r, const QBrush& b, int rop2) {
    if (r.isEmpty()) return;
    // A plain colour is first offered to store_rect(); the painter is begun only when that
    // declines.
    if (b.style() == Qt::SolidPattern && store_rect(r, b.color().rgba(), rop2)) return;
    QPainter* p = begin_draw(rop2);
    if (!p) return;
    p->fillRect(r, b);
}

// Fills a device rectangle with the current brush, building a Qt brush only for hatches and
// patterns.
void DCImpl::fill_brush(const QRect& r, int rop2) {
    const BrushData& b = brush();
    switch (b.style) {
    case BS_NULL: return;
    case BS_HATCHED:
    case BS_PATTERN: fill_rect(r, qbrush(), rop2); return;
    default: fill_solid(r, rgb(b.color), rop2); return; // solid, as qbrush() makes it
    }
}

QPainterPath DCImpl::map_path(const QPainterPath& logical) const {
    QPainterPath p = xf().map(logical);
    // The fill rule is copied by hand so that overlapping parts fill the same way after mapping.
    p.setFillRule(logical.fillRule());
    return p;
}

// Shortcut for Polygon: returns true when the figure is finished, including the single point that
// draws nothing, and false when the caller has to draw it the usual way. It takes device points,
// so a logical box that a rotation tilts is not accepted here.
bool DCImpl::fill_upright_box(const QPoint* pts) {
    // The four corners of an upright box, in either turn.
    const bool across =
        pts[0].y() == pts[1].y() && pts[1].x() == pts[2].x() && pts[2].y() == pts[3].y() && pts[3].x() == pts[0].x();
    const bool down =
        pts[0].x() == pts[1].x() && pts[1].y() == pts[2].y() && pts[2].x() == pts[3].x() && pts[3].y() == pts[0].y();
    if (!across && !down) return false;
    // QRect built from two points includes both corners: (2,2) and (5,4) give a box 4 wide and 3
    // high, which is the outline's own extent.
    const QRect box(QPoint(std::min(pts[0].x(), pts[2].x()), std::min(pts[0].y(), pts[2].y())),
                    QPoint(std::max(pts[0].x(), pts[2].x()), std::max(pts[0].y(), pts[2].y())));
    if (!one_colour_boxes() || !own_pixels()) return false;
    // A solid one-pixel pen of the brush's own colour: the outline's pixels and the inside are the
    // whole box, its right and bottom edges included; a box of no width or height is its line,
    // one of a single point nothing.
    return box.width() == 1 && box.height() == 1 ? true : fill_solid(box, rgb(brush().color), R2_COPYPEN);
}

// Tells whether outline and inside would come out as one plain colour, so that a box can be a
// single fill. It needs copy mode because other modes mix with what is below, and no open path
// because figures are then collected, not drawn.
bool DCImpl::one_colour_boxes() const {
    const BrushData& b = brush();
    const bool solid = b.style != BS_NULL && b.style != BS_HATCHED && b.style != BS_PATTERN;
    return s.rop2 == R2_COPYPEN && !path_open && solid && !pen_null() && pen_width() == 1 &&
           pen().line_style() == PS_SOLID && rgb(b.color) == rgb(pen().color);
}

// --- shapes --------------------------------------------------------------------------------------

void DCImpl::box_shape(int kind, int l, int t, int r, int b, int ew, int eh) {
    QTransform t_ = xf();
    QRect R = dev_rect(l, t, r, b);
    if (path_open) {
        QPainterPath sp;
        if (kind == 0) sp.addRect(QRectF(R.x(), R.y(), R.width(), R.height()));
        else if (kind == 1) sp.addEllipse(QRectF(R.x(), R.y(), R.width(), R.height()));
        else sp.addRoundedRect(QRectF(R.x(), R.y(), R.width(), R.height()), ew * scale() / 2, eh * scale() / 2);
        path.addPath(sp);
        return;
    }
    if (!simple(t_)) {
        QPainterPath lp;
        QRectF lr = QRectF(QPointF(l, t), QPointF(r, b)).normalized();
        if (kind == 0) lp.addRect(lr);
        else if (kind == 1) lp.addEllipse(lr);
        else lp.addRoundedRect(lr, ew / 2.0, eh / 2.0);
        QPainterPath dp = map_path(lp);
        // Fill first, then stroke, so the outline lies over the edge of the fill.
        fill_path(dp, s.rop2);
        stroke_path(dp);
        return;
    }
    if (R.isEmpty()) return;
    int w = pen_width();
    // The figure the pen covers: a wide pen is centred on the one-pixel outline (the extra pixel
    // of an even width lies left of and above it), PS_INSIDEFRAME keeps it inside the box.
    QRect F = R;
    // Example: a box over pixels 0 to 9 with a pen of 4 gives F from -2 to 10, 13 pixels wide, and
    // an inner area from 2 to 6. The bands cover -2 to 1 and 7 to 10, around the outline at 0 and
    // 9.
    if (w > 1 && pen().line_style() != PS_INSIDEFRAME)
        F = QRect(QPoint(R.left() - w / 2, R.top() - w / 2), QPoint(R.right() + (w - 1) / 2, R.bottom() + (w - 1) / 2));
    QRectF outer(F.x(), F.y(), F.width(), F.height());
    QRectF inner = outer.adjusted(w, w, -w, -w);
    // Dashed one-pixel pens are set apart because their outline has gaps and cannot be drawn as
    // solid bands.
    bool cosmetic_styled = w == 1 && !cosmetic_pattern(pen()).empty();
    if (kind == 0 && w > 0 && !cosmetic_styled && s.rop2 == R2_COPYPEN) {
        // A solid pen of the brush's own colour: the bands and the inside make the whole figure.
        const BrushData& b = brush();
        const bool solid = b.style != BS_NULL && b.style != BS_HATCHED && b.style != BS_PATTERN;
        if (solid && rgb(b.color) == rgb(pen().color)) {
            fill_solid(F, rgb(b.color), R2_COPYPEN);
            return;
        }
    }
    auto shape = [&](const QRectF& rc) {
        QPainterPath sp;
        if (kind == 1) sp.addEllipse(rc);
        else if (kind == 2) {
            // Radii are limited to half the rectangle, which matters for the inner shape: a radius
            // of 10 in an inner width of 12 becomes 6.
            double rx = std::min(ew * scale() / 2, rc.width() / 2);
            double ry = std::min(eh * scale() / 2, rc.height() / 2);
            sp.addRoundedRect(rc, rx, ry);
        } else {
            sp.addRect(rc);
        }
        return sp;
    };
    // Fill inside the pen.
    if (!brush_null()) {
        // With a pen, the fill stops where the pen begins, so no pixel gets both and mixing modes
        // act once; without one it takes the whole box.
        QRectF fr = w > 0 ? inner : outer;
        if (fr.width() > 0 && fr.height() > 0) {
            if (kind == 0) fill_brush(fr.toRect(), s.rop2);
            else fill_path(shape(fr), s.rop2);
        }
    }
    if (w == 0) return;
    if (cosmetic_styled && kind == 0) {
        QPolygon pts;
        pts << R.topLeft() << QPoint(R.right(), R.top()) << R.bottomRight() << QPoint(R.left(), R.bottom());
        stroke_polyline(pts, true);
        return;
    }
    if (cosmetic_styled) {
        // The path is one pixel smaller because its points are rounded to pixels: a box 10 wide
        // from 0 runs from 0 to 9, and the right edge does not spill onto pixel 10.
        stroke_path(shape(outer.adjusted(0, 0, -1, -1)));
        return;
    }
    if (kind == 0) {
        const QRgb pc = rgb(pen().color);
        // Four bands that do not overlap, so inverting modes touch each pixel once.
        if (2 * w >= F.width() || 2 * w >= F.height()) {
            fill_solid(F, pc, s.rop2);
            return;
        }
        fill_solid(QRect(F.left(), F.top(), F.width(), w), pc, s.rop2);
        fill_solid(QRect(F.left(), F.bottom() - w + 1, F.width(), w), pc, s.rop2);
        // The side bands leave out the corners that the top and bottom bands already hold. A 10 by
        // 6 figure with pen 1 takes 10 + 10 + 4 + 4 = 28 pixels.
        fill_solid(QRect(F.left(), F.top() + w, w, F.height() - 2 * w), pc, s.rop2);
        fill_solid(QRect(F.right() - w + 1, F.top() + w, w, F.height() - 2 * w), pc, s.rop2);
        return;
    }
    QPainter* p = begin_draw(s.rop2);
    if (!p) return;
    QPainterPath band = shape(outer);
    if (inner.width() > 0 && inner.height() > 0) band.addPath(shape(inner));
    // With the odd-even rule the inner shape cuts a hole in the outer one, leaving just the pen's
    // band. If the inner shape has no area it is not added and the whole figure is painted.
    band.setFillRule(Qt::OddEvenFill);
    p->setPen(Qt::NoPen);
    p->setBrush(color(pen().color));
    p->drawPath(band);
}

// Turns the GDI description of an arc, a bounding box and two points that give directions from its
// centre, into Qt's box, start angle and sweep in degrees, counter-clockwise positive. Returns
// false for a box without width or height and leaves the outputs untouched.
bool DCImpl::arc_geometry(int l, int t, int r, int b, int x1, int y1, int x2, int y2, QRectF* box, double* start,
                          double* sweep) const {
    QPoint p1 = dev(l, t), p2 = dev(r, b);
    QRectF R = QRectF(QPointF(p1), QPointF(p2)).normalized();
    if (R.width() <= 0 || R.height() <= 0) return false;
    double cx = R.center().x(), cy = R.center().y(), a = R.width() / 2, bb = R.height() / 2;
    QPoint s1 = dev(x1, y1), s2 = dev(x2, y2);
    // Offsets are divided by the half axes, so the angle is measured on the ellipse stretched to a
    // circle, as arcTo() expects. The y offset is negated because device y grows downwards. In a
    // box 200 by 100 at the origin, (200,50) gives 0 and (100,0) gives 90.
    auto angle = [&](QPoint q) { return std::atan2(-(q.y() - cy) / bb, (q.x() - cx) / a) * 180 / std::numbers::pi; };
    double t1 = angle(s1), t2 = angle(s2);
    // The difference lies between -360 and 360; adding 720 keeps it positive for fmod. Start 0 and
    // end 90 give 90 counter-clockwise, or -270 when the direction is clockwise. Equal angles mean
    // the full ellipse, not an empty arc.
    double ccw = std::fmod(t2 - t1 + 720.0, 360.0);
    if (ccw == 0) ccw = 360;
    *box = R;
    *start = t1;
    *sweep = s.arc_dir == AD_CLOCKWISE ? -(ccw == 360 ? 360 : 360 - ccw) : ccw;
    return true;
}

// Inverse of the angle step in arc_geometry(): the device point on the ellipse for a Qt angle.
QPointF DCImpl::arc_point(const QRectF& R, double deg) const {
    double rad = deg * std::numbers::pi / 180;
    return QPointF(R.center().x() + R.width() / 2 * std::cos(rad), R.center().y() - R.height() / 2 * std::sin(rad));
}

// --- lines and shapes ----------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = d->s.cur;
    d->s.cur = CPoint(x, y);
    // In an open path this starts a new subpath; otherwise only the stored position changes.
    if (d->path_open) d->path.moveTo(d->dev(x, y));
    return old;
}

bool CDC::LineTo(int x, int y) {
    // The start is mapped before the current position is overwritten with the new end.
    QPoint a = d->dev(d->s.cur), b = d->dev(x, y);
    d->s.cur = CPoint(x, y);
    if (d->path_open) {
        // Without this an empty QPainterPath would begin its first line at (0,0).
        if (d->path.elementCount() == 0) d->path.moveTo(a);
        d->path.lineTo(b);
        return true;
    }
    QPolygon pts;
    pts << a << b;
    d->stroke_polyline(pts, false);
    return true;
}

CPoint CDC::GetCurrentPosition() const { return d->s.cur; }

// Draws through its own points only and neither reads nor moves the current position.
bool CDC::Polyline(const CPoint* points, int count) {
    if (!points || count < 2) return false;
    QPolygon pts;
    for (int i = 0; i < count; ++i) pts << d->dev(points[i]);
    if (d->path_open) {
        d->path.moveTo(pts[0]);
        for (int i = 1; i < count; ++i) d->path.lineTo(pts[i]);
        return true;
    }
    d->stroke_polyline(pts, false);
    return true;
}

bool CDC::Polygon(const CPoint* points, int count) {
    if (!points || count < 2) return false;
    // Four corners may form a box of one colour, which is a single fill; if fill_upright_box()
    // declines, the general route below runs.
    if (count == 4 && !d->path_open) {
        const QPoint box[4] = {d->dev(points[0]), d->dev(points[1]), d->dev(points[2]), d->dev(points[3])};
        if (d->fill_upright_box(box)) return true;
    }
    QPolygon pts;
    pts.reserve(count);
    for (int i = 0; i < count; ++i) pts << d->dev(points[i]);
    if (d->path_open) {
        d->path.addPolygon(QPolygonF(pts));
        d->path.closeSubpath();
        return true;
    }
    QPainterPath fp;
    fp.addPolygon(QPolygonF(pts));
    fp.closeSubpath();
    fp.setFillRule(d->fill_rule());
    d->fill_path(fp, d->s.rop2);
    // The outline comes after the fill and covers its edge.
    d->stroke_polyline(pts, true);
    return true;
}

namespace {

// Four logical corners of an upright box, in either turn.
bool upright_box(const CPoint* p) {
    return (p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x) ||
           (p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y);
}

} // namespace

// Draws several polygons of count points each, stored one after another. Four-cornered figures in
// one plain colour are gathered as boxes and stored together; the others go through Polygon one by
// one.
bool CDC::Polygons(const CPoint* points, int count, int polygons) {
    if (!points || count < 2 || polygons < 0) return false;
    if (count != 4 || !d->one_colour_boxes()) {
        // The index is widened before multiplying, so a large k times count cannot overflow int.
        for (int k = 0; k < polygons; ++k) Polygon(points + std::size_t(k) * count, count);
        return true;
    }
    // Every figure is of the one colour copied, so the boxes can be stored after the others.
    d->boxes.clear();
    for (int k = 0; k < polygons; ++k) {
        const CPoint* p = points + std::size_t(k) * 4;
        if (!upright_box(p)) {
            Polygon(p, 4);
            continue;
        }
        const int l = std::min(p[0].x, p[2].x), r = std::max(p[0].x, p[2].x);
        const int t = std::min(p[0].y, p[2].y), b = std::max(p[0].y, p[2].y);
        // Boxes are kept in logical units with right and bottom exclusive, hence the + 1: corners
        // (2,2) and (6,5) become 2, 2, 7, 6.
        if (l != r || t != b) d->boxes.emplace_back(l, t, r + 1, b + 1); // a single point draws nothing
    }
    if (d->boxes.empty() || d->store_rects(d->boxes.data(), int(d->boxes.size()), d->rgb(d->brush().color)))
        return true;
    // Elsewhere each box is one fill of its whole area: the pixels of its outline and inside on a
    // raster, an exact rectangle on a vector device (a PDF), where an outline would be a hairline.
    if (d->simple(d->xf())) {
        for (const CRect& box : d->boxes)
            d->fill_solid(d->dev_rect(box.left, box.top, box.right, box.bottom), d->rgb(d->brush().color), R2_COPYPEN);
        return true;
    }
    // Only the boxes are drawn here; the other figures were already drawn while the list was
    // gathered.
    for (int k = 0; k < polygons; ++k) {
        const CPoint* p = points + std::size_t(k) * 4;
        if (upright_box(p)) Polygon(p, 4);
    }
    return true;
}

// Chains cubic curves, each taking two control points and an end point. The start is either the
// given current point or the first entry of pts, so 7 points with their own start make two curves.
static QPainterPath bezier_path(const QPolygon& pts, bool from_current, QPoint current) {
    QPainterPath p;
    int i = 0;
    if (from_current) p.moveTo(current);
    else p.moveTo(pts[i++]);
    for (; i + 2 < pts.size(); i += 3) p.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    return p;
}

bool CDC::PolyBezier(const CPoint* points, int count) {
    // One start point plus three per curve: 4, 7, 10 and so on.
    if (!points || count < 4 || (count - 1) % 3 != 0) return false;
    QPolygon pts;
    for (int i = 0; i < count; ++i) pts << d->dev(points[i]);
    QPainterPath bp = bezier_path(pts, false, QPoint());
    if (d->path_open) {
        d->path.connectPath(bp);
        return true;
    }
    d->stroke_path(bp);
    return true;
}

bool CDC::PolyBezierTo(const CPoint* points, int count) {
    // The current position is the start, so the count is a plain multiple of three.
    if (!points || count < 3 || count % 3 != 0) return false;
    QPolygon pts;
    for (int i = 0; i < count; ++i) pts << d->dev(points[i]);
    QPainterPath bp = bezier_path(pts, true, d->dev(d->s.cur));
    d->s.cur = points[count - 1];
    if (d->path_open) {
        if (d->path.elementCount() == 0) d->path.moveTo(d->dev(d->s.cur));
        for (int i = 0; i + 2 < pts.size(); i += 3) d->path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
        return true;
    }
    d->stroke_path(bp);
    return true;
}

bool CDC::Rectangle(int l, int t, int r, int b) {
    d->box_shape(0, l, t, r, b, 0, 0);
    return true;
}

bool CDC::Ellipse(int l, int t, int r, int b) {
    d->box_shape(1, l, t, r, b, 0, 0);
    return true;
}

bool CDC::RoundRect(int l, int t, int r, int b, int ew, int eh) {
    d->box_shape(2, l, t, r, b, ew, eh);
    return true;
}

bool CDC::ArcTo(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    QRectF box;
    double start = 0, sweep = 0;
    if (!d->arc_geometry(l, t, r, b, x1, y1, x2, y2, &box, &start, &sweep)) return false;
    // The end is the point reached after the sweep, on the ellipse itself, and not the caller's
    // x2, y2, which only gives a direction.
    QPointF from = d->arc_point(box, start), to = d->arc_point(box, start + sweep);
    QPainterPath ap;
    ap.moveTo(d->dev(d->s.cur));
    ap.lineTo(from);
    ap.arcTo(box, start, sweep);
    // Set after ap is begun, since ap starts at the old position; its first element also supplies
    // that old position to an empty open path below.
    d->s.cur = d->logical(to);
    if (d->path_open) {
        if (d->path.elementCount() == 0) d->path.moveTo(ap.elementAt(0));
        d->path.lineTo(from);
        d->path.arcTo(box, start, sweep);
        return true;
    }
    d->stroke_path(ap);
    return true;
}

// Unlike ArcTo, draws no line from the current position and leaves it where it was.
bool CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
    QRectF box;
    double start = 0, sweep = 0;
    if (!d->arc_geometry(l, t, r, b, x1, y1, x2, y2, &box, &start, &sweep)) return false;
    QPainterPath ap;
    ap.arcMoveTo(box, start);
    ap.arcTo(box, start, sweep);
    if (d->path_open) {
        d->path.connectPath(ap);
        return true;
    }
    d->stroke_path(ap);
    return true;
}

// Drops any earlier path, open or finished. path_open marks the collecting stage and path_ready
// the finished one; the two are never set together here.
bool CDC::BeginPath() {
    d->path = QPainterPath();
    d->path_open = true;
    d->path_ready = false;
    return true;
}

bool CDC::EndPath() {
    if (!d->path_open) return false;
    d->path_open = false;
    d->path_ready = true;
    return true;
}

bool CDC::AbortPath() {
    d->path = QPainterPath();
    d->path_open = d->path_ready = false;
    return true;
}

bool CDC::CloseFigure() {
    if (!d->path_open) return false;
    d->path.closeSubpath();
    return true;
}

bool CDC::FillPath() {
    if (!d->path_ready) return false;
    QPainterPath p = d->path;
    // The rule is set on a copy at fill time, so the mode in force now counts, not the one at
    // BeginPath.
    p.setFillRule(d->fill_rule());
    d->fill_path(p, d->s.rop2);
    // The path is used up: a second fill or stroke without a new BeginPath returns false.
    AbortPath();
    return true;
}

bool CDC::StrokePath() {
    if (!d->path_ready) return false;
    d->stroke_path(d->path);
    AbortPath();
    return true;
}

bool CDC::StrokeAndFillPath() {
    if (!d->path_ready) return false;
    QPainterPath p = d->path;
    p.setFillRule(d->fill_rule());
    d->fill_path(p, d->s.rop2);
    d->stroke_path(p);
    AbortPath();
    return true;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    const QRgb rgb = d->rgb(c);
    if (!d->fill_solid(QRect(d->dev(x, y), QSize(1, 1)), rgb, R2_COPYPEN)) return CLR_INVALID;
    // Returns the colour as converted for this device, which may differ from the one asked for.
    return from_qrgb(rgb);
}

COLORREF CDC::GetPixel(int x, int y) const {
    if (!d->image || d->image->isNull()) return CLR_INVALID;
    d->flush();
    QPoint p = d->dev(x, y);
    // Pixels outside the image or the clip region report CLR_INVALID; the test uses the mapped
    // device point.
    if (!d->image->rect().contains(p)) return CLR_INVALID;
    if (d->s.has_clip && !d->s.clip.contains(p)) return CLR_INVALID;
    return from_qrgb(d->image->pixel(p));
}

void CDC::FillSolidRect(const CRect& r, COLORREF c) {
    // The background colour stays changed after the call, which affects later opaque gaps, hatches
    // and mono patterns.
    SetBkColor(c);
    d->fill_solid(d->dev_rect(r.left, r.top, r.right, r.bottom), d->rgb(c), R2_COPYPEN);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) { FillSolidRect(CRect(x, y, x + cx, y + cy), c); }

bool CDC::FillRect(const CRect& r, CBrush* brush) {
    if (!brush || !brush->data()) return false;
    const auto& solid = static_cast<const BrushData&>(*brush->data());
    if (solid.style == BS_SOLID) {
        // A solid brush needs no painter brush.
        d->fill_solid(d->dev_rect(r.left, r.top, r.right, r.bottom), d->rgb(solid.color), R2_COPYPEN);
        return true;
    }
    auto saved_brush = d->s.brush;
    // qbrush() and brush_null() read the current brush, so the given one is put in its place for
    // the call and the old one restored after. A null brush draws nothing yet still counts as
    // success.
    d->s.brush = brush->data();
    if (!d->brush_null()) d->fill_rect(d->dev_rect(r.left, r.top, r.right, r.bottom), d->qbrush(), R2_COPYPEN);
    d->s.brush = saved_brush;
    return true;
}

bool CDC::FillRects(const CRect* rects, int count, CBrush* brush) {
    if (!brush || !brush->data()) return false;
    if (count <= 0) return true;
    const auto& b = static_cast<const BrushData&>(*brush->data());
    if (b.style == BS_SOLID &&
        (d->store_rects(rects, count, d->rgb(b.color)) || d->fill_vector_rects(rects, count, d->rgb(b.color))))
        return true;
    // Reached by hatched and pattern brushes, and by solid ones when neither batch routine took
    // the rectangles.
    for (int i = 0; i < count; ++i) FillRect(rects[i], brush);
    return true;
}

// Passes a set of boxes and the places for them to store_stamps(). All figures are checked before
// that call, so a false caused by an unsuitable figure leaves nothing drawn and the caller can
// draw another way.
bool CDC::PolygonsAt(const CPoint* points, int count, int polygons, const CPoint* places, int places_count) {
    if (!points || !places || count != 4 || polygons < 0 || !d->one_colour_boxes()) return false;
    d->boxes.clear();
    for (int k = 0; k < polygons; ++k) {
        const CPoint* p = points + std::size_t(k) * 4;
        if (!upright_box(p)) return false;
        const int l = std::min(p[0].x, p[2].x), r = std::max(p[0].x, p[2].x);
        const int t = std::min(p[0].y, p[2].y), b = std::max(p[0].y, p[2].y);
        if (l != r || t != b) d->boxes.emplace_back(l, t, r + 1, b + 1); // a single point draws nothing
    }
    return d->store_stamps(d->boxes.data(), int(d->boxes.size()), places, places_count, d->rgb(d->brush().color));
}

bool CDC::FillRings(int x, int y, const int* radii, int count, int pen_width, COLORREF colour) {
    if (!radii || count < 0 || d->path_open) return false;
    return d->store_rings(x, y, radii, count, pen_width, d->rgb(colour));
}

bool CDC::FrameRect(const CRect& r, CBrush* brush) {
    if (!brush || !brush->data()) return false;
    CRect n = r;
    // Sides are put in order first, because the strips below are measured inwards from right and
    // bottom.
    n.NormalizeRect();
    FillRect(CRect(n.left, n.top, n.right, n.top + 1), brush);
    FillRect(CRect(n.left, n.bottom - 1, n.right, n.bottom), brush);
    // The side strips start one below the top and stop one above the bottom, so corners are not
    // painted twice.
    FillRect(CRect(n.left, n.top + 1, n.left + 1, n.bottom - 1), brush);
    FillRect(CRect(n.right - 1, n.top + 1, n.right, n.bottom - 1), brush);
    return true;
}

bool CDC::InvertRect(const CRect& r) {
    // R2_NOT inverts what is already there and ignores the source colour, so the black passed here
    // has no effect; a second call on the same area restores it.
    d->fill_solid(d->dev_rect(r.left, r.top, r.right, r.bottom), qRgb(0, 0, 0), R2_NOT);
    return true;
}

} // namespace platform
