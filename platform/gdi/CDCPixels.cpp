#include "platform/gdi/CDC.h"

#include <QImage>
#include <algorithm>
#include <cstring>

#include "platform/gdi/CDCPrivate.h"

namespace platform {

using namespace gdi_detail;

bool CDC::Impl::direct_pixels = true;

void CDC::SetDirectPixels(bool on) { Impl::direct_pixels = on; }

namespace {

bool rgb32(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// What a raster operation does to a monochrome pixel for a pen bit: clear, set, keep or invert.
enum class BitOp { Clear, Set, Keep, Invert };

// The ROP2 codes are their truth tables plus one: bit (pen * 2 + destination) of code - 1 is the
// result. False: not a ROP2 code.
bool bit_op(int rop2, bool pen, BitOp* op) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return false;
    const int table = rop2 - 1, shift = pen ? 2 : 0;
    const bool when0 = (table >> shift) & 1, when1 = (table >> (shift + 1)) & 1;
    *op = when0 == when1 ? (when0 ? BitOp::Set : BitOp::Clear) : (when1 ? BitOp::Keep : BitOp::Invert);
    return true;
}

void apply(uchar* at, uchar mask, BitOp op) {
    switch (op) {
    case BitOp::Clear: *at &= uchar(~mask); break;
    case BitOp::Set: *at |= mask; break;
    case BitOp::Invert: *at ^= mask; break;
    case BitOp::Keep: break;
    }
}

// Columns l..r (inclusive, inside the image) of rows top..bottom of a Format_Mono image.
void mono_rect(uchar* bits, qsizetype stride, int width, int l, int t, int r, int b, BitOp op) {
    if (op == BitOp::Keep) return;
    uchar* row = bits + t * stride;
    const int rows = b - t + 1;
    if (l == 0 && r == width - 1 && op != BitOp::Invert) {
        // Whole rows: one run, the padding at the row ends included.
        std::memset(row, op == BitOp::Set ? 0xFF : 0x00, std::size_t(stride) * std::size_t(rows));
        return;
    }
    const int first = l >> 3, last = r >> 3;
    const uchar head = uchar(0xFFu >> (l & 7)), tail = uchar(0xFFu << (7 - (r & 7)));
    if (first == last) {
        const uchar mask = head & tail;
        for (int y = 0; y < rows; ++y, row += stride) apply(row + first, mask, op);
        return;
    }
    const int middle = last - first - 1;
    for (int y = 0; y < rows; ++y, row += stride) {
        apply(row + first, head, op);
        uchar* m = row + first + 1;
        if (op == BitOp::Invert)
            for (int k = 0; k < middle; ++k) m[k] = uchar(~m[k]);
        else if (middle > 0)
            std::memset(m, op == BitOp::Set ? 0xFF : 0x00, std::size_t(middle));
        apply(row + last, tail, op);
    }
}

} // namespace

bool CDC::Impl::own_pixels() const {
    // Pixels written straight into our own image; a shared image is left to the painter, which
    // holds the image's bits.
    if (!direct_pixels || ext_painter || !image || image->isNull() || !image->isDetached()) return false;
    if (target != Target::Image && target != Target::Memory) return false;
    return rgb32(image->format()) || image->format() == QImage::Format_Mono;
}

bool CDC::Impl::store_rect(const QRect& r, QRgb colour, int rop2) {
    if (!own_pixels()) return false;
    const QRect bounds = image->rect();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    if (image->format() == QImage::Format_Mono) {
        // Monochrome: every raster operation, with a pen of black or white.
        const QRgb rgb = colour & 0xFFFFFF;
        if (rgb != 0 && rgb != 0xFFFFFF) return false;
        BitOp op;
        if (!bit_op(rop2, rgb != 0, &op)) return false;
        auto store = [&](const QRect& area) {
            const QRect a = area.intersected(bounds);
            if (!a.isEmpty()) mono_rect(bits, stride, bounds.width(), a.left(), a.top(), a.right(), a.bottom(), op);
        };
        if (!s.has_clip) store(r);
        else
            for (const QRect& c : s.clip) store(c.intersected(r));
        return true;
    }
    // 32 bits: an opaque copy stores its colour as the painter would.
    if (rop2 != R2_COPYPEN || qAlpha(colour) != 255) return false;
    // White and black of an opaque grey level repeat one byte: memset is quickest then.
    const bool bytes_equal = qRed(colour) == 0xFF && qGreen(colour) == 0xFF && qBlue(colour) == 0xFF;
    auto fill = [&](uchar* at, qsizetype count) {
        if (bytes_equal) std::memset(at, 0xFF, std::size_t(count) * sizeof(QRgb));
        else std::fill_n(reinterpret_cast<QRgb*>(at), count, colour);
    };
    auto store = [&](const QRect& area) {
        const QRect a = area.intersected(bounds);
        if (a.isEmpty()) return;
        uchar* row = bits + a.top() * stride + a.left() * qsizetype(sizeof(QRgb));
        // Whole rows with no padding between them are one run.
        if (a.width() == bounds.width() && stride == a.width() * qsizetype(sizeof(QRgb))) {
            fill(row, qsizetype(a.width()) * a.height());
            return;
        }
        for (int y = a.top(); y <= a.bottom(); ++y, row += stride) fill(row, a.width());
    };
    if (!s.has_clip) store(r);
    else
        for (const QRect& c : s.clip) store(c.intersected(r));
    return true;
}

bool CDC::Impl::store_points(const QPolygon& points, QRgb colour, int rop2) {
    if (!own_pixels()) return false;
    const bool mono_image = image->format() == QImage::Format_Mono;
    BitOp op = BitOp::Keep;
    if (mono_image) {
        const QRgb rgb = colour & 0xFFFFFF;
        if ((rgb != 0 && rgb != 0xFFFFFF) || !bit_op(rop2, rgb != 0, &op)) return false;
    } else if (rop2 != R2_COPYPEN || qAlpha(colour) != 255) {
        return false;
    }
    // A clip of one rectangle is tested as a rectangle.
    QRect area = image->rect();
    const bool one_rect = !s.has_clip || s.clip.rectCount() <= 1;
    if (s.has_clip) area &= s.clip.boundingRect();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QPoint& q : points) {
        if (!area.contains(q) || (!one_rect && !s.clip.contains(q))) continue;
        uchar* row = bits + q.y() * stride;
        if (mono_image) apply(row + (q.x() >> 3), uchar(0x80u >> (q.x() & 7)), op);
        else reinterpret_cast<QRgb*>(row)[q.x()] = colour;
    }
    return true;
}

bool CDC::Impl::fill_solid(const QRect& r, const QColor& c, int rop2) {
    if (r.isEmpty()) return true;
    if (store_rect(r, c.rgba(), rop2)) return true;
    QPainter* p = begin_draw(rop2);
    if (!p) return false;
    p->fillRect(r, c);
    return true;
}

} // namespace platform
