#include "platform/gdi/CDC.h"

#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/FontMetrics.h"
#include "platform/gdi/GdiData.h"
#include "platform/gdi/QtFont.h"

namespace platform {

using namespace gdi_detail;

namespace {

// Stock objects shared by every context.
CGdiObject* stock_object(int index) {
    static CPen pens[3];
    static CBrush brushes[6];
    static CFont fonts[2];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 6; ++i) brushes[i].CreateStockObject(WHITE_BRUSH + i);
        pens[0].CreateStockObject(WHITE_PEN);
        pens[1].CreateStockObject(BLACK_PEN);
        pens[2].CreateStockObject(NULL_PEN);
        fonts[0].CreateStockObject(SYSTEM_FONT);
        fonts[1].CreateStockObject(DEFAULT_GUI_FONT);
        made = true;
    }
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return &brushes[index];
    if (index >= WHITE_PEN && index <= NULL_PEN) return &pens[index - WHITE_PEN];
    if (index == SYSTEM_FONT) return &fonts[0];
    if (index == DEFAULT_GUI_FONT) return &fonts[1];
    return nullptr;
}

int screen_dpi() {
    if (auto* s = QGuiApplication::primaryScreen()) return int(std::lround(s->logicalDotsPerInchY()));
    return 96;
}

QPainter::CompositionMode rop2_mode(int rop) {
    switch (rop) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

bool rop3_mode(DWORD rop, QPainter::CompositionMode* mode) {
    switch (rop) {
    case SRCCOPY: *mode = QPainter::CompositionMode_Source; return true;
    case SRCAND: *mode = QPainter::RasterOp_SourceAndDestination; return true;
    case SRCPAINT: *mode = QPainter::RasterOp_SourceOrDestination; return true;
    case SRCINVERT: *mode = QPainter::RasterOp_SourceXorDestination; return true;
    case SRCERASE: *mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case NOTSRCCOPY: *mode = QPainter::RasterOp_NotSource; return true;
    case NOTSRCERASE: *mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case MERGEPAINT: *mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    default: return false;
    }
}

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
        for (DWORD d : pen.user_dashes) v.push_back(int(std::max<DWORD>(d, 1)));
        return v;
    }
    default: return {};
    }
}

std::vector<int> geometric_pattern(const PenData& pen) {
    switch (pen.line_style()) {
    case PS_DASH: return {3, 1};
    case PS_DOT: return {1, 1};
    case PS_DASHDOT: return {3, 1, 1, 1};
    case PS_DASHDOTDOT: return {3, 1, 1, 1, 1, 1};
    case PS_USERSTYLE: {
        std::vector<int> v;
        int w = std::max(1, pen.width);
        for (DWORD d : pen.user_dashes) v.push_back(std::max(1, int(d) / w));
        return v;
    }
    default: return {};
    }
}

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
            case HS_BDIAGONAL: on = x + y == 7; break;
            case HS_CROSS: on = x == 0 || y == 0; break;
            case HS_DIAGCROSS: on = x == y || x + y == 7; break;
            }
            if (on) img.setPixel(x, y, 0);
        }
    return img;
}

} // namespace

// ------------------------------------------------------------------------------------------------

struct CDC::Impl {
    enum class Target { None, Image, Painter, Printer, Memory, Info };

    struct State {
        int map_mode = MM_TEXT;
        QPoint win_org, vp_org;
        QSize win_ext{1, 1}, vp_ext{1, 1};
        int graphics_mode = GM_COMPATIBLE;
        QTransform world;
        COLORREF text = 0, bk = RGB(255, 255, 255);
        int bk_mode = OPAQUE, rop2 = R2_COPYPEN, fill_mode = ALTERNATE;
        int arc_dir = AD_COUNTERCLOCKWISE, stretch_mode = BLACKONWHITE;
        unsigned align = TA_LEFT | TA_TOP;
        CPoint cur;
        std::shared_ptr<GdiData> pen, brush, font;
        CPen* pen_obj = nullptr;
        CBrush* brush_obj = nullptr;
        CFont* font_obj = nullptr;
        bool has_clip = false;
        QRegion clip;
    };

    Target target = Target::None;
    QImage* image = nullptr;  // raster target: the attached image or the selected bitmap
    QPainter* ext_painter = nullptr;
    QPainter own_painter;
    QPagedPaintDevice* paged = nullptr;
    int pages_started = 0;
    bool doc_open = false;
    int dpi_x = 96, dpi_y = 96;

    State s;
    std::vector<State> saved;

    CBitmap default_bitmap;
    std::shared_ptr<BitmapData> bitmap;
    CBitmap* bitmap_obj = nullptr;

    bool path_open = false, path_ready = false;
    QPainterPath path;

    Impl() { reset_objects(); }

    void reset_objects() {
        s.pen_obj = static_cast<CPen*>(stock_object(BLACK_PEN));
        s.brush_obj = static_cast<CBrush*>(stock_object(WHITE_BRUSH));
        s.font_obj = static_cast<CFont*>(stock_object(SYSTEM_FONT));
        s.pen = s.pen_obj->data();
        s.brush = s.brush_obj->data();
        s.font = s.font_obj->data();
    }

    const PenData& pen() const { return static_cast<const PenData&>(*s.pen); }
    const BrushData& brush() const { return static_cast<const BrushData&>(*s.brush); }
    const FontData& font() const { return static_cast<const FontData&>(*s.font); }

    bool mono() const { return target == Target::Memory && bitmap && bitmap->bits_pixel == 1; }

    QColor color(COLORREF c) const { return QColor(to_qrgb(mono() ? to_mono(c) : c)); }

    // --- painter ----------------------------------------------------------------------------
    QPainter* painter() {
        if (ext_painter) return ext_painter;
        if (own_painter.isActive()) return &own_painter;
        if ((target == Target::Image || target == Target::Memory) && image && !image->isNull()) {
            if (!own_painter.begin(image)) return nullptr;
            setup(&own_painter);
            return &own_painter;
        }
        return nullptr;
    }

    static void setup(QPainter* p) {
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setRenderHint(QPainter::TextAntialiasing, false);
        p->setRenderHint(QPainter::SmoothPixmapTransform, false);
        p->resetTransform();
        p->setClipping(false);
    }

    void end_painter() {
        if (own_painter.isActive()) own_painter.end();
    }

