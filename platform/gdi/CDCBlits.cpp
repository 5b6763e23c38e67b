/*
 * Copies rectangles of pixels between device contexts, with raster operations, scaling, mirroring
 * and colour keys, on top of QImage and QPainter. StretchBlt is the hub: codes that need no source
 * go to PatBlt, and copies of equal size try copy_pixels, blit_pixels and draw_pixels, which
 * return false before drawing anything when a case is not theirs. What is left goes through
 * source_pixels, which makes an image in the destination's colours, and put_pixels, which paints
 * it. Fills may still wait in a context's batch, so image bits are touched only after flush().
 */
#include "platform/gdi/CDC.h"

#include <algorithm>

#include <QImage>
#include <QPainter>

#include "platform/gdi/CDCPrivate.h"

namespace platform {

using namespace gdi_detail;

namespace {

// Returns false for a code outside this list and then leaves *mode unset. blit_pixels uses it only
// as a filter, so the list must match the switch in blend_row, which ignores codes it does not
// know.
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

} // namespace

// The result has the size of the source rectangle in device pixels; put_pixels does the scaling.
// An empty rectangle or a missing source image gives false and leaves *out alone.
bool DCImpl::source_pixels(DCImpl& src, int xs, int ys, int ws, int hs, QImage* out) const {
    if (!src.image || src.image->isNull()) return false;
    src.flush();
    // Two opposite corners are mapped because a negative extent or a flipped axis can swap them.
    // With an unchanged mapping, xs = 10 and ws = -4 give corners 10 and 6, so columns 6..9 are
    // read; the - 1 is there because QRect's right and bottom are inclusive.
    QPoint a = src.dev(xs, ys), b = src.dev(xs + ws, ys + hs);
    QRect r = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                    QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    if (r.isEmpty()) return false;
    QImage img = src.image->copy(r); // outside the source: black
    // The loops below walk the rows as QRgb, so a source of one bit a pixel has to be widened
    // first.
    img = img.convertToFormat(QImage::Format_RGB32);
    // The copy above runs left to right and top to bottom, so swapped corners have to be restored
    // as a mirror image.
    bool mirror_x = (b.x() < a.x()), mirror_y = (b.y() < a.y());
    if (mirror_x || mirror_y) img = img.mirrored(mirror_x, mirror_y);
    bool src_mono = src.mono();
    if (mono() && !src_mono) {
        // Colour to monochrome: a pixel that equals the source's background colour turns white,
        // all others black. With a white background 0xFFFFFF stays white, while 0xFEFEFE turns
        // black. The mask drops the alpha byte from the comparison.
        QRgb key = to_qrgb(src.s.bk) & 0xFFFFFF;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) line[x] = (line[x] & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
        }
    } else if (src_mono && !mono()) {
        // Monochrome to colour: black and white become the text and background colours of this
        // context, the destination, not those of the source.
        QRgb fg = color(s.text).rgb(), bg = color(s.bk).rgb();
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) line[x] = (line[x] & 0xFFFFFF) == 0 ? fg : bg;
        }
    }
    *out = img;
    return true;
}

