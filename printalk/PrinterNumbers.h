#pragma once
// The printer arithmetic on numbers of the command XML. A damaged file may hold any number in an
// address, a size or an angle: dots are kept within +-kMaxDots (far beyond any label), products are
// taken in 64 bits, and no conversion or product overflows.
#include <algorithm>
#include <climits>
#include <cmath>

namespace printalk {

inline constexpr int kMaxDots = 1 << 20;

// Truncation toward zero, within +-kMaxDots; a NaN gives 0.
inline int clamp_dots(double v) {
    if (std::isnan(v)) return 0;
    if (v >= kMaxDots) return kMaxDots;
    if (v <= -kMaxDots) return -kMaxDots;
    return static_cast<int>(v);
}

// Truncation toward zero into an int; values outside its range saturate and a NaN gives 0.
inline int saturate_int(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT_MAX;
    if (v <= -2147483648.0) return INT_MIN;
    return static_cast<int>(v);
}

// Hundredths of an inch as dots at `dpi` (value x 0.01 x dpi, truncated).
inline int hundredths_to_dots(long long hundredths, int dpi) {
    return clamp_dots(static_cast<double>(hundredths) * 0.01 * dpi);
}

// Dots as hundredths of an inch at `dpi` (dots x 100 / dpi, the quotient truncated); 0 without a
// resolution.
inline int dots_to_hundredths(long long dots, int dpi) {
    if (dpi <= 0) return 0;
    const long long hundredths = dots * 100 / dpi;
    return static_cast<int>(std::clamp<long long>(hundredths, -kMaxDots, kMaxDots));
}

// An angle in degrees as its turn within 0 to 359.
inline int normal_degrees(long long degrees) { return static_cast<int>((degrees % 360 + 360) % 360); }

} // namespace printalk
