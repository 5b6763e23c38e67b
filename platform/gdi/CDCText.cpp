#include "platform/gdi/CDC.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <string>
#include <vector>

#include "platform/gdi/CDCPrivate.h"
#include "platform/gdi/FontMetrics.h"
#include "platform/gdi/QtFont.h"

namespace platform {

using namespace gdi_detail;

// --- text ----------------------------------------------------------------------------------------

namespace {

LOGFONT device_font(const DCImpl& d, double sx, double sy) {
    LOGFONT lf = static_cast<const FontData&>(*d.s.font).lf;
    lf.lfHeight = LONG(std::lround(lf.lfHeight * sy));
    lf.lfWidth = LONG(std::lround(lf.lfWidth * sx));
    return lf;
}

// The device pixels of a logical unit along x and y: 1 for a whole-pixel shift.
void axis_scales(const DCImpl& d, double* sx, double* sy) {
    if (d.s.map_mode == MM_TEXT && (d.s.graphics_mode != GM_ADVANCED || d.s.world.type() == QTransform::TxNone)) {
        *sx = *sy = 1;
        return;
    }
    const QTransform t = d.xf();
    QPointF o = t.map(QPointF(0, 0)), x = t.map(QPointF(1, 0)), y = t.map(QPointF(0, 1));
    *sx = std::hypot(x.x() - o.x(), x.y() - o.y());
    *sy = std::hypot(y.x() - o.x(), y.y() - o.y());
}

// The pixels a text covers in one font, drawn once by the painter with its pen at (0, 0): spans
// of rows, relative to the pen. Texts without antialiasing at a quarter turn are the same pixels
// moved wherever the pen stands on whole pixels, so they are stamped from here again. Null the
// first time a text is drawn: a text drawn once is left to the painter.
const ResolvedFont::Stamp* text_spans(const LOGFONT& lf, const ResolvedFont& rf, const std::string& text) {
    auto& cache = rf.stamps[((lf.lfEscapement / 900) % 4 + 4) % 4];
    auto it = cache.find(text);
    if (it != cache.end() && it->second.ready) return &it->second;
    if (it == cache.end()) {
        if (cache.size() >= 4096) cache.clear();
        reserve_text_cache(1);
        cache.emplace(text, ResolvedFont::Stamp{});
        return nullptr;
    }

    const QString q = QString::fromUtf8(text.data(), int(text.size()));
    const QFontMetricsF fm(rf.font);
    // Room for overhangs, italics and the lines of underline and strike-out around the cell.
    const double pad = rf.font.pixelSize() + 4;
    const QRectF cell(-pad, -fm.ascent() - pad, fm.horizontalAdvance(q) * rf.xscale + 2 * pad,
                      fm.ascent() + fm.descent() + 2 * pad);
    QTransform turn;
    turn.rotate(-lf.lfEscapement / 10.0);
    const QRect box = turn.mapRect(cell).toAlignedRect();
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        DCImpl::setup(&p);
        QTransform t;
        t.translate(-box.left(), -box.top());
        t.rotate(-lf.lfEscapement / 10.0);
        p.setTransform(t);
        p.scale(rf.xscale, 1.0);
        p.setFont(rf.font);
        p.setPen(QColor(Qt::black));
        p.drawText(QPointF(0, 0), q);
    }
    ResolvedFont::Stamp made;
    made.ready = true;
    for (int y = 0; y < mask.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < mask.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            for (; x < mask.width() && qAlpha(row[x]) != 0; ++x)
                made.colour |= (row[x] & 0x00FFFFFFu) != 0; // drawn in black: a colour glyph's pixel
            made.spans.push_back({y + box.top(), start + box.left(), x + box.left()});
            if (made.spans.size() == 1) {
                made.top = y + box.top(), made.left = start + box.left(), made.right = x + box.left();
            }
            made.bottom = y + box.top() + 1;
            made.left = std::min(made.left, start + box.left());
            made.right = std::max(made.right, x + box.left());
        }
    }
    // A colour glyph (an emoji) is no pixels of one colour: the painter draws such a text each time.
    if (made.colour) made.spans = {};
    // Reserved before it is kept: a budget let go drops every stamp, this text's entry too.
    reserve_text_cache(made.spans.size());
    ResolvedFont::Stamp& kept = cache[text];
    kept = std::move(made);
    return &kept;
}

} // namespace

