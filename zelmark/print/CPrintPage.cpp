#include "zelmark/print/CPrintPage.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <vector>

namespace zelmark {

namespace {

// The part of the label picture that is not white (empty when it is white all over).
QRect inked_area(const QImage& label) {
    if (label.format() != QImage::Format_RGB32 && label.format() != QImage::Format_ARGB32) return label.rect();
    const int width = label.width(), height = label.height();
    const std::vector<QRgb> white(static_cast<std::size_t>(width), 0xFFFFFFFFu);
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(label.constScanLine(y));
        if (std::memcmp(row, white.data(), white.size() * sizeof(QRgb)) == 0) continue;
        int x = 0;
        while (x < width && (row[x] | 0xFF000000u) == 0xFFFFFFFFu) ++x;
        if (x == width) continue;
        int last = width - 1;
        while ((row[last] | 0xFF000000u) == 0xFFFFFFFFu) --last;
        left = std::min(left, x);
        right = std::max(right, last);
        if (top < 0) top = y;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The label picture as the printer's document keeps it: one bit a pixel when it is black and white
// only, grey when it has no colour, else as it is. Pictures go in without loss, so bars stay sharp.
QImage for_document(const QImage& label) {
    if (label.format() != QImage::Format_RGB32 && label.format() != QImage::Format_ARGB32) return label;
    const int width = label.width(), height = label.height();
    bool black_white = true, grey = true;
    for (int y = 0; y < height && grey; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(label.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = row[x] | 0xFF000000u;
            if (p == 0xFFFFFFFFu || p == 0xFF000000u) continue;
            black_white = false;
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                grey = false;
                break;
            }
        }
    }
    if (black_white) {
        // One bit a pixel, colour 0 black and 1 white (grey 0 and 1 of the document's picture).
        QImage mono = label.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        if (mono.colorCount() == 2 && mono.color(0) == 0xFFFFFFFFu) {
            mono.invertPixels();
            mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        }
        return mono;
    }
    if (grey) return label.convertToFormat(QImage::Format_Grayscale8);
    return label;
}

// Draws `image` stretched into (w, h) at `origin`, or turned a quarter turn clockwise into (h, w).
void place(QPainter& p, const QPointF& origin, double w, double h, const QImage& image, bool turned) {
    p.save();
    if (turned) {
        p.translate(origin.x() + h, origin.y());
        p.rotate(90);
    } else {
        p.translate(origin);
    }
    p.drawImage(QRectF(0, 0, w, h), image, QRectF(image.rect()));
    p.restore();
}

// The picture made smaller the way a screen copies it black on white: each pixel of the result is
// the darkest of the pixels it stands for, so lines thinner than a screen pixel stay visible.
QImage shrink_black_on_white(const QImage& source, int w, int h) {
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull()) return out;
    const int sw = src.width(), sh = src.height();
    for (int y = 0; y < h; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * sh / h);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * sh / h));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(static_cast<long long>(x) * sw / w);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * sw / w));
            int r = 255, g = 255, b = 255;
            for (int sy = y0; sy < y1 && sy < sh; ++sy) {
                const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
                for (int sx = x0; sx < x1 && sx < sw; ++sx) {
                    const QRgb p = in[sx];
                    r = std::min(r, qRed(p));
                    g = std::min(g, qGreen(p));
                    b = std::min(b, qBlue(p));
                }
            }
            row[x] = qRgb(r, g, b);
        }
    }
    return out;
}

} // namespace

QPainter* CDevicePage::label_painter() { return painter_ && painter_->isActive() ? painter_ : nullptr; }

bool CDevicePage::draw_label(int w, int h, const QImage& label, bool turned) {
    if (!painter_ || !painter_->isActive() || label.isNull() || w <= 0 || h <= 0) return false;
    painter_->setRenderHint(QPainter::LosslessImageRendering);
    // Only the inked part goes into the document: the paper is white, and the document's size and
    // the time to write it grow with the pixels it holds.
    const QRect part = inked_area(label);
    if (part.isEmpty()) return true;
    const QImage inked = part == label.rect() ? label : label.copy(part);
    const double sx = static_cast<double>(w) / label.width(), sy = static_cast<double>(h) / label.height();
    QPointF at(origin_.x, origin_.y);
    double pw = part.width() * sx, ph = part.height() * sy;
    if (turned) at += QPointF(h - (part.y() + part.height()) * sy, part.x() * sx);
    else at += QPointF(part.x() * sx, part.y() * sy);
    place(*painter_, at, pw, ph, for_document(inked), turned);
    return true;
}

bool CScreenPage::draw_label(int w, int h, const QImage& label, bool turned) {
    if (!image_ || image_->isNull() || label.isNull() || w <= 0 || h <= 0) return false;
    const int pw = std::max(1, static_cast<int>(w * scale_ + 0.5)),
              ph = std::max(1, static_cast<int>(h * scale_ + 0.5));
    QPainter p(image_);
    const QPointF at(origin_.x * scale_, origin_.y * scale_);
    if (pw < label.width() && ph < label.height()) place(p, at, pw, ph, shrink_black_on_white(label, pw, ph), turned);
    else place(p, at, pw, ph, label, turned);
    return true;
}

} // namespace zelmark
