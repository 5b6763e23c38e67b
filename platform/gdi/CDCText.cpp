#include "platform/gdi/CDC.h"

#include <QPainter>
#include <cmath>

#include "platform/gdi/CDCPrivate.h"
#include "platform/gdi/FontMetrics.h"
#include "platform/gdi/QtFont.h"

namespace platform {

using namespace gdi_detail;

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
    p->setTransform(tt * d->device_transform);
    if (d->s.bk_mode == OPAQUE)
        p->fillRect(QRectF(xoff, yoff - tm.tmAscent, ext.cx, tm.tmAscent + tm.tmDescent), d->color(d->s.bk));
    p->scale(rf.xscale, 1.0);
    // Setting a font makes the painter look its engine up again: only when it is another font.
    if (p->font() != rf.font) p->setFont(rf.font);
    p->setPen(d->color(d->s.text));
    p->drawText(QPointF(xoff / rf.xscale, yoff), QString::fromUtf8(text.data(), int(text.size())));
    p->setTransform(d->device_transform);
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

} // namespace platform