    void release_bitmap() {
        end_painter();
        if (bitmap && bitmap->owner == this) bitmap->owner = nullptr;
        bitmap.reset();
        bitmap_obj = nullptr;
        image = nullptr;
    }

    void release() {
        release_bitmap();
        if (ext_painter) ext_painter->restore();
        ext_painter = nullptr;
        end_painter();
        paged = nullptr;
        doc_open = false;
        target = Target::None;
    }

    // Whether pixels can be drawn exactly (raster engine) rather than as vector shapes.
    bool raster(QPainter* p) const {
        return p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster;
    }

    // Prepares a painter for one primitive: clip, composition mode. Null: nothing to draw.
    QPainter* begin_draw(int rop2) {
        QPainter* p = painter();
        if (!p) return nullptr;
        if (rop2 == R2_NOP) return nullptr;
        p->resetTransform();
        if (s.has_clip) p->setClipRegion(s.clip);
        else p->setClipping(false);
        p->setCompositionMode(raster(p) ? rop2_mode(rop2) : QPainter::CompositionMode_SourceOver);
        return p;
    }

    // --- mapping ----------------------------------------------------------------------------
    QTransform page() const {
        double sx = 1, sy = 1;
        auto units = [&](double per_inch) {
            sx = dpi_x / per_inch;
            sy = -dpi_y / per_inch;
        };
        switch (s.map_mode) {
        case MM_LOMETRIC: units(254); break;
        case MM_HIMETRIC: units(2540); break;
        case MM_LOENGLISH: units(100); break;
        case MM_HIENGLISH: units(1000); break;
        case MM_TWIPS: units(1440); break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            sx = s.win_ext.width() ? double(s.vp_ext.width()) / s.win_ext.width() : 1;
            sy = s.win_ext.height() ? double(s.vp_ext.height()) / s.win_ext.height() : 1;
            if (s.map_mode == MM_ISOTROPIC) {
                double m = std::min(std::abs(sx), std::abs(sy));
                sx = sx < 0 ? -m : m;
                sy = sy < 0 ? -m : m;
            }
            break;
        default: break;
        }
        return QTransform(sx, 0, 0, sy, s.vp_org.x() - s.win_org.x() * sx,
                          s.vp_org.y() - s.win_org.y() * sy);
    }

    QTransform xf() const {
        return s.graphics_mode == GM_ADVANCED ? s.world * page() : page();
    }

    // Only scaling and translation: shapes stay axis-aligned on the device.
    bool simple(const QTransform& t) const { return t.type() <= QTransform::TxScale; }

    static QPoint round_point(QPointF p) {
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }
    QPoint dev(int x, int y) const { return round_point(xf().map(QPointF(x, y))); }
    QPoint dev(CPoint p) const { return dev(p.x, p.y); }

    // Logical length along x as device pixels.
    double scale() const {
        QTransform t = xf();
        QPointF a = t.map(QPointF(0, 0)), b = t.map(QPointF(1, 0)), c = t.map(QPointF(0, 1));
        return (std::hypot(b.x() - a.x(), b.y() - a.y()) + std::hypot(c.x() - a.x(), c.y() - a.y())) / 2;
    }

