#include "zelmark/layout_print/CPrintPage.h"

#include <QImage>
#include <QPainter>

namespace zelmark {

namespace {

// The label picture as the printer's document keeps it: one bit a pixel when it is black and white
// only, grey when it has no colour, else as it is. Pictures go in without loss, so bars stay sharp.
QImage for_document(const QImage& label) {
    if (label.format() != QImage::Format_RGB32 && label.format() != QImage::Format_ARGB32) return label;
    bool black_white = true, grey = true;
    for (int y = 0; y < label.height() && grey; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(label.constScanLine(y));
        for (int x = 0; x < label.width(); ++x) {
            const QRgb p = row[x] | 0xFF000000u;
            if (p == 0xFFFFFFFFu || p == 0xFF000000u) continue;
            black_white = false;
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) {
                grey = false;
                break;
            }
        }
    }
    if (black_white) return label.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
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

} // namespace

bool CDevicePage::draw_label(int w, int h, const QImage& label, bool turned) {
    if (!painter_ || !painter_->isActive() || label.isNull() || w <= 0 || h <= 0) return false;
    painter_->setRenderHint(QPainter::LosslessImageRendering);
    place(*painter_, QPointF(origin_.x, origin_.y), w, h, for_document(label), turned);
    return true;
}

bool CScreenPage::draw_label(int w, int h, const QImage& label, bool turned) {
    if (!image_ || image_->isNull() || label.isNull() || w <= 0 || h <= 0) return false;
    QPainter p(image_);
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1.0);
    place(p, QPointF(offset_.x + origin_.x * scale_, offset_.y + origin_.y * scale_), w * scale_, h * scale_, label,
          turned);
    return true;
}

} // namespace zelmark
