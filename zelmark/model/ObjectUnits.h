#pragma once
// Arithmetic shared by the label objects: the units (millimetres, printer dots, points and view
// units) and their conversions, truncation toward zero as the objects' integer coordinates need it,
// and the single-precision constants their angle rules use.
//
// View units are tenths of a millimetre times the zoom; a printer dot is 25.4 / dpi millimetres.
// Each conversion keeps the order of its operations, so that every caller gets the same bits.
#include <climits>
#include <cmath>

#include "platform/gdi/CPoint.h"

namespace zelmark::units {

// pi, pi / 2, pi / 3 and pi / 6 as single-precision floats widened to double.
inline constexpr double kPiF = 3.1415927410125732;
inline constexpr double kHalfPiF = 1.5707963705062866;
inline constexpr double kThirdPiF = 1.0471975803375244;
inline constexpr double kSixthPiF = 0.5235987901687622;

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

// One printer dot at `dpi` in millimetres.
inline double dot_mm(double dpi) { return kMmPerInch / dpi; }
// The same, or `fallback` when the printer gives no resolution.
inline double dot_mm_or(int dpi, double fallback) { return dpi > 0 ? kMmPerInch / dpi : fallback; }
inline double mm_to_inches(double mm) { return mm / kMmPerInch; }
// Millimetres to dots at `dpi` (places and sizes).
inline double mm_to_dots(double mm, double dpi) { return mm / kMmPerInch * dpi; }
// Millimetres to dots at `dpi`, the product first (pen widths, label pictures).
inline double dots_of_mm(double mm, double dpi) { return dpi * mm / kMmPerInch; }
// Dots at `dpi` to millimetres.
inline double dots_to_mm(double dots, double dpi) { return dots / dpi * kMmPerInch; }
// View units at `zoom` to dots at `dpi`.
inline double view_to_dots(double v, double zoom, double dpi) { return v / zoom / 10.0 / kMmPerInch * dpi; }
// Dots at `dpi` to view units at `zoom`.
inline double dots_to_view(double dots, double dpi, double zoom) { return dots * kMmPerInch / dpi * zoom * 10; }
// A font size in points to tenths of a millimetre.
inline double points_to_tenths(double points) { return points / kPointsPerInch * kMmPerInch * 10.0; }

// Truncation toward zero into a 32-bit coordinate; values outside the range saturate and a NaN
// gives 0, so numbers read from a damaged file never make an undefined conversion.
inline int trunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// (a + b) / 2 per coordinate, with the sum in 64 bits so large coordinates do not overflow.
inline platform::CPoint middle(platform::CPoint a, platform::CPoint b) {
    return {static_cast<int>((static_cast<long long>(a.x) + b.x) / 2),
            static_cast<int>((static_cast<long long>(a.y) + b.y) / 2)};
}

// A middle as the rotation centres take it: the truncated half, plus 0.5, truncated again.
inline platform::CPoint centre_middle(platform::CPoint a, platform::CPoint b) {
    platform::CPoint m = middle(a, b);
    return {trunc(m.x + 0.5), trunc(m.y + 0.5)};
}

// The rotation centre of mode 1 to 9 (corners, edge middles, middle) of a box whose corners 0 to 3
// run clockwise from the top left; false for another mode.
inline bool clockwise_box_centre(const platform::CPoint (&c)[4], int mode, platform::CPoint* out) {
    switch (mode) {
    case 1: *out = c[0]; return true;
    case 2: *out = centre_middle(c[0], c[1]); return true;
    case 3: *out = c[1]; return true;
    case 4: *out = centre_middle(c[0], c[3]); return true;
    case 5: *out = centre_middle(c[0], c[2]); return true;
    case 6: *out = centre_middle(c[1], c[2]); return true;
    case 7: *out = c[3]; return true;
    case 8: *out = centre_middle(c[3], c[2]); return true;
    case 9: *out = c[2]; return true;
    default: return false;
    }
}

// The handle box of a point: grown by 4, left and top inclusive, right and bottom exclusive.
inline bool in_handle_box(platform::CPoint p, platform::CPoint h) {
    return p.x >= static_cast<long long>(h.x) - 4 && p.x < static_cast<long long>(h.x) + 4 &&
           p.y >= static_cast<long long>(h.y) - 4 && p.y < static_cast<long long>(h.y) + 4;
}

// Squared distance of two points summed in 32 bits as the objects do (wrapping like the
// original integer arithmetic), then the square root.
inline double distance32(platform::CPoint a, platform::CPoint b) {
    const unsigned dx = static_cast<unsigned>(a.x) - static_cast<unsigned>(b.x);
    const unsigned dy = static_cast<unsigned>(a.y) - static_cast<unsigned>(b.y);
    const int sum = static_cast<int>(dx * dx + dy * dy);
    return std::sqrt(static_cast<double>(sum));
}

} // namespace zelmark::units
