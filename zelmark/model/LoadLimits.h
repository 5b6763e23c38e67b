#pragma once
// The ranges a label file's values must lie in. A value outside them is a damaged file: its reading
// stops there (the label opens with what was read before), so drawing never sees it. The ranges
// hold every label the program can make with room to spare, and keep each sum that drawing makes
// at any zoom (0.14 to 4) and printer resolution (up to 2400 dpi) inside 32 bits.
#include <cmath>

#include "platform/archive/Archive.h"

namespace zelmark::limits {

// Label width and height either way, millimetres (the setup sheet allows up to 1524; a label
// laid out on paper smaller than its margins comes out negative).
inline constexpr double kMaxLabelMm = 2000.0;
// Paper sizes, margins and gaps, millimetres.
inline constexpr double kMaxPaperMm = 10000.0;
// Rows and columns of labels on a sheet.
inline constexpr int kMaxCells = 1000;
// Identical copies and serialized labels per record of a print job (the print setup offers 1 to
// 99; 0 counts as 1).
inline constexpr int kMaxLabelCopies = 99999;
// The zoom at which an object's coordinates are stored; 0 for an object not placed yet (its
// coordinates then count as stored at zoom 1).
inline constexpr double kMinReferenceScale = 0.01;
inline constexpr double kMaxReferenceScale = 100.0;
// An object coordinate, tenths of a millimetre (10 m either way of the label's corner), before the
// reference scale.
inline constexpr double kMaxTenths = 100000.0;
// A length of an object (line width, corner radius, readable offsets), millimetres.
inline constexpr double kMaxLengthMm = 1000.0;
// Angles in radians, either sign, and whole degrees.
inline constexpr double kMaxRadians = 1000.0;
inline constexpr int kMaxDegrees = 3600;
// Font sizes in points, and a LOGFONT's heights, widths and escapements.
inline constexpr int kMaxPoints = 3000;
inline constexpr int kMaxFontUnits = 1000000;
inline constexpr int kMaxEscapement = 36000;

// Throws the archive's bad-index error when `value` is outside [low, high] (a NaN always is).
inline void check(const platform::CArchive& ar, double value, double low, double high) {
    if (!(value >= low && value <= high))
        throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.GetFileName());
}

// A stored reference scale.
inline void check_reference_scale(const platform::CArchive& ar, double reference_scale) {
    if (reference_scale != 0.0) check(ar, reference_scale, kMinReferenceScale, kMaxReferenceScale);
}

// A coordinate stored at `reference_scale` (a scale below 1 counts as 1).
inline void check_coordinate(const platform::CArchive& ar, double value, double reference_scale) {
    const double scale = reference_scale > 1.0 ? reference_scale : 1.0;
    check(ar, value, -kMaxTenths * scale, kMaxTenths * scale);
}

// A length in object units that drawing measures again at its zoom before it uses it.
inline void check_length(const platform::CArchive& ar, double value, double reference_scale) {
    const double scale = reference_scale > 1.0 ? reference_scale : 1.0;
    check(ar, value, -kMaxTenths * scale, kMaxTenths * scale);
}

} // namespace zelmark::limits