    // Device rectangle of a logical box, normalised; the right and bottom edges lie outside.
    QRect dev_rect(int l, int t, int r, int b) const {
        QPoint p1 = dev(l, t), p2 = dev(r, b);
        return QRect(QPoint(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                     QPoint(std::max(p1.x(), p2.x()) - 1, std::max(p1.y(), p2.y()) - 1));
    }

    // --- pens -------------------------------------------------------------------------------
    bool pen_null() const { return pen().line_style() == PS_NULL; }
    int pen_width() const {
        if (pen_null()) return 0;
        int w = pen().width;
        if (w <= 1) return 1;
        return std::max(1, int(std::lround(w * scale())));
    }

    QPen qpen() const {
        const PenData& pd = pen();
        int w = pen_width();
        QPen qp(color(pd.color));
        if (w <= 1) {
            qp.setWidth(0);
            qp.setCapStyle(Qt::FlatCap);
        } else {
            qp.setWidth(w);
            int cap = pd.style & PS_ENDCAP_MASK, join = pd.style & PS_JOIN_MASK;
            qp.setCapStyle(cap == PS_ENDCAP_FLAT ? Qt::FlatCap
                           : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : Qt::RoundCap);
            qp.setJoinStyle(join == PS_JOIN_MITER ? Qt::MiterJoin
                            : join == PS_JOIN_BEVEL ? Qt::BevelJoin : Qt::RoundJoin);
            qp.setMiterLimit(10);
        }
        // Dashes: pixels for one-pixel pens, pen widths for geometric ones (a plain pen wider
        // than one pixel is solid).
        std::vector<int> pattern;
        if (w <= 1) pattern = cosmetic_pattern(pd);
        else if (pd.geometric()) pattern = geometric_pattern(pd);
        if (!pattern.empty()) {
            QList<qreal> dashes;
            for (int v : pattern) dashes << v;
            qp.setDashPattern(dashes);
        }
        return qp;
    }

    // One-pixel line from a to b leaving out b, the points in `on` and the style gaps in `off`.
    static void bresenham(QPoint a, QPoint b, const std::vector<int>& pattern, int& phase,
                          QPolygon& on, QPolygon& off) {
        int period = 0;
        for (int v : pattern) period += v;
        int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
        int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
        int n = std::max(dx, dy);
        int x = a.x(), y = a.y();
        int err = (dx > dy ? dx : -dy) / 2;
        for (int i = 0; i < n; ++i) {
            bool lit = true;
            if (period > 0) {
                int pos = phase % period, k = 0;
                while (pos >= pattern[k]) pos -= pattern[k++];
                lit = (k % 2) == 0;
                ++phase;
            }
            (lit ? on : off) << QPoint(x, y);
            int e2 = err;
            if (e2 > -dx) { err -= dy; x += sx; }
            if (e2 < dy) { err += dx; y += sy; }
        }
    }

    // Strokes a device polyline with the pen (closed: back to the first point).
    void stroke_polyline(const QPolygon& pts, bool closed) {
        if (pen_null() || pts.size() < 2) return;
        QPainter* p = begin_draw(s.rop2);
        if (!p) return;
        int w = pen_width();
        if (w <= 1 && raster(p)) {
            auto pattern = cosmetic_pattern(pen());
            QPolygon on, off;
            int phase = 0;
            for (int i = 1; i < pts.size(); ++i) bresenham(pts[i - 1], pts[i], pattern, phase, on, off);
            if (closed) bresenham(pts.back(), pts.front(), pattern, phase, on, off);
            p->setBrush(Qt::NoBrush);
            p->setPen(QPen(color(pen().color), 0));
            if (!on.isEmpty()) p->drawPoints(on);
            if (!off.isEmpty() && s.bk_mode == OPAQUE) {
                p->setPen(QPen(color(s.bk), 0));
                p->drawPoints(off);
            }
            return;
        }
        p->setPen(qpen());
        p->setBrush(Qt::NoBrush);
        if (closed) p->drawPolygon(pts);
        else p->drawPolyline(pts);
    }

    void stroke_path(const QPainterPath& dp) {
        if (pen_null() || dp.isEmpty()) return;
        QPainter* p = begin_draw(s.rop2);
        if (!p) return;
        if (pen_width() <= 1 && raster(p)) {
            // One-pixel curves go through the line rule, so their ends sit where lines' do.
            for (const QPolygonF& sub : dp.toSubpathPolygons()) {
                QPolygon pts;
                for (const QPointF& q : sub) {
                    QPoint r = round_point(q);
                    if (pts.isEmpty() || pts.back() != r) pts << r;
                }
                if (pts.size() >= 2) stroke_polyline(pts, false);
            }
            return;
        }
        p->setPen(qpen());
        p->setBrush(Qt::NoBrush);
        p->drawPath(dp);
    }

    // --- brushes ----------------------------------------------------------------------------
    bool brush_null() const { return brush().style == BS_NULL; }

    QBrush qbrush() const {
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
                    if (b.style == BS_HATCHED)
                        c = black ? color(b.color).rgb()
                                  : (s.bk_mode == OPAQUE ? color(s.bk).rgb() : qRgba(0, 0, 0, 0));
                    else if (mono_pat)
                        c = black ? color(s.text).rgb() : color(s.bk).rgb();
                    else
                        c = color(from_qrgb(c)).rgb();
                    tex.setPixel(x, y, c);
                }
            return QBrush(tex);
        }
        case BS_NULL: return Qt::NoBrush;
        default: return QBrush(color(b.color));
        }
    }

    void fill_path(const QPainterPath& dp, int rop2) {
        if (brush_null() || dp.isEmpty()) return;
        QPainter* p = begin_draw(rop2);
        if (!p) return;
        p->setPen(Qt::NoPen);
        p->setBrush(qbrush());
        p->drawPath(dp);
    }

    void fill_rect(const QRect& r, const QBrush& b, int rop2) {
        if (r.isEmpty()) return;
        QPainter* p = begin_draw(rop2);
        if (!p) return;
        p->fillRect(r, b);
    }

    Qt::FillRule fill_rule() const { return s.fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill; }

    QPainterPath map_path(const QPainterPath& logical) const {
        QPainterPath p = xf().map(logical);
        p.setFillRule(logical.fillRule());
        return p;
    }

    // Rectangle, ellipse or rounded rectangle (kind 0, 1, 2) with the pen inside the box.
    void box_shape(int kind, int l, int t, int r, int b, int ew, int eh) {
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
            fill_path(dp, s.rop2);
            stroke_path(dp);
            return;
        }
        if (R.isEmpty()) return;
        int w = pen_width();
        QRectF outer(R.x(), R.y(), R.width(), R.height());
        QRectF inner = outer.adjusted(w, w, -w, -w);
        bool cosmetic_styled = w == 1 && !cosmetic_pattern(pen()).empty();
        auto shape = [&](const QRectF& rc) {
            QPainterPath sp;
            if (kind == 1) sp.addEllipse(rc);
            else if (kind == 2) {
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
            QRectF fr = w > 0 ? inner : outer;
            if (fr.width() > 0 && fr.height() > 0) {
                if (kind == 0) fill_rect(fr.toRect(), qbrush(), s.rop2);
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
            stroke_path(shape(outer.adjusted(0, 0, -1, -1)));
            return;
        }
        QPainter* p = begin_draw(s.rop2);
        if (!p) return;
        QColor pc = color(pen().color);
        if (kind == 0) {
            // Four bands that do not overlap, so inverting modes touch each pixel once.
            if (2 * w >= R.width() || 2 * w >= R.height()) {
                p->fillRect(R, pc);
                return;
            }
            p->fillRect(QRect(R.left(), R.top(), R.width(), w), pc);
            p->fillRect(QRect(R.left(), R.bottom() - w + 1, R.width(), w), pc);
            p->fillRect(QRect(R.left(), R.top() + w, w, R.height() - 2 * w), pc);
            p->fillRect(QRect(R.right() - w + 1, R.top() + w, w, R.height() - 2 * w), pc);
            return;
        }
        QPainterPath band = shape(outer);
        if (inner.width() > 0 && inner.height() > 0) band.addPath(shape(inner));
        band.setFillRule(Qt::OddEvenFill);
        p->setPen(Qt::NoPen);
        p->setBrush(pc);
        p->drawPath(band);
    }

    // Arc geometry on the device: box, start and sweep (degrees, Qt's counter-clockwise).
    bool arc_geometry(int l, int t, int r, int b, int x1, int y1, int x2, int y2, QRectF* box,
                      double* start, double* sweep) const {
        QPoint p1 = dev(l, t), p2 = dev(r, b);
        QRectF R = QRectF(QPointF(p1), QPointF(p2)).normalized();
        if (R.width() <= 0 || R.height() <= 0) return false;
        double cx = R.center().x(), cy = R.center().y(), a = R.width() / 2, bb = R.height() / 2;
        QPoint s1 = dev(x1, y1), s2 = dev(x2, y2);
        auto angle = [&](QPoint q) {
            return std::atan2(-(q.y() - cy) / bb, (q.x() - cx) / a) * 180 / std::numbers::pi;
        };
        double t1 = angle(s1), t2 = angle(s2);
        double ccw = std::fmod(t2 - t1 + 720.0, 360.0);
        if (ccw == 0) ccw = 360;
        *box = R;
        *start = t1;
        *sweep = s.arc_dir == AD_CLOCKWISE ? -(ccw == 360 ? 360 : 360 - ccw) : ccw;
        return true;
    }

    QPointF arc_point(const QRectF& R, double deg) const {
        double rad = deg * std::numbers::pi / 180;
        return QPointF(R.center().x() + R.width() / 2 * std::cos(rad),
                       R.center().y() - R.height() / 2 * std::sin(rad));
    }

    CPoint logical(QPointF d) const {
        QPointF l = xf().inverted().map(d);
        return CPoint(int(std::lround(l.x())), int(std::lround(l.y())));
    }

    // --- blits ------------------------------------------------------------------------------
    // The source pixels of a blit, converted for this context (monochrome rules).
    bool source_pixels(Impl& src, int xs, int ys, int ws, int hs, QImage* out) const {
        if (!src.image || src.image->isNull()) return false;
        QPoint a = src.dev(xs, ys), b = src.dev(xs + ws, ys + hs);
        QRect r = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                        QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
        if (r.isEmpty()) return false;
        QImage img = src.image->copy(r);  // outside the source: black
        img = img.convertToFormat(QImage::Format_RGB32);
        bool mirror_x = (b.x() < a.x()), mirror_y = (b.y() < a.y());
        if (mirror_x || mirror_y) img = img.mirrored(mirror_x, mirror_y);
        bool src_mono = src.mono();
        if (mono() && !src_mono) {
            QRgb key = to_qrgb(src.s.bk) & 0xFFFFFF;
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = (line[x] & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
            }
        } else if (src_mono && !mono()) {
            QRgb fg = color(s.text).rgb(), bg = color(s.bk).rgb();
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    line[x] = (line[x] & 0xFFFFFF) == 0 ? fg : bg;
            }
        }
        *out = img;
        return true;
    }

    // Plain copy without stretching between two images with no turn, no mirror and no clip,
    // pixel by pixel: the quick way for the small copies that turn bitmaps pixel by pixel.
    bool copy_pixels(Impl& src, int x, int y, int w, int h, int xs, int ys) {
        if (!image || image->isNull() || !src.image || src.image->isNull() || s.has_clip) return false;
        if (src.image == image) return false;  // overlapping copies go through a copy
        if (w <= 0 || h <= 0) return false;
        QTransform td = xf(), ts = src.xf();
        if (td.type() > QTransform::TxTranslate || ts.type() > QTransform::TxTranslate) return false;
        QPoint dp = dev(x, y), sp = src.dev(xs, ys);
        QRect dr = QRect(dp, QSize(w, h)).intersected(image->rect());
        if (dr.isEmpty()) return true;
        bool to_mono = mono() && !src.mono(), from_mono = src.mono() && !mono();
        QRgb key = to_qrgb(src.s.bk) & 0xFFFFFF;
        QRgb fg = color(s.text).rgb(), bg = color(s.bk).rgb();
        QRect srect = src.image->rect();
        for (int yy = dr.top(); yy <= dr.bottom(); ++yy) {
            auto* out = reinterpret_cast<QRgb*>(image->scanLine(yy));
            int sy = sp.y() + (yy - dp.y());
            for (int xx = dr.left(); xx <= dr.right(); ++xx) {
                int sx = sp.x() + (xx - dp.x());
                QRgb c = srect.contains(sx, sy) ? reinterpret_cast<const QRgb*>(src.image->constScanLine(sy))[sx]
                                                : 0xFF000000;
                if (to_mono) c = (c & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
                else if (from_mono) c = (c & 0xFFFFFF) == 0 ? fg : bg;
                out[xx] = c | 0xFF000000;
            }
        }
        return true;
    }

    // Draws converted pixels into the logical rectangle with a raster operation.
    bool put_pixels(const QImage& img, int x, int y, int w, int h, DWORD rop) {
        QPainter* p = begin_draw(R2_COPYPEN);
        if (!p) return false;
        QImage src = img;
        if (mono()) {
            for (int yy = 0; yy < src.height(); ++yy) {
                auto* line = reinterpret_cast<QRgb*>(src.scanLine(yy));
                for (int xx = 0; xx < src.width(); ++xx)
                    line[xx] = (to_qrgb(to_mono(from_qrgb(line[xx]))) & 0xFFFFFF) | (line[xx] & 0xFF000000);
            }
        }
        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;  // rop 0: blend
        if (rop != 0 && !rop3_mode(rop, &mode)) return false;
        if (!raster(p)) {
            // Vector devices have no raster operations: masks are drawn as transparency.
            if (rop == SRCAND || rop == SRCPAINT) {
                QRgb key = rop == SRCAND ? 0xFFFFFF : 0x000000;
                src = src.convertToFormat(QImage::Format_ARGB32);
                for (int yy = 0; yy < src.height(); ++yy) {
                    auto* line = reinterpret_cast<QRgb*>(src.scanLine(yy));
                    for (int xx = 0; xx < src.width(); ++xx)
                        if ((line[xx] & 0xFFFFFF) == key) line[xx] = 0;
                }
            }
            mode = QPainter::CompositionMode_SourceOver;
        }
        p->setCompositionMode(mode);
        QTransform t = xf();
        if (simple(t)) {
            QPoint a = dev(x, y), b = dev(x + w, y + h);
            QRect r(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                    QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
            if (r.isEmpty()) return true;
            if ((b.x() < a.x()) || (b.y() < a.y()))
                src = src.mirrored(b.x() < a.x(), b.y() < a.y());
            p->drawImage(r, src);
        } else {
            p->setTransform(t);
            p->drawImage(QRectF(x, y, w, h), src);
            p->resetTransform();
        }
        return true;
    }
};

// ------------------------------------------------------------------------------------------------

CDC::CDC() : d(std::make_unique<Impl>()) {}

CDC::~CDC() { d->release(); }

bool CDC::AttachImage(QImage* image, int dpi) {
    if (!image || image->isNull()) return false;
    switch (image->format()) {
    case QImage::Format_RGB32: case QImage::Format_ARGB32: case QImage::Format_ARGB32_Premultiplied: break;
    default: return false;
    }
    d->release();
    d->target = Impl::Target::Image;
    d->image = image;
    d->dpi_x = d->dpi_y = dpi > 0 ? dpi : 96;
    return true;
}

bool CDC::AttachPainter(QPainter* painter, int dpi) {
    if (!painter || !painter->isActive()) return false;
    d->release();
    d->target = Impl::Target::Painter;
    d->ext_painter = painter;
    painter->save();
    Impl::setup(painter);
    int res = dpi > 0 ? dpi : (painter->device() ? painter->device()->logicalDpiY() : 96);
    d->dpi_x = d->dpi_y = res;
    return true;
}

bool CDC::AttachPrinter(QPagedPaintDevice* device) {
    if (!device) return false;
    d->release();
    d->target = Impl::Target::Printer;
    d->paged = device;
    d->dpi_x = device->logicalDpiX();
    d->dpi_y = device->logicalDpiY();
    return true;
}

bool CDC::CreateCompatibleDC(CDC* dc) {
    d->release();
    d->target = Impl::Target::Memory;
    if (dc) {
        d->dpi_x = dc->GetDeviceCaps(LOGPIXELSX);
        d->dpi_y = dc->GetDeviceCaps(LOGPIXELSY);
    } else {
        d->dpi_x = d->dpi_y = screen_dpi();
    }
    if (!d->default_bitmap.GetSafeHandle()) d->default_bitmap.CreateBitmap(1, 1, 1, 1);
    SelectObject(&d->default_bitmap);
    return true;
}

bool CDC::CreateDC(const std::string& driver) {
    if (driver != "DISPLAY") return false;
    d->release();
    d->target = Impl::Target::Info;
    d->dpi_x = d->dpi_y = screen_dpi();
    return true;
}

bool CDC::DeleteDC() {
    bool had = d->target != Impl::Target::None;
    d->release();
    d->saved.clear();
    d->s = Impl::State();
    d->reset_objects();
    return had;
}

bool CDC::IsMemoryDC() const { return d->target == Impl::Target::Memory; }

const void* CDC::GetSafeHdc() const { return d->target == Impl::Target::None ? nullptr : d.get(); }

QPainter* CDC::painter() { return d->painter(); }

// --- documents ---------------------------------------------------------------------------------

int CDC::StartDoc(const std::string& /*doc_name*/) {
    if (d->target != Impl::Target::Printer || d->doc_open) return -1;
    if (!d->own_painter.begin(d->paged)) return -1;
    Impl::setup(&d->own_painter);
    d->doc_open = true;
    d->pages_started = 0;
    return 1;
}

int CDC::StartPage() {
    if (!d->doc_open) return -1;
    if (d->pages_started > 0 && !d->paged->newPage()) return -1;
    ++d->pages_started;
    return 1;
}

int CDC::EndPage() { return d->doc_open ? 1 : -1; }

int CDC::EndDoc() {
    if (!d->doc_open) return -1;
    bool ok = d->own_painter.end();
    d->doc_open = false;
    return ok ? 1 : -1;
}

int CDC::AbortDoc() {
    if (!d->doc_open) return -1;
    d->own_painter.end();
    d->doc_open = false;
    return 1;
}

// --- state ---------------------------------------------------------------------------------------

int CDC::SaveDC() {
    d->saved.push_back(d->s);
    return int(d->saved.size());
}

bool CDC::RestoreDC(int saved) {
    int n = int(d->saved.size());
    int index = saved < 0 ? n + saved : saved - 1;
    if (index < 0 || index >= n) return false;
    d->s = d->saved[index];
    d->saved.resize(index);
    return true;
}

int CDC::SetMapMode(int mode) {
    int old = d->s.map_mode;
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    d->s.map_mode = mode;
    return old;
}
int CDC::GetMapMode() const { return d->s.map_mode; }

CPoint CDC::SetWindowOrg(int x, int y) {
    CPoint old(d->s.win_org.x(), d->s.win_org.y());
    d->s.win_org = QPoint(x, y);
    return old;
}
CPoint CDC::GetWindowOrg() const { return CPoint(d->s.win_org.x(), d->s.win_org.y()); }

CSize CDC::SetWindowExt(int cx, int cy) {
    CSize old(d->s.win_ext.width(), d->s.win_ext.height());
    if (cx == 0 || cy == 0) return old;
    if (d->s.map_mode == MM_ISOTROPIC || d->s.map_mode == MM_ANISOTROPIC) d->s.win_ext = QSize(cx, cy);
    return old;
}
CSize CDC::GetWindowExt() const { return CSize(d->s.win_ext.width(), d->s.win_ext.height()); }

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old(d->s.vp_org.x(), d->s.vp_org.y());
    d->s.vp_org = QPoint(x, y);
    return old;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    CPoint old = GetViewportOrg();
    d->s.vp_org += QPoint(dx, dy);
    return old;
}
CPoint CDC::GetViewportOrg() const { return CPoint(d->s.vp_org.x(), d->s.vp_org.y()); }

