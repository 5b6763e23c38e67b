#pragma once
// What the Glyphcast tests share: a label image with a device context on it, display records,
// ZXing decoding, zint's modules, and the dark boxes of a drawing.
#include <QImage>
#include <ZXing/BarcodeFormat.h>
#include <string>
#include <vector>

#include "glyphcast/Glyphcast.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CRect.h"

namespace glyphtest {

constexpr int kDpi = 203;

// The dots of a label side in millimetres at 203 dpi (an image of at least one pixel).
int label_dots(int mm);

// A white label of the record's size in dots with a device context on it.
struct Label {
    Label(int width_dots, int height_dots);
    ~Label();
    QImage image;
    platform::CDC dc;
    bool dark(int x, int y) const;
    // The smallest rectangle holding every dark pixel inside `area` (empty when none).
    platform::CRect dark_box(platform::CRect area) const;
    platform::CRect dark_box() const { return dark_box({0, 0, image.width(), image.height()}); }
};

// A record at 203 dpi on a 100 x 60 mm label: narrow 2 dots, wide 5, bars 0.50 inch high, the
// symbol's bottom 1.00 inch above the label's bottom edge and 0.20 inch from its left edge,
// upright, readable text below and left-aligned in DejaVu Sans 10 points.
glyphcast::_s_displaybarcode_param record(const std::string& key, const std::string& data,
                                          const std::string& special = {});
// The label image of a record (of the label's size unless given) with `draw`'s result and what
// it says of refused data.
struct Drawn {
    int result = 0;
    QImage image;
    glyphcast::Refusal refusal;
};
Drawn draw(const glyphcast::_s_displaybarcode_param& p, int width = 0, int height = 0);

// get_font_start for a record: row and column texts, and the result.
struct FontStart {
    int result = 0;
    std::string row = "row", column = "column";
};
FontStart font_start(const glyphcast::_s_displaybarcode_param& p, platform::CDC* dc = nullptr);

struct DecodeOptions {
    bool code39_extended = false;
    bool pure = false; // the symbol alone, as MaxiCode needs it
};
// The text ZXing reads; "<none>" when it reads nothing.
std::string decode(const QImage& image, ZXing::BarcodeFormat format, DecodeOptions options = {});

// The rows of `zint --dump` for the data as '0'/'1' texts, trailing light modules left out; one
// row starting with "zint:" on failure. `extra`: further options, separated by blanks.
std::vector<std::string> zint_rows(int symbology, const std::string& data, const std::string& extra = {});
// The modules of row y from x on ('1' dark), one per `step` pixels read at the middle of each,
// trailing light modules left out.
std::string bar_row(const QImage& image, int x, int y, int step);

} // namespace glyphtest