// The text's pixels stamped straight into our own 32-bit image in the text colour, with the pen
// at `pen` (device pixels): for a transparent background, no stretch and a quarter turn. False,
// before anything is drawn: leave it to the painter.
bool DCImpl::stamp_text(QPoint pen, const LOGFONT& lf, const gdi_detail::ResolvedFont& rf, const std::string& text) {
    if (s.bk_mode != TRANSPARENT || rf.xscale != 1.0 || lf.lfEscapement % 900 != 0) return false;
    if (!own_pixels() || image->format() == QImage::Format_Mono || !device_transform.isIdentity()) return false;
    if (s.has_clip && s.clip.rectCount() > 1) return false;
    const ResolvedFont::Stamp* stamp = text_spans(lf, rf, text);
    if (!stamp || stamp->colour) return false;
    flush();
    QRect area = image->rect();
    if (s.has_clip) area &= s.clip.boundingRect();
    // Nothing of it on the image: nothing to write.
    if (pen.y() + stamp->bottom <= area.top() || pen.y() + stamp->top > area.bottom() ||
        pen.x() + stamp->right <= area.left() || pen.x() + stamp->left > area.right())
        return true;
    const QRgb colour = rgb(s.text) | 0xFF000000u;
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const int top = area.top(), bottom = area.bottom(), left_edge = area.left(), right_edge = area.right() + 1;
    for (const ResolvedFont::Span& span : stamp->spans) {
        const int y = pen.y() + span.y;
        if (y < top) continue;
        if (y > bottom) break;
        const int left = std::max(pen.x() + span.left, left_edge);
        const int right = std::min(pen.x() + span.right, right_edge);
        if (left >= right) continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + left, row + right, colour);
    }
    return true;
}

bool CDC::TextOut(int x, int y, const std::string& text) {
    double sx = 1, sy = 1;
    axis_scales(*d, &sx, &sy);
    LOGFONT lf = device_font(*d, sx, sy);
    bool update_cp = (d->s.align & TA_UPDATECP) != 0;
    CPoint ref = update_cp ? d->s.cur : CPoint(x, y);
    unsigned al = d->s.align;
    // The extent only where the pen moves or the text is aligned by its width.
    const bool by_width = update_cp || (al & TA_CENTER) == TA_CENTER || (al & TA_RIGHT) != 0;
    CSize ext = by_width ? font_metrics().text_extent(lf, text) : CSize();
    if (update_cp) d->s.cur.x += int(std::lround(ext.cx / (sx > 0 ? sx : 1)));
    if (text.empty()) return true;
    TEXTMETRIC tm = font_metrics().text_metrics(lf);
    const ResolvedFont& rf = resolve_font(lf);

    double xoff = 0, yoff = 0;
    if ((al & TA_CENTER) == TA_CENTER) xoff = -ext.cx / 2.0;
    else if (al & TA_RIGHT) xoff = -ext.cx;
    if ((al & TA_BASELINE) == TA_BASELINE) yoff = 0;
    else if (al & TA_BOTTOM) yoff = -tm.tmDescent;
    else yoff = tm.tmAscent;
    if ((al & TA_CENTER) == TA_CENTER) xoff = std::floor(xoff);

    // Escapement turns the baseline counter-clockwise as seen on the device. A y axis that the
    // mapping turns upwards keeps text upright.
    double esc = lf.lfEscapement / 10.0;
    QPoint origin = d->dev(ref);
    if (xoff == std::floor(xoff)) {
        // The pen on whole pixels, the cell's offset turned with the text.
        QTransform turn;
        turn.rotate(-esc);
        const QPointF at = turn.map(QPointF(xoff, yoff));
        const QPoint pen = origin + QPoint(int(std::lround(at.x())), int(std::lround(at.y())));
        if (d->stamp_text(pen, lf, rf, text)) return true;
    }
    QPainter* p = d->begin_draw(R2_COPYPEN);
    if (!p) return false;
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QTransform tt;
    tt.translate(origin.x(), origin.y());
    tt.rotate(-esc);
    p->setTransform(tt * d->device_transform);
    if (d->s.bk_mode == OPAQUE && !by_width) ext = font_metrics().text_extent(lf, text);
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
    axis_scales(*d, &sx, &sy);
    CSize e = font_metrics().text_extent(device_font(*d, sx, sy), text);
    return CSize(int(std::lround(e.cx / sx)), int(std::lround(e.cy / sy)));
}

bool CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (!tm) return false;
    double sx = 1, sy = 1;
    axis_scales(*d, &sx, &sy);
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