CSize CDC::SetViewportExt(int cx, int cy) {
    CSize old(d->s.vp_ext.width(), d->s.vp_ext.height());
    if (cx == 0 || cy == 0) return old;
    if (d->s.map_mode == MM_ISOTROPIC || d->s.map_mode == MM_ANISOTROPIC) d->s.vp_ext = QSize(cx, cy);
    return old;
}
CSize CDC::GetViewportExt() const { return CSize(d->s.vp_ext.width(), d->s.vp_ext.height()); }

int CDC::SetGraphicsMode(int mode) {
    int old = d->s.graphics_mode;
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED) return 0;
    if (mode == GM_COMPATIBLE && !d->s.world.isIdentity()) return 0;
    d->s.graphics_mode = mode;
    return old;
}
int CDC::GetGraphicsMode() const { return d->s.graphics_mode; }

bool CDC::SetWorldTransform(const XFORM* xf) {
    if (!xf || d->s.graphics_mode != GM_ADVANCED) return false;
    d->s.world = QTransform(xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy);
    return true;
}

bool CDC::GetWorldTransform(XFORM* xf) const {
    if (!xf) return false;
    const QTransform& w = d->s.world;
    *xf = XFORM{float(w.m11()), float(w.m12()), float(w.m21()), float(w.m22()), float(w.dx()), float(w.dy())};
    return true;
}

