// Glyphcast's display record: the input is a record written as lines, the symbology key, the
// resolution and the label height, then the texts in the record's order (RotationAngle to
// IsReverse); missing lines are empty. The record is drawn into a label image and its
// readable-text start is asked for.
#include <QImage>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "glyphcast/Glyphcast.h"
#include "platform/gdi/CDC.h"
#include "platform/text/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setup();
    std::vector<std::string> lines;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line) && lines.size() < 24;) lines.push_back(line);
    // Pads a short input with empty strings, because at() indexes without a bounds check and the
    // loop below reads up to index 20.
    lines.resize(24);
    auto at = [&](std::size_t i) { return lines[i]; };

    glyphcast::_s_displaybarcode_param p;
    p.symbology_key = at(0);
    p.dpi = platform::text::to_int(at(1));
    // The width is fixed and takes no input line, so the next line read is index 2, for the
    // height.
    p.label_width_mm = 50;
    p.label_height_mm = platform::text::to_int(at(2));
    std::string* texts[] = {&p.RotationAngle,   &p.WideBarWidth,    &p.NarrowBarWidth,   &p.BarcodeHeight,
                            &p.RowAddress,      &p.ColumnAddress,   &p.ReadableFontName, &p.ReadableFontSize,
                            &p.ReadableHOffset, &p.ReadableVOffset, &p.ReadablePosition, &p.ReadableTemplate,
                            &p.ReadableAlign,   &p.Special,         &p.print_data,       &p.IsUnderLine,
                            &p.IsStrikeOut,     &p.IsReverse};
    for (std::size_t i = 0; i < std::size(texts); ++i) *texts[i] = at(3 + i);

    QImage image(400, 400, QImage::Format_RGB32);
    // The white start matters to the scan below, which takes any pixel with a grey value under 128
    // as something drawn.
    image.fill(0xFFFFFFFF);
    platform::CDC dc;
    dc.AttachImage(&image, 203);
    const int drawn = glyphcast::draw(&dc, &p);
    dc.DeleteDC();
    bool dark = false;
    // Both loops test dark, so the scan ends at the first dark pixel.
    for (int y = 0; y < image.height() && !dark; ++y)
        for (int x = 0; x < image.width() && !dark; ++x) dark = qGray(image.pixel(x, y)) < 128;
    // kRefused is tested ahead of the general non-zero case, which would otherwise hide it; dark
    // counts only when draw returned 0.
    fuzz::note(drawn == glyphcast::kRefused ? "refused"
               : drawn != 0                 ? "no symbology"
               : dark                       ? "drawn"
                                            : "nothing on the label");

    std::string row, column;
    // Runs whatever draw returned, so refused records reach this calculation too, here with a null
    // first argument instead of the device context.
    glyphcast::get_font_start(nullptr, p.dpi, platform::CSize(p.label_width_mm, p.label_height_mm), p.symbology_key,
                              p.RotationAngle, p.BarcodeType, p.WideBarWidth, p.NarrowBarWidth, p.BarcodeHeight,
                              p.RowAddress, p.ColumnAddress, p.Special, p.print_data, p.ReadableFontName,
                              p.ReadableFontSize, p.ReadableHOffset, p.ReadableVOffset, p.ReadablePosition,
                              p.ReadableTemplate, p.ReadableAlign, &row, &column);
    return 0;
}
