/*
 * Reads a printed PDF by running poppler's command-line tools through the shell, and decodes
 * barcodes from the rendered pages with ZXing. cell_rect() turns a label cell in millimetres into
 * pixels, which fit a page only when both used the same dpi, and read_symbol() decodes that part.
 * A tool that fails shows only as missing output.
 */
#include "tests/xtest/PdfLabels.h"

#include <ZXing/ReadBarcode.h>

#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tests/common/TestSupport.h"

namespace fs = std::filesystem;

namespace xtest {

namespace {

// Inside single quotes the shell expands nothing; a quote in the path closes, escapes and reopens
// them: it's becomes 'it'\''s'.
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
    // The newline ties the match to the start of a line; with "Pages:" it makes the 7 characters
    // skipped below, and atoi() passes over the blanks.
    const std::size_t at = info.find("\nPages:");
    if (at == std::string::npos) return -1;
    return std::atoi(info.c_str() + at + 7);
}

std::vector<QImage> render_pages(const fs::path& pdf, int dpi) {
    testsupport::TempDir dir;
    run("pdftoppm -gray -r " + std::to_string(dpi) + " " + quote(pdf.string()) + " " + quote((dir / "page").string()));
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path());
    // A directory is listed in no set order; pdftoppm pads its page numbers with zeros, so name
    // order is page order.
    std::sort(files.begin(), files.end());
    // A page at 600 dpi is larger than Qt reads by default.
    QImageReader::setAllocationLimit(1024);
    std::vector<QImage> pages;
    for (const fs::path& f : files) {
        QImageReader reader(QString::fromStdString(f.string()));
        pages.push_back(reader.read().convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

QRect cell_rect(double x_mm, double y_mm, double w_mm, double h_mm, int dpi) {
    // Rounds to the nearest pixel: 10 mm at 300 dpi is 118.11, so 118.
    auto px = [dpi](double mm) { return static_cast<int>(mm * dpi / 25.4 + 0.5); };
    return QRect(px(x_mm), px(y_mm), px(w_mm), px(h_mm));
}

std::string read_symbol(const QImage& page, const QRect& part, Symbology symbology) {
    const QImage image = page.copy(part).convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels, so `image` must outlive it; Qt pads each row to 4 bytes,
    // hence the explicit row length.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(image.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(symbology == Symbology::Code128 ? ZXing::BarcodeFormat::Code128 : ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    // One symbol a part: ZXing 1.4 asserts when it compares several linear results.
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string();
}

} // namespace xtest