bool CDC::ModifyWorldTransform(const XFORM* xf, int mode) {
    if (d->s.graphics_mode != GM_ADVANCED) return false;
    if (mode == MWT_IDENTITY) {
        d->s.world = QTransform();
        return true;
    }
    if (!xf) return false;
    QTransform m(xf->eM11, xf->eM12, xf->eM21, xf->eM22, xf->eDx, xf->eDy);
    if (mode == MWT_LEFTMULTIPLY) d->s.world = m * d->s.world;
    else if (mode == MWT_RIGHTMULTIPLY) d->s.world = d->s.world * m;
    else return false;
    return true;
}

void CDC::LPtoDP(CPoint* points, int count) const {
    for (int i = 0; i < count; ++i) {
        QPoint p = d->dev(points[i]);
        points[i] = CPoint(p.x(), p.y());
    }
}
void CDC::LPtoDP(CRect* r) const {
    CPoint pts[2] = {r->TopLeft(), r->BottomRight()};
    LPtoDP(pts, 2);
    *r = CRect(pts[0], pts[1]);
}
// Sizes keep their sign: only the lengths are converted.
static CSize keep_sign(CSize in, CPoint a, CPoint b) {
    int cx = std::abs(b.x - a.x), cy = std::abs(b.y - a.y);
    return CSize(in.cx < 0 ? -cx : cx, in.cy < 0 ? -cy : cy);
}