namespace {

// One row of a raster operation between source and destination: the operation on the colour bits,
// opaque, as the painter's raster operations store it.
template <class Op> void blend_row(QRgb* __restrict out, const QRgb* __restrict in, int n, Op op) {
    // The alpha byte has to be set again, since the operation runs on it too: xor of two opaque
    // pixels leaves alpha 0. Because of __restrict the two rows must not overlap, which is why
    // callers refuse a source that shares this context's image.
    for (int k = 0; k < n; ++k) out[k] = op(in[k], out[k]) | 0xFF000000u;
}

// `n` pixels of a monochrome row from bit `sx` on: `fg` for black (0), `bg` for white (1).
void expand_bits(const uchar* in, int sx, int n, QRgb fg, QRgb bg, QRgb* out) {
    // Single bits up to a byte boundary, the leftmost pixel being the high bit. For sx = 10 the
    // bit is in byte 1, shifted down by 7 - 2 = 5; six pixels later sx is 16 and whole bytes can
    // follow.
    for (; n > 0 && (sx & 7); --n, ++sx) *out++ = (in[sx >> 3] >> (7 - (sx & 7))) & 1 ? bg : fg;
    for (; n >= 8; n -= 8, sx += 8, out += 8) {
        const uchar b = in[sx >> 3];
        // Eight equal pixels need no bit tests.
        if (b == 0x00 || b == 0xFF) {
            std::fill_n(out, 8, b ? bg : fg);
            continue;
        }
        for (int k = 0; k < 8; ++k) out[k] = (b >> (7 - k)) & 1 ? bg : fg;
    }
    for (; n > 0; --n, ++sx) *out++ = (in[sx >> 3] >> (7 - (sx & 7))) & 1 ? bg : fg;
}

// The operation is chosen once a row, so the loop over the pixels holds no switch.
void blend_row(DWORD rop, QRgb* out, const QRgb* in, int n) {
    switch (rop) {
    case SRCCOPY: blend_row(out, in, n, [](QRgb s, QRgb) { return s; }); break;
    case SRCAND: blend_row(out, in, n, [](QRgb s, QRgb d) { return s & d; }); break;
    case SRCPAINT: blend_row(out, in, n, [](QRgb s, QRgb d) { return s | d; }); break;
    case SRCINVERT: blend_row(out, in, n, [](QRgb s, QRgb d) { return s ^ d; }); break;
    case SRCERASE: blend_row(out, in, n, [](QRgb s, QRgb d) { return s & ~d; }); break;
    case NOTSRCCOPY: blend_row(out, in, n, [](QRgb s, QRgb) { return ~s; }); break;
    case NOTSRCERASE: blend_row(out, in, n, [](QRgb s, QRgb d) { return ~s & ~d; }); break;
    case MERGEPAINT: blend_row(out, in, n, [](QRgb s, QRgb d) { return ~s | d; }); break;
    default: break;
    }
}

} // namespace

