/*
 * Draws encoder output as 8-bit grayscale images, black on white, and reads such images back with
 * ZXing. Module grids and MaxiCode point lists each have their own drawing routine, and both
 * results can go straight into the decoding one. No state is kept between calls.
 */
#include "SymbolRender.h"

#include <QPainter>
#include <ZXing/ReadBarcode.h>

namespace testrender {

// The quiet zone counts modules on all four sides and ignores row_height: with 2, 3, 2 a row is 6
// pixels high but the margin is 4.
QImage render_matrix(const zelmark::CModuleMatrix& m, int module, int row_height, int quiet) {
    const int h = module * row_height;
    QImage img((m.columns() + 2 * quiet) * module, m.rows() * h + 2 * quiet * module, QImage::Format_Grayscale8);
    img.fill(255);
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.columns(); ++c)
            if (m.at(r, c))
                for (int y = 0; y < h; ++y) {
                    uchar* line = img.scanLine(quiet * module + r * h + y);
                    for (int x = 0; x < module; ++x) line[(quiet + c) * module + x] = 0;
                }
    return img;
}

// The last point is the centre of the finder rings, not a dot, so the dot loop stops one short of
// it.
QImage render_maxicode(const std::vector<zelmark::CMaxiPoint>& points, int scale) {
    const int quiet = 20;
    QImage img(320 * scale + 2 * quiet, 320 * scale + 2 * quiet, QImage::Format_Grayscale8);
    img.fill(255);
    if (points.empty()) return img;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const QPointF centre(quiet + (points[i].x + 5.0) * scale, quiet + (points[i].y + 5.5) * scale);
        p.drawEllipse(centre, 4.5 * scale, 4.5 * scale);
    }
    const zelmark::CMaxiPoint b = points.back();
    const QPointF centre(quiet + (b.x + 5.0) * scale, quiet + (b.y + 5.5) * scale);
    p.setBrush(Qt::NoBrush);
    // The pen straddles each radius: at scale 1, radius 10 inks 6.5 to 13.5.
    p.setPen(QPen(Qt::black, 7.0 * scale));
    for (double r : {10.0, 26.0, 41.0}) p.drawEllipse(centre, r * scale, r * scale);
    return img;
}

Decoded decode(const QImage& image, ZXing::BarcodeFormat format, bool pure) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    hints.setIsPure(pure);
    // The view borrows the pixels, so gray must outlive the read; the stride is passed because
    // QImage pads its lines to 4 bytes.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    Decoded d;
    d.ok = r.isValid();
    // Filled even when the read fails, unlike the fields below.
    d.content = testsupport::symbol_content(r);
    if (!d.ok) return d;
    d.text = r.text();
    d.bytes.assign(r.bytes().begin(), r.bytes().end());
    d.ec_level = r.ecLevel();
    d.mirrored = r.isMirrored();
    d.orientation = r.orientation();
    return d;
}

} // namespace testrender