void CDC::LPtoDP(CSize* s) const {
    CPoint pts[2] = {CPoint(0, 0), CPoint(s->cx, s->cy)};
    LPtoDP(pts, 2);
    *s = keep_sign(*s, pts[0], pts[1]);
}
void CDC::DPtoLP(CPoint* points, int count) const {
    for (int i = 0; i < count; ++i) points[i] = d->logical(QPointF(points[i].x, points[i].y));
}
void CDC::DPtoLP(CRect* r) const {
    CPoint pts[2] = {r->TopLeft(), r->BottomRight()};
    DPtoLP(pts, 2);
    *r = CRect(pts[0], pts[1]);
}
void CDC::DPtoLP(CSize* s) const {
    CPoint pts[2] = {CPoint(0, 0), CPoint(s->cx, s->cy)};
    DPtoLP(pts, 2);
    *s = keep_sign(*s, pts[0], pts[1]);
}

COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(d->s.text, c); }
COLORREF CDC::GetTextColor() const { return d->s.text; }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(d->s.bk, c); }
COLORREF CDC::GetBkColor() const { return d->s.bk; }
int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(d->s.bk_mode, mode);
}
int CDC::GetBkMode() const { return d->s.bk_mode; }
int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return std::exchange(d->s.rop2, mode);
}
int CDC::GetROP2() const { return d->s.rop2; }
unsigned CDC::SetTextAlign(unsigned flags) { return std::exchange(d->s.align, flags); }
unsigned CDC::GetTextAlign() const { return d->s.align; }
int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return std::exchange(d->s.fill_mode, mode);
}
int CDC::GetPolyFillMode() const { return d->s.fill_mode; }
int CDC::SetArcDirection(int dir) {
    if (dir != AD_CLOCKWISE && dir != AD_COUNTERCLOCKWISE) return 0;
    return std::exchange(d->s.arc_dir, dir);
}
int CDC::GetArcDirection() const { return d->s.arc_dir; }
int CDC::SetStretchBltMode(int mode) { return std::exchange(d->s.stretch_mode, mode); }
int CDC::GetStretchBltMode() const { return d->s.stretch_mode; }

// --- objects -------------------------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pen) {
    if (!pen || !pen->data()) return nullptr;
    CPen* old = d->s.pen_obj;
    d->s.pen = pen->data();
    d->s.pen_obj = pen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush || !brush->data()) return nullptr;
    CBrush* old = d->s.brush_obj;
    d->s.brush = brush->data();
    d->s.brush_obj = brush;
    return old;
}

CFont* CDC::SelectObject(CFont* font) {
    if (!font || !font->data()) return nullptr;
    CFont* old = d->s.font_obj;
    d->s.font = font->data();
    d->s.font_obj = font;
    return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!bitmap || !bitmap->data() || d->target != Impl::Target::Memory) return nullptr;
    auto data = std::static_pointer_cast<BitmapData>(bitmap->data());
    if (data->owner && data->owner != d.get()) return nullptr;  // selected elsewhere
    CBitmap* old = d->bitmap_obj;
    d->release_bitmap();
    d->bitmap = data;
    d->bitmap->owner = d.get();
    d->bitmap_obj = bitmap;
    d->image = &data->image;
    return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object) return nullptr;
    switch (object->kind()) {
    case CGdiObject::Kind::Pen: return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font: return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
    case CGdiObject::Kind::Region: SelectClipRgn(static_cast<CRgn*>(object)); return nullptr;
    default: return nullptr;
    }
}

CGdiObject* CDC::SelectStockObject(int index) {
    CGdiObject* o = stock_object(index);
    return o ? SelectObject(o) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return d->s.pen_obj; }
CBrush* CDC::GetCurrentBrush() const { return d->s.brush_obj; }
CFont* CDC::GetCurrentFont() const { return d->s.font_obj; }
CBitmap* CDC::GetCurrentBitmap() const { return d->bitmap_obj; }

// --- lines and shapes ----------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = d->s.cur;
    d->s.cur = CPoint(x, y);
    if (d->path_open) d->path.moveTo(d->dev(x, y));
    return old;
}