// Handles SRCCOPY without scaling, between 32-bit and one-bit images in either direction. True
// also means that nothing was visible and nothing had to be done.
bool DCImpl::copy_pixels(DCImpl& src, int x, int y, int w, int h, int xs, int ys) {
    // The rows below are written without a look at the clip region, so a clipped context is
    // refused here and left to the other paths.
    if (!own_pixels() || !src.image || src.image->isNull() || s.has_clip) return false;
    if (src.image == image) return false; // overlapping copies go through a copy
    if (w <= 0 || h <= 0) return false;
    QTransform td = xf(), ts = src.xf();
    // Under a pure shift one source pixel is one destination pixel, so mapping a single corner of
    // each rectangle is enough.
    if (td.type() > QTransform::TxTranslate || ts.type() > QTransform::TxTranslate) return false;
    const bool src_bits = src.image->format() == QImage::Format_Mono, out_bits = image->format() == QImage::Format_Mono;
    if (!src_bits && src.image->depth() != 32) return false;
    // Waiting fills come first: one written later would land on top of the copy, and one waiting
    // in the source would be missing from it.
    flush();
    src.flush();
    QPoint dp = dev(x, y), sp = src.dev(xs, ys);
    // Only the destination is clipped; source positions are still counted from the unclipped dp.
    // With dp.x = -3 and sp.x = 5, the first visible column 0 reads source column 8.
    QRect dr = QRect(dp, QSize(w, h)).intersected(image->rect());
    if (dr.isEmpty()) return true;
    // Colour conversion depends on mono() of the contexts, reading and writing of bits on the
    // image formats, so the two are tested apart.
    bool to_mono = mono() && !src.mono(), from_mono = src.mono() && !mono();
    QRgb key = to_qrgb(src.s.bk) & 0xFFFFFF;
    QRgb fg = color(s.text).rgb(), bg = color(s.bk).rgb();
    QRect srect = src.image->rect();
    const bool plain = !src_bits && !out_bits && !to_mono && !from_mono;
    for (int yy = dr.top(); yy <= dr.bottom(); ++yy) {
        uchar* out = image->scanLine(yy);
        int sy = sp.y() + (yy - dp.y());
        // Tests the row alone; a null `in` marks a row above or below the source, which reads as
        // black.
        const uchar* in = srect.contains(srect.left(), sy) ? src.image->constScanLine(sy) : nullptr;
        if (plain) {
            // 32-bit to 32-bit: the row's source span copied opaque, black where the source ends.
            auto* o = reinterpret_cast<QRgb*>(out);
            const auto* i = reinterpret_cast<const QRgb*>(in);
            const int shift = sp.x() - dp.x();
            // from..to are the destination columns that have a source pixel. For columns 0..9,
            // shift -2 and a source 5 wide, that is 2..6, with 0..1 and 7..9 black. Without a
            // source row, from lies past the right edge and the first loop blackens the whole row.
            const int from = in ? std::max(dr.left(), -shift) : dr.right() + 1;
            const int to = in ? std::min(dr.right(), srect.width() - 1 - shift) : dr.right();
            int xx = dr.left();
            for (; xx < from && xx <= dr.right(); ++xx) o[xx] = 0xFF000000;
            // xx moves on only if something was copied; otherwise the last loop goes on from where
            // the first one stopped.
            if (xx <= to) blend_row(SRCCOPY, o + xx, i + xx + shift, to - xx + 1), xx = to + 1;
            for (; xx <= dr.right(); ++xx) o[xx] = 0xFF000000;
            continue;
        }
        if (to_mono && out_bits) {
            // Colour to monochrome: white where the source has its background colour, byte by byte.
            const int shift = sp.x() - dp.x();
            const auto* i = reinterpret_cast<const QRgb*>(in);
            auto bit = [&](int xx) {
                const int sx = xx + shift;
                // A column outside the source counts as black, so it turns white only if the
                // source's background colour is black.
                const QRgb c = in && sx >= 0 && sx < srect.width() ? i[sx] : 0xFF000000u;
                return (c & 0xFFFFFF) == key;
            };
            for (int at = dr.left() >> 3; at <= dr.right() >> 3; ++at) {
                const int l = std::max(dr.left(), at * 8), r = std::min(dr.right(), at * 8 + 7);
                // `touched` collects the bits of this byte that belong to the rectangle, so the
                // neighbours in the edge bytes survive. Columns 3..9 touch 0x1F of byte 0 and 0xC0
                // of byte 1.
                uchar touched = 0, bits = 0;
                for (int xx = l; xx <= r; ++xx) {
                    const uchar b = uchar(0x80u >> (xx & 7));
                    touched |= b;
                    if (bit(xx)) bits |= b;
                }
                out[at] = uchar((out[at] & ~touched) | bits);
            }
            continue;
        }
        // The other format pairs go pixel by pixel: read as a 32-bit colour, converted if only one
        // context is monochrome, then stored. In a one-bit image any colour but black sets the
        // bit.
        for (int xx = dr.left(); xx <= dr.right(); ++xx) {
            int sx = sp.x() + (xx - dp.x());
            QRgb c = 0xFF000000; // outside the source: black
            if (in && sx >= 0 && sx < srect.width())
                c = src_bits ? ((in[sx >> 3] >> (7 - (sx & 7))) & 1 ? 0xFFFFFFFF : 0xFF000000)
                             : reinterpret_cast<const QRgb*>(in)[sx];
            if (to_mono) c = (c & 0xFFFFFF) == key ? 0xFFFFFFFF : 0xFF000000;
            else if (from_mono) c = (c & 0xFFFFFF) == 0 ? fg : bg;
            if (out_bits) {
                const uchar bit = uchar(0x80u >> (xx & 7));
                if ((c & 0xFFFFFF) != 0) out[xx >> 3] |= bit;
                else out[xx >> 3] &= uchar(~bit);
            } else {
                reinterpret_cast<QRgb*>(out)[xx] = c | 0xFF000000;
            }
        }
    }
    return true;
}

