#include "zelmark/barcode/EanUpcDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark::eanupc {

namespace {
// How far from a whole number of dots a converted module still is that whole number (as for the
// bars' painter).
constexpr double kWholeDotTolerance = 0.02;
} // namespace

void draw_digits(platform::CDC* dc, const CBarcodeBase& o, const std::string& text, int x, int y, int print_in_dots,
                 double zoom, int dpi, double narrow, const DigitSteps& layout, int* extent) {
    const int rotation = o.rotation_degrees;
    int direction = 0;
    const bool along_x = rotation == 0 || rotation == 180;
    if (rotation == 0 || rotation == 270) direction = 1;
    else if (rotation == 90 || rotation == 180) direction = -1;
    if (direction == 0) {
        if (extent) *extent = 0;
        return;
    }
    // The module as the bars are painted with it: in printer dots, a width the view units'
    // truncation left just short of a whole number of dots is that whole number.
    double m = narrow;
    if (print_in_dots) {
        m = units::view_to_dots(narrow, zoom, dpi);
        if (std::fabs(m - std::round(m)) < kWholeDotTolerance) m = std::round(m);
    }

    platform::CFont small;
    if (layout.small_outer) {
        const CFontInfo& f = o.readable_font;
        const int height = units::trunc(units::trunc(units::points_to_tenths(f.size) * 4 / 5) * o.reference_scale);
        small.CreateFont(height, 0, rotation * 10, 0, 400, static_cast<platform::BYTE>(f.italic),
                         static_cast<platform::BYTE>(f.underline), static_cast<platform::BYTE>(f.strike_out), 0, 0, 0,
                         0, platform::FF_SWISS, f.face_name);
    }

    const int origin = along_x ? x : y;
    int p = origin;
    int last = origin;
    const int n = std::min<int>(layout.count, static_cast<int>(text.size()));
    for (int i = 0; i < n; ++i) {
        for (int part : layout.steps[i]) {
            if (part == 0) break;
            p = units::trunc(p + direction * part * m);
        }
        if (i == layout.check_index && o.readable_option1 == 1) continue;
        last = p;
        if (!dc) continue;
        const bool use_small = layout.small_outer && (i == 0 || i == layout.count - 1);
        platform::CFont* previous = use_small ? dc->SelectObject(&small) : nullptr;
        // Drawn from its left edge, a digit stands in the middle of its symbol character of
        // seven modules, clear of the bars beside it.
        const std::string digit(1, text[i]);
        int at = p;
        if ((dc->GetTextAlign() & (platform::TA_CENTER | platform::TA_RIGHT)) == 0) {
            const double spare = 7 * m - dc->GetTextExtent(digit).cx;
            if (spare > 1) at += direction * static_cast<int>(std::ceil(spare / 2));
        }
        dc->TextOut(along_x ? at : x, along_x ? y : at, digit);
        if (use_small) dc->SelectObject(previous);
    }
    if (extent) *extent = std::abs(last - origin);
}

std::string fixed_digits(const std::string& text, std::size_t length) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.size() < length) return std::string(length - digits.size(), '0') + digits;
    digits.resize(length);
    return digits;
}

} // namespace zelmark::eanupc