bool CDC::LineTo(int x, int y) {
    QPoint a = d->dev(d->s.cur), b = d->dev(x, y);
    d->s.cur = CPoint(x, y);
    if (d->path_open) {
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
    QPolygon pts;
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
    d->stroke_polyline(pts, true);
    return true;
}

static QPainterPath bezier_path(const QPolygon& pts, bool from_current, QPoint current) {
    QPainterPath p;
    int i = 0;
    if (from_current) p.moveTo(current);
    else p.moveTo(pts[i++]);
    for (; i + 2 < pts.size(); i += 3) p.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    return p;
}

bool CDC::PolyBezier(const CPoint* points, int count) {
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
    QPointF from = d->arc_point(box, start), to = d->arc_point(box, start + sweep);
    QPainterPath ap;
    ap.moveTo(d->dev(d->s.cur));
    ap.lineTo(from);
    ap.arcTo(box, start, sweep);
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
    p.setFillRule(d->fill_rule());
    d->fill_path(p, d->s.rop2);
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
    QPainter* p = d->begin_draw(R2_COPYPEN);
    if (!p) return CLR_INVALID;
    QColor qc = d->color(c);
    p->fillRect(QRect(d->dev(x, y), QSize(1, 1)), qc);
    return from_qrgb(qc.rgb());
}

COLORREF CDC::GetPixel(int x, int y) const {
    if (!d->image || d->image->isNull()) return CLR_INVALID;
    QPoint p = d->dev(x, y);
    if (!d->image->rect().contains(p)) return CLR_INVALID;
    if (d->s.has_clip && !d->s.clip.contains(p)) return CLR_INVALID;
    return from_qrgb(d->image->pixel(p));
}

void CDC::FillSolidRect(const CRect& r, COLORREF c) {
    SetBkColor(c);
    d->fill_rect(d->dev_rect(r.left, r.top, r.right, r.bottom), QBrush(d->color(c)), R2_COPYPEN);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    FillSolidRect(CRect(x, y, x + cx, y + cy), c);
}

bool CDC::FillRect(const CRect& r, CBrush* brush) {
    if (!brush || !brush->data()) return false;
    auto saved_brush = d->s.brush;
    d->s.brush = brush->data();
    if (!d->brush_null()) d->fill_rect(d->dev_rect(r.left, r.top, r.right, r.bottom), d->qbrush(), R2_COPYPEN);
    d->s.brush = saved_brush;
    return true;
}

bool CDC::FrameRect(const CRect& r, CBrush* brush) {
    if (!brush || !brush->data()) return false;
    CRect n = r;
    n.NormalizeRect();
    FillRect(CRect(n.left, n.top, n.right, n.top + 1), brush);
    FillRect(CRect(n.left, n.bottom - 1, n.right, n.bottom), brush);
    FillRect(CRect(n.left, n.top + 1, n.left + 1, n.bottom - 1), brush);
    FillRect(CRect(n.right - 1, n.top + 1, n.right, n.bottom - 1), brush);
    return true;
}

bool CDC::InvertRect(const CRect& r) {
    d->fill_rect(d->dev_rect(r.left, r.top, r.right, r.bottom), QBrush(Qt::black), R2_NOT);
    return true;
}

// --- text ----------------------------------------------------------------------------------------

namespace {

LOGFONT device_font(const CDC::Impl& d, double sx, double sy) {
    LOGFONT lf = static_cast<const FontData&>(*d.s.font).lf;
    lf.lfHeight = LONG(std::lround(lf.lfHeight * sy));
    lf.lfWidth = LONG(std::lround(lf.lfWidth * sx));
    return lf;
}

void axis_scales(const QTransform& t, double* sx, double* sy) {
    QPointF o = t.map(QPointF(0, 0)), x = t.map(QPointF(1, 0)), y = t.map(QPointF(0, 1));
    *sx = std::hypot(x.x() - o.x(), x.y() - o.y());
    *sy = std::hypot(y.x() - o.x(), y.y() - o.y());
}

} // namespace

bool CDC::TextOut(int x, int y, const std::string& text) {
    double sx = 1, sy = 1;
    QTransform t = d->xf();
    axis_scales(t, &sx, &sy);
    LOGFONT lf = device_font(*d, sx, sy);
    bool update_cp = (d->s.align & TA_UPDATECP) != 0;
    CPoint ref = update_cp ? d->s.cur : CPoint(x, y);
    CSize ext = font_metrics().text_extent(lf, text);
    if (update_cp) d->s.cur.x += int(std::lround(ext.cx / (sx > 0 ? sx : 1)));
    if (text.empty()) return true;
    QPainter* p = d->begin_draw(R2_COPYPEN);
    if (!p) return false;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    TEXTMETRIC tm = font_metrics().text_metrics(lf);
    const ResolvedFont& rf = resolve_font(lf);

    double xoff = 0, yoff = 0;
    unsigned al = d->s.align;
    if ((al & TA_CENTER) == TA_CENTER) xoff = -ext.cx / 2.0;
    else if (al & TA_RIGHT) xoff = -ext.cx;
    if ((al & TA_BASELINE) == TA_BASELINE) yoff = 0;
    else if (al & TA_BOTTOM) yoff = -tm.tmDescent;
    else yoff = tm.tmAscent;
    if ((al & TA_CENTER) == TA_CENTER) xoff = std::floor(xoff);

    // Escapement turns the baseline counter-clockwise as seen on the device. A y axis that the
    // mapping turns upwards keeps text upright.
    double esc = lf.lfEscapement / 10.0;
    QPoint origin = d->round_point(t.map(QPointF(ref.x, ref.y)));
    QTransform tt;
    tt.translate(origin.x(), origin.y());
    tt.rotate(-esc);
    p->setTransform(tt);
    if (d->s.bk_mode == OPAQUE)
        p->fillRect(QRectF(xoff, yoff - tm.tmAscent, ext.cx, tm.tmAscent + tm.tmDescent), d->color(d->s.bk));
    p->scale(rf.xscale, 1.0);
    p->setFont(rf.font);
    p->setPen(d->color(d->s.text));
    p->drawText(QPointF(xoff / rf.xscale, yoff), QString::fromUtf8(text.data(), int(text.size())));
    p->resetTransform();
    return true;
}

CSize CDC::GetTextExtent(const std::string& text) const {
    double sx = 1, sy = 1;
    axis_scales(d->xf(), &sx, &sy);
    CSize e = font_metrics().text_extent(device_font(*d, sx, sy), text);
    return CSize(int(std::lround(e.cx / sx)), int(std::lround(e.cy / sy)));
}

bool CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (!tm) return false;
    double sx = 1, sy = 1;
    axis_scales(d->xf(), &sx, &sy);
    *tm = font_metrics().text_metrics(device_font(*d, sx, sy));
    if (sx != 1 || sy != 1) {
        auto ly = [&](LONG v) { return LONG(std::lround(v / sy)); };
        auto lx = [&](LONG v) { return LONG(std::lround(v / sx)); };
        tm->tmHeight = ly(tm->tmHeight);
        tm->tmAscent = ly(tm->tmAscent);
        tm->tmDescent = ly(tm->tmDescent);
        tm->tmInternalLeading = ly(tm->tmInternalLeading);
        tm->tmExternalLeading = ly(tm->tmExternalLeading);
        tm->tmAveCharWidth = lx(tm->tmAveCharWidth);
        tm->tmMaxCharWidth = lx(tm->tmMaxCharWidth);
    }
    return true;
}