// Handles the eight raster operations without scaling on a 32-bit colour destination, clipped or
// not. It returns false before any pixel has changed.
bool DCImpl::blit_pixels(DCImpl& src, int x, int y, int w, int h, int xs, int ys, DWORD rop) {
    QPainter::CompositionMode unused;
    if (!rop3_mode(rop, &unused) || w <= 0 || h <= 0) return false;
    if (!own_pixels() || mono() || !src.image || src.image->isNull() || src.image == image) return false;
    const QImage::Format out_format = image->format(), in_format = src.image->format();
    if (out_format != QImage::Format_RGB32 && out_format != QImage::Format_ARGB32_Premultiplied) return false;
    const bool src_bits = in_format == QImage::Format_Mono;
    // The bits of a Format_Mono image are expanded to this context's two colours, which fits only
    // a source context that is monochrome itself.
    if (src_bits ? !src.mono() : in_format != QImage::Format_RGB32) return false;
    if (xf().type() > QTransform::TxTranslate || src.xf().type() > QTransform::TxTranslate) return false;
    flush();
    src.flush();
    const QPoint dp = dev(x, y), sp = src.dev(xs, ys);
    const QRect area = QRect(dp, QSize(w, h)).intersected(image->rect());
    if (area.isEmpty()) return true;
    // A monochrome source takes the text colour for black and the background colour for white;
    // outside the source is black.
    const QRgb fg = color(s.text).rgb(), bg = color(s.bk).rgb();
    const int src_w = src.image->width(), src_h = src.image->height();
    const int shift_x = sp.x() - dp.x(), shift_y = sp.y() - dp.y();
    auto store = [&](const QRect& part) {
        const QRect c = part.intersected(area);
        if (c.isEmpty()) return;
        const int n = c.width();
        // The row buffer belongs to the context and only grows, so later rows and calls reuse it.
        if (blit_row.size() < std::size_t(n)) blit_row.resize(std::size_t(n));
        QRgb* row = blit_row.data();
        // Columns of the part that lie inside the source.
        const int from = std::max(c.left(), -shift_x), to = std::min(c.right(), src_w - 1 - shift_x);
        for (int yy = c.top(); yy <= c.bottom(); ++yy) {
            auto* out = reinterpret_cast<QRgb*>(image->scanLine(yy)) + c.left();
            const int sy = yy + shift_y;
            const bool in_rows = sy >= 0 && sy < src_h;
            // Black beyond a monochrome source is converted like its black pixels, so it becomes
            // the text colour.
            const QRgb outside = src_bits ? fg : 0xFF000000u;
            // A 32-bit row that lies wholly inside the source is combined in place, without the
            // buffer.
            if (!src_bits && in_rows && from == c.left() && to == c.right()) {
                blend_row(rop, out, reinterpret_cast<const QRgb*>(src.image->constScanLine(sy)) + c.left() + shift_x,
                          n);
                continue;
            }
            // Pixels outside the source still take part in the operation: with black, SRCAND
            // clears the destination and SRCINVERT leaves it as it is. So the buffer is filled
            // first and the real pixels are laid over it.
            std::fill_n(row, n, outside);
            if (in_rows && from <= to) {
                const uchar* in = src.image->constScanLine(sy);
                if (src_bits) {
                    expand_bits(in, from + shift_x, to - from + 1, fg, bg, row + (from - c.left()));
                } else {
                    std::copy_n(reinterpret_cast<const QRgb*>(in) + from + shift_x, to - from + 1,
                                row + (from - c.left()));
                }
            }
            blend_row(rop, out, row, n);
        }
    };
    // The rectangles of a region do not overlap, so no pixel is combined twice; a second SRCINVERT
    // would undo the first.
    if (!s.has_clip) store(area);
    else
        for (const QRect& r : s.clip) store(r);
    return true;
}

// Plain copies for contexts whose pixels cannot be written directly: the painter draws straight
// from the source image, which saves the intermediate copy.
bool DCImpl::draw_pixels(DCImpl& src, int x, int y, int w, int h, int xs, int ys) {
    if (own_pixels() || mono() || src.mono() || !src.image || src.image == image || w <= 0 || h <= 0) return false;
    if (src.image->format() != QImage::Format_RGB32) return false;
    if (xf().type() > QTransform::TxTranslate || src.xf().type() > QTransform::TxTranslate) return false;
    src.flush();
    const QRect from(src.dev(xs, ys), QSize(w, h));
    // A source that reaches past its image goes to source_pixels, which supplies black there;
    // drawImage would not.
    if (!src.image->rect().contains(from)) return false;
    QPainter* p = painter();
    if (!p || !raster(p)) return false;
    p = begin_draw(R2_COPYPEN);
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(dev(x, y), *src.image, from);
    return true;
}

