#include "tests/common/ControllerTestSupport.h"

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
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

std::string bar_row(const QImage& image, int x, int y, int step) {
    std::string row;
    for (int px = x + step / 2; px < image.width(); px += step) row += qGray(image.pixel(px, y)) < 128 ? '1' : '0';
    while (!row.empty() && row.back() == '0') row.pop_back();
    return row;
}

std::string zint_modules(int symbology, const std::string& data, int option) {
    std::string cmd = "zint -b " + std::to_string(symbology);
    if (option >= 0) cmd += " --vers=" + std::to_string(option);
    cmd += " --dump -d '" + data + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return "zint: popen failed";
    std::string bits;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get())) {
        for (const char* p = line; *p; ++p) {
            int v = -1;
            if (*p >= '0' && *p <= '9') v = *p - '0';
            else if (*p >= 'A' && *p <= 'F') v = *p - 'A' + 10;
            else if (*p == ' ' || *p == '\n') continue;
            else return std::string("zint: ") + line;
            for (int b = 3; b >= 0; --b) bits += (v >> b) & 1 ? '1' : '0';
        }
    }
    while (!bits.empty() && bits.back() == '0') bits.pop_back();
    return bits;
}

std::string as_modules(const std::string& pattern) {
    std::string m;
    for (char c : pattern) m += c == 'b' ? '1' : '0';
    while (!m.empty() && m.back() == '0') m.pop_back();
    return m;
}

} // namespace ctrltest
