#include "tests/xtest/PdfLabels.h"

#include <ZXing/ReadBarcode.h>

#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/common/TestSupport.h"

namespace fs = std::filesystem;

namespace xtest {

namespace {

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

} // namespace

int pdf_pages(const fs::path& pdf) {
    const std::string info = run("pdfinfo " + quote(pdf.string()));
    const std::size_t at = info.find("\nPages:");
    if (at == std::string::npos) return -1;
    return std::atoi(info.c_str() + at + 7);
}

std::vector<QImage> render_pages(const fs::path& pdf, int dpi) {
    testsupport::TempDir dir;
    run("pdftoppm -gray -r " + std::to_string(dpi) + " " + quote(pdf.string()) + " " + quote((dir / "page").string()));
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<QImage> pages;
    for (const fs::path& f : files)
        pages.push_back(QImage(QString::fromStdString(f.string())).convertToFormat(QImage::Format_Grayscale8));
    return pages;
}

QRect cell_rect(double x_mm, double y_mm, double w_mm, double h_mm, int dpi) {
    auto px = [dpi](double mm) { return static_cast<int>(mm * dpi / 25.4 + 0.5); };
    return QRect(px(x_mm), px(y_mm), px(w_mm), px(h_mm));
}

LabelCodes read_label(const QImage& page, const QRect& cell) {
    const QImage label = page.copy(cell);
    const ZXing::ImageView view(label.constBits(), label.width(), label.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(label.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    struct Found {
        int x, y;
        ZXing::BarcodeFormat format;
        std::string text;
    };
    std::vector<Found> found;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
        if (r.isValid()) found.push_back({r.position().topLeft().x, r.position().topLeft().y, r.format(), r.text()});
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    LabelCodes out;
    for (const Found& f : found) (f.format == ZXing::BarcodeFormat::QRCode ? out.qr : out.code128).push_back(f.text);
    return out;
}

} // namespace xtest
