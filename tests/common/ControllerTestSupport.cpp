/*
 * Draws a barcode into an image and turns the drawing, or zint's output for the same data, into
 * strings a test can compare. A Canvas holds the image; decode hands it to ZXing, while bar_row
 * samples one pixel row of it, and zint_modules and as_modules build the string to expect. Module
 * strings lose their trailing zeros, so light space to the right of a symbol does not count.
 */
#include "tests/common/ControllerTestSupport.h"

#include "tests/common/ZintDump.h"

#include <ZXing/ReadBarcode.h>
#include <cstdio>
#include <vector>

namespace ctrltest {

Canvas::Canvas(int width, int height) : image(width, height, QImage::Format_RGB32) {
    image.fill(Qt::white);
    dc.AttachImage(&image);
}

Canvas::~Canvas() { dc.DeleteDC(); }

bool Canvas::dark(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }

std::string decode(const QImage& image, ZXing::BarcodeFormat format, DecodeOptions options) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setTryCode39ExtendedMode(options.code39_extended);
    hints.setValidateCode39CheckSum(options.code39_check);
    hints.setValidateITFCheckSum(options.itf_check);
    if (options.ean_addon) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    // The view only points at gray's pixels, so gray must outlive it. QImage pads its scan lines
    // to four bytes, so the stride is passed: a width of 5 takes 8 bytes.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

std::string bar_row(const QImage& image, int x, int y, int step) {
    std::string row;
    // With x 50 and step 4 the samples fall at 52, 56, 60 and so on.
    for (int px = x + step / 2; px < image.width(); px += step) row += qGray(image.pixel(px, y)) < 128 ? '1' : '0';
    while (!row.empty() && row.back() == '0') row.pop_back();
    return row;
}

std::string zint_modules(int symbology, const std::string& data, int option) {
    std::vector<std::string> options;
    if (option >= 0) options.push_back("--vers=" + std::to_string(option));
    return zint_modules(symbology, data, options);
}

std::string zint_modules(int symbology, const std::string& data, const std::vector<std::string>& options) {
    const std::vector<std::string> rows = testsupport::zint_dump(symbology, data, options);
    // A failure message goes back untouched, so that it is not joined or trimmed like modules.
    if (rows.front().starts_with("zint:")) return rows.front();
    std::string bits;
    for (const std::string& row : rows) bits += row;
    return testsupport::without_trailing_light(bits);
}

std::string as_modules(const std::string& pattern) {
    std::string m;
    for (char c : pattern) m += c == 'b' ? '1' : '0';
    while (!m.empty() && m.back() == '0') m.pop_back();
    return m;
}

} // namespace ctrltest