// --- clipping ------------------------------------------------------------------------------------

int CDC::SelectClipRgn(CRgn* rgn) {
    if (!rgn || !rgn->data()) {
        d->s.has_clip = false;
        d->s.clip = QRegion();
        return SIMPLEREGION;
    }
    d->s.has_clip = true;
    d->s.clip = static_cast<const RgnData&>(*rgn->data()).region;
    if (d->s.clip.isEmpty()) return NULLREGION;
    return d->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
    QRegion rr(d->dev_rect(l, t, r, b));
    if (!d->s.has_clip) {
        QRect full = d->image ? d->image->rect() : QRect(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25);
        d->s.clip = QRegion(full);
        d->s.has_clip = true;
    }
    d->s.clip = d->s.clip.intersected(rr);
    if (d->s.clip.isEmpty()) return NULLREGION;
    return d->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    QRegion rr(d->dev_rect(l, t, r, b));
    if (!d->s.has_clip) {
        QRect full = d->image ? d->image->rect() : QRect(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25);
        d->s.clip = QRegion(full);
        d->s.has_clip = true;
    }
    d->s.clip = d->s.clip.subtracted(rr);
    if (d->s.clip.isEmpty()) return NULLREGION;
    return d->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CDC::GetClipBox(CRect* rect) const {
    if (!rect) return RGN_ERROR;
    QRect b;
    int type = SIMPLEREGION;
    if (d->s.has_clip) {
        b = d->s.clip.boundingRect();
        type = d->s.clip.isEmpty() ? NULLREGION : d->s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
    } else {
        b = QRect(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
    }
    CRect r(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
    DPtoLP(&r);
    r.NormalizeRect();
    *rect = r;
    return type;
}

bool CDC::PtVisible(int x, int y) const {
    QPoint p = d->dev(x, y);
    if (d->s.has_clip && !d->s.clip.contains(p)) return false;
    return true;
}

// --- device --------------------------------------------------------------------------------------

int CDC::GetDeviceCaps(int index) const {
    int w = 0, h = 0;
    switch (d->target) {
    case Impl::Target::Image:
    case Impl::Target::Memory:
        if (d->image) {
            w = d->image->width();
            h = d->image->height();
        }
        break;
    case Impl::Target::Painter:
        if (d->ext_painter->device()) {
            w = d->ext_painter->device()->width();
            h = d->ext_painter->device()->height();
        }
        break;
    case Impl::Target::Printer:
        w = d->paged->width();
        h = d->paged->height();
        break;
    case Impl::Target::Info:
        if (auto* s = QGuiApplication::primaryScreen()) {
            w = s->size().width();
            h = s->size().height();
        }
        break;
    default: break;
    }
    auto mm = [](int px, int dpi) { return dpi > 0 ? int(std::lround(px * 25.4 / dpi)) : 0; };
    switch (index) {
    case TECHNOLOGY: return d->target == Impl::Target::Printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZRES: return w;
    case VERTRES: return h;
    case HORZSIZE: return mm(w, d->dpi_x);
    case VERTSIZE: return mm(h, d->dpi_y);
    case LOGPIXELSX: return d->dpi_x;
    case LOGPIXELSY: return d->dpi_y;
    case BITSPIXEL: return d->mono() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return d->mono() ? 2 : -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: {
        if (d->target != Impl::Target::Printer) return 0;
        QPageLayout layout = d->paged->pageLayout();
        QRect full = layout.fullRectPixels(d->dpi_x);
        QRect paint = layout.paintRectPixels(d->dpi_x);
        if (index == PHYSICALWIDTH) return full.width();
        if (index == PHYSICALHEIGHT) return full.height();
        if (index == PHYSICALOFFSETX) return paint.left() - full.left();
        return paint.top() - full.top();
    }
    default: return 0;
    }
}

// --- blits ---------------------------------------------------------------------------------------

bool CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
    return StretchBlt(x, y, w, h, src, xs, ys, w, h, rop);
}

bool CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
    switch (rop) {
    case PATCOPY: case PATINVERT: case DSTINVERT: case BLACKNESS: case WHITENESS:
        return PatBlt(x, y, w, h, rop);
    default: break;
    }
    if (!src) return false;
    if (rop == SRCCOPY && w == ws && h == hs && d->copy_pixels(*src->d, x, y, w, h, xs, ys)) return true;
    QImage img;
    if (!d->source_pixels(*src->d, xs, ys, ws, hs, &img)) return false;
    return d->put_pixels(img, x, y, w, h, rop);
}

bool CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
    QRect r = d->dev_rect(x, y, x + w, y + h);
    switch (rop) {
    case BLACKNESS: d->fill_rect(r, QBrush(d->color(0)), R2_COPYPEN); return true;
    case WHITENESS: d->fill_rect(r, QBrush(d->color(RGB(255, 255, 255))), R2_COPYPEN); return true;
    case DSTINVERT: d->fill_rect(r, QBrush(Qt::black), R2_NOT); return true;
    case PATCOPY: if (!d->brush_null()) d->fill_rect(r, d->qbrush(), R2_COPYPEN); return true;
    case PATINVERT: if (!d->brush_null()) d->fill_rect(r, d->qbrush(), R2_XORPEN); return true;
    default: return false;
    }
}

bool CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs,
                         COLORREF key) {
    if (!src) return false;
    QImage img;
    if (!d->source_pixels(*src->d, xs, ys, ws, hs, &img)) return false;
    img = img.convertToFormat(QImage::Format_ARGB32);
    QRgb k = to_qrgb(key) & 0xFFFFFF;
    for (int yy = 0; yy < img.height(); ++yy) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
        for (int xx = 0; xx < img.width(); ++xx)
            if ((line[xx] & 0xFFFFFF) == k) line[xx] = 0;
    }
    return d->put_pixels(img, x, y, w, h, 0);
}

bool CDC::DrawImage(int x, int y, int w, int h, const QImage& image) {
    if (image.isNull()) return false;
    if (!image.hasAlphaChannel())
        return d->put_pixels(image.convertToFormat(QImage::Format_RGB32), x, y, w, h, SRCCOPY);
    // Pixels that are not opaque are blended over what the context holds.
    return d->put_pixels(image.convertToFormat(QImage::Format_ARGB32), x, y, w, h, 0);
}

} // namespace platform
