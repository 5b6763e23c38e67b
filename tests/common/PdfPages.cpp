#include "tests/common/PdfPages.h"

#include <ZXing/ReadBarcode.h>

#include <QImageReader>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/common/TestSupport.h"

namespace fs = std::filesystem;

namespace testsupport {

std::string command_output(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p.get())) > 0;) out.append(buf, n);
    return out;
}

namespace {

std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string run(const std::string& command) { return command_output(command + " 2>/dev/null"); }

QImage read_grey(const fs::path& file) {
    // A page at 600 dpi is larger than Qt reads by default.
    QImageReader::setAllocationLimit(1024);
    QImageReader reader(QString::fromStdString(file.string()));
    return reader.read().convertToFormat(QImage::Format_Grayscale8);
}

// The value of attribute `name` in an XML start tag.
double attribute(const std::string& tag, const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const std::size_t at = tag.find(key);
    return at == std::string::npos ? 0.0 : std::strtod(tag.c_str() + at + key.size(), nullptr);
}

std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        const std::size_t end = s.find(';', i);
        if (end == std::string::npos) {
            out += s[i];
            continue;
        }
        const std::string name = s.substr(i + 1, end - i - 1);
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else out += s.substr(i, end - i + 1);
        i = end;
    }
    return out;
}

} // namespace

bool have_poppler() {
    return std::system("command -v pdfinfo >/dev/null && command -v pdftoppm >/dev/null && "
                       "command -v pdftotext >/dev/null") == 0;
}

int pdf_pages(const fs::path& pdf) {
    const std::string info = "\n" + run("pdfinfo " + quote(pdf.string()));
    const std::size_t at = info.find("\nPages:");
    if (at == std::string::npos) return -1;
    return std::atoi(info.c_str() + at + 7);
}

QImage render_page(const fs::path& pdf, int page, int dpi) {
    TempDir dir;
    const std::string n = std::to_string(page);
    run("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " " + quote(pdf.string()) +
        " " + quote((dir / "page").string()));
    return read_grey(dir / "page.pgm");
}

std::vector<QImage> render_pages(const fs::path& pdf, int dpi) {
    TempDir dir;
    run("pdftoppm -gray -r " + std::to_string(dpi) + " " + quote(pdf.string()) + " " + quote((dir / "page").string()));
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir.path())) files.push_back(e.path());
    // pdftoppm pads the page numbers to one width, so the names sort in page order.
    std::sort(files.begin(), files.end());
    std::vector<QImage> pages;
    for (const fs::path& f : files) pages.push_back(read_grey(f));
    return pages;
}

QRect cell_rect(double x_mm, double y_mm, double w_mm, double h_mm, int dpi) {
    auto px = [dpi](double mm) { return static_cast<int>(mm * dpi / 25.4 + 0.5); };
    return QRect(px(x_mm), px(y_mm), px(w_mm), px(h_mm));
}

std::string read_symbol(const QImage& image, ZXing::BarcodeFormats formats, const QRect& part, ReadOptions options) {
    const QImage gray = (part.isNull() ? image : image.copy(part)).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setIsPure(options.pure);
    hints.setTryCode39ExtendedMode(options.code39_extended);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string();
}

std::vector<std::pair<ZXing::BarcodeFormat, std::string>> read_symbols(const QImage& image,
                                                                       ZXing::BarcodeFormats formats) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    std::vector<std::pair<ZXing::BarcodeFormat, std::string>> out;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
        if (r.isValid()) out.emplace_back(r.format(), r.text());
    return out;
}

std::vector<PdfWord> pdf_words(const fs::path& pdf) {
    const std::string html = run("pdftotext -bbox " + quote(pdf.string()) + " -");
    std::vector<PdfWord> words;
    int page = 0;
    constexpr double kMmPerPoint = 25.4 / 72;
    for (std::size_t at = 0; (at = html.find('<', at)) != std::string::npos;) {
        const std::size_t end = html.find('>', at);
        if (end == std::string::npos) break;
        const std::string tag = html.substr(at, end - at + 1);
        if (tag.rfind("<page ", 0) == 0) {
            ++page;
        } else if (tag.rfind("<word ", 0) == 0) {
            const std::size_t close = html.find("</word>", end);
            if (close == std::string::npos) break;
            PdfWord w;
            w.page = page;
            w.x0 = attribute(tag, "xMin") * kMmPerPoint;
            w.y0 = attribute(tag, "yMin") * kMmPerPoint;
            w.x1 = attribute(tag, "xMax") * kMmPerPoint;
            w.y1 = attribute(tag, "yMax") * kMmPerPoint;
            w.text = unescape(html.substr(end + 1, close - end - 1));
            words.push_back(std::move(w));
        }
        at = end + 1;
    }
    return words;
}

} // namespace testsupport