// Paints a 32-bit image scaled into a logical rectangle. `rop` 0 is no raster code but asks for
// blending by alpha, as TransparentBlt and DrawImage use it.
bool DCImpl::put_pixels(const QImage& img, int x, int y, int w, int h, DWORD rop) {
    QPainter* p = begin_draw(R2_COPYPEN);
    if (!p) return false;
    // Shares its data with the caller's image until scanLine() detaches it, so the changes below
    // stay local.
    QImage src = img;
    // Each colour is reduced by to_mono while its alpha is kept, so pixels that were keyed out
    // stay transparent.
    if (mono()) {
        for (int yy = 0; yy < src.height(); ++yy) {
            auto* line = reinterpret_cast<QRgb*>(src.scanLine(yy));
            for (int xx = 0; xx < src.width(); ++xx)
                line[xx] = (to_qrgb(to_mono(from_qrgb(line[xx]))) & 0xFFFFFF) | (line[xx] & 0xFF000000);
        }
    }
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver; // rop 0: blend
    if (rop != 0 && !rop3_mode(rop, &mode)) return false;
    if (!raster(p)) {
        // Vector devices have no raster operations: masks are drawn as transparency.
        if (rop == SRCAND || rop == SRCPAINT) {
            // The colour that would leave the destination unchanged becomes transparent: d & white
            // is d, and d | black is d.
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
        // Swapped corners mirror the image. If source and destination extents are both negative,
        // source_pixels has mirrored it already and this turns it back.
        if ((b.x() < a.x()) || (b.y() < a.y())) src = src.mirrored(b.x() < a.x(), b.y() < a.y());
        p->drawImage(r, src);
    } else {
        // The logical transform is set for this one drawing only. It must be taken off again,
        // since other drawing passes coordinates already mapped by dev() and would be mapped
        // twice.
        p->setTransform(t * device_transform);
        p->drawImage(QRectF(x, y, w, h), src);
        p->setTransform(device_transform);
    }
    return true;
}

// --- blits ---------------------------------------------------------------------------------------

bool CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
    return StretchBlt(x, y, w, h, src, xs, ys, w, h, rop);
}

bool CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
    // These codes use no source pixels, so they are handled before the null test and work with a
    // null `src`.
    switch (rop) {
    case PATCOPY:
    case PATINVERT:
    case DSTINVERT:
    case BLACKNESS:
    case WHITENESS: return PatBlt(x, y, w, h, rop);
    default: break;
    }
    if (!src) return false;
    // The order goes from the narrowest path to the widest: copy_pixels for unclipped copies,
    // blit_pixels for the other operations and for clips, draw_pixels where only the painter can
    // write.
    if (w == ws && h == hs) {
        if (rop == SRCCOPY && d->copy_pixels(*src->d, x, y, w, h, xs, ys)) return true;
        if (d->blit_pixels(*src->d, x, y, w, h, xs, ys, rop)) return true;
        if (rop == SRCCOPY && d->draw_pixels(*src->d, x, y, w, h, xs, ys)) return true;
    }
    QImage img;
    // Scaled, mirrored and overlapping copies end here. The source is read completely into `img`
    // before anything is painted, so a copy within one image does not read its own output.
    if (!d->source_pixels(*src->d, xs, ys, ws, hs, &img)) return false;
    return d->put_pixels(img, x, y, w, h, rop);
}

bool CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
    QRect r = d->dev_rect(x, y, x + w, y + h);
    switch (rop) {
    case BLACKNESS: d->fill_solid(r, d->rgb(0), R2_COPYPEN); return true;
    case WHITENESS: d->fill_solid(r, d->rgb(RGB(255, 255, 255)), R2_COPYPEN); return true;
    // R2_NOT depends on the destination alone, so the colour does not show; black is one of the
    // two pens that store_rect accepts for a monochrome image.
    case DSTINVERT: d->fill_solid(r, qRgb(0, 0, 0), R2_NOT); return true;
    case PATCOPY: d->fill_brush(r, R2_COPYPEN); return true;
    case PATINVERT: d->fill_brush(r, R2_XORPEN); return true;
    default: return false;
    }
}

bool CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, COLORREF key) {
    if (!src) return false;
    QImage img;
    if (!d->source_pixels(*src->d, xs, ys, ws, hs, &img)) return false;
    // RGB32 ignores alpha, so the image needs an alpha channel before keyed pixels can be cleared
    // to transparent.
    img = img.convertToFormat(QImage::Format_ARGB32);
    // The key is compared after source_pixels has converted the colours: for a monochrome source
    // on a colour context it has to match this context's text or background colour.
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
    // The format decides, not the pixels: an image without an alpha channel replaces what is
    // there.
    if (!image.hasAlphaChannel())
        return d->put_pixels(image.convertToFormat(QImage::Format_RGB32), x, y, w, h, SRCCOPY);
    // Pixels that are not opaque are blended over what the context holds.
    return d->put_pixels(image.convertToFormat(QImage::Format_ARGB32), x, y, w, h, 0);
}

} // namespace platform
