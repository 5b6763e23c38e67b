/*
 * Draws one barcode record on a white in-memory label and turns the picture into something a test
 * can compare. A test takes a parameter set from record, changes what it needs and passes it to
 * draw, whose image then goes to decode or bar_row. zint_rows gives reference modules in the same
 * '0'/'1' form, trimmed at the end like bar_row's. A pixel counts as dark below gray 128
 * throughout, so boxes, crops and rows agree about soft edges.
 */
#include "tests/common/GlyphcastTestSupport.h"

#include "tests/common/ZintDump.h"

#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace glyphtest {

// The fraction is cut off before one dot is added: 100 mm is 799.2 dots and gives 800, 60 mm is
// 479.5 and gives 480.
int label_dots(int mm) { return std::max(1, static_cast<int>(mm / 25.4 * kDpi) + 1); }

Label::Label(int width_dots, int height_dots) : image(width_dots, height_dots, QImage::Format_RGB32) {
    image.fill(Qt::white);
    dc.AttachImage(&image, kDpi);
}

// The destructor body runs before the members are destroyed, so the context lets go of the image
// while it still exists.
Label::~Label() { dc.DeleteDC(); }

bool Label::dark(int x, int y) const { return qGray(image.pixel(x, y)) < 128; }

// Right and bottom are exclusive: a single dark pixel at (5, 7) gives 5, 7, 6, 8. The area is cut
// to the image first, so it may reach beyond the edges.
platform::CRect Label::dark_box(platform::CRect area) const {
    platform::CRect box(INT32_MAX, INT32_MAX, -1, -1);
    for (int y = std::max(0, area.top); y < std::min(image.height(), area.bottom); ++y)
        for (int x = std::max(0, area.left); x < std::min(image.width(), area.right); ++x)
            if (dark(x, y)) {
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
    return box.right < 0 ? platform::CRect() : box;
}

glyphcast::_s_displaybarcode_param record(const std::string& key, const std::string& data, const std::string& special) {
    glyphcast::_s_displaybarcode_param p;
    p.dpi = kDpi;
    p.label_width_mm = 100;
    p.label_height_mm = 60;
    p.symbology_key = key;
    p.RotationAngle = "1";
    p.BarcodeType = key;
    p.WideBarWidth = "5";
    p.NarrowBarWidth = "2";
    p.BarcodeHeight = "0050";
    p.RowAddress = "0100";
    p.ColumnAddress = "0020";
    p.ReadableFontName = "DejaVu Sans";
    p.ReadableFontSize = "10";
    p.ReadableHOffset = "0";
    p.ReadableVOffset = "0";
    p.ReadablePosition = "UNDER_BARCODE";
    p.ReadableAlign = "LEFT";
    p.Special = special;
    p.print_data = data;
    p.IsUnderLine = p.IsStrikeOut = p.IsReverse = "0";
    return p;
}

Drawn draw(const glyphcast::_s_displaybarcode_param& p, int width, int height) {
    Label label(width > 0 ? width : label_dots(p.label_width_mm), height > 0 ? height : label_dots(p.label_height_mm));
    Drawn d;
    d.result = glyphcast::draw(&label.dc, &p, &d.refusal);
    // A deep copy, so the result owns its pixels after the label and its context end with this
    // function.
    d.image = label.image.copy();
    return d;
}

FontStart font_start(const glyphcast::_s_displaybarcode_param& p, platform::CDC* dc) {
    FontStart f;
    f.result = glyphcast::get_font_start(
        dc, p.dpi, platform::CSize(p.label_width_mm, p.label_height_mm), p.symbology_key, p.RotationAngle,
        p.BarcodeType, p.WideBarWidth, p.NarrowBarWidth, p.BarcodeHeight, p.RowAddress, p.ColumnAddress, p.Special,
        p.print_data, p.ReadableFontName, p.ReadableFontSize, p.ReadableHOffset, p.ReadableVOffset, p.ReadablePosition,
        p.ReadableTemplate, p.ReadableAlign, &f.row, &f.column);
    return f;
}

namespace {

// The dark part of the image with `margin` white pixels around it.
QImage cropped(const QImage& image, int margin) {
    // These bounds are inclusive, unlike dark_box's, hence the + 1 in the sizes below: columns 10
    // to 19 with a margin of 20 make a width of 50.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Without a dark pixel there is nothing to crop to; the whole image goes on in gray and the
    // reader still gets valid input.
    if (right < 0) return image.convertToFormat(QImage::Format_Grayscale8);
    QImage out(right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin, QImage::Format_Grayscale8);
    out.fill(255);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            out.scanLine(y - top + margin)[x - left + margin] = static_cast<uchar>(qGray(image.pixel(x, y)));
    return out;
}

} // namespace

std::string decode(const QImage& image, ZXing::BarcodeFormat format, DecodeOptions options) {
    // The symbol with a quiet zone of 20 pixels, or alone for a pure read.
    const QImage gray = cropped(image, options.pure ? 0 : 20);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setIsPure(options.pure);
    hints.setTryCode39ExtendedMode(options.code39_extended);
    // The view only points at gray's pixels, so gray must outlive the read. QImage pads its lines
    // to multiples of four bytes, which is why the line length is passed separately from the
    // width.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

std::vector<std::string> zint_rows(int symbology, const std::string& data, const std::string& extra) {
    std::vector<std::string> options;
    for (std::size_t i = 0; i < extra.size();) {
        // At the last option find returns npos, which the minimum turns into the text's end.
        // Repeated blanks give end == i and add no empty option.
        const std::size_t end = std::min(extra.find(' ', i), extra.size());
        if (end > i) options.push_back(extra.substr(i, end - i));
        i = end + 1;
    }
    std::vector<std::string> rows = testsupport::zint_dump(symbology, data, options);
    for (std::string& row : rows) row = testsupport::without_trailing_light(std::move(row));
    return rows;
}

std::string bar_row(const QImage& image, int x, int y, int step) {
    std::string row;
    // Starting half a step in reads module centres: x = 10 and step = 2 sample 11, 13, 15. The
    // step must be positive or the loop never advances.
    for (int px = x + step / 2; px < image.width(); px += step) row += qGray(image.pixel(px, y)) < 128 ? '1' : '0';
    while (!row.empty() && row.back() == '0') row.pop_back();
    return row;
}

} // namespace glyphtest
