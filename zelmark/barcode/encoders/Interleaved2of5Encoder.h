#pragma once
// Interleaved 2 of 5: digit pairs, the first digit's five bars between the second digit's five
// spaces, after the start "nnnn" and before the stop "wnn" ('n' narrow, 'w' wide, alternating bar
// and space from a bar), and the modulo-10 check digit.
#include <string>
#include <string_view>

#include "zelmark/barcode/encoders/LinearPattern.h"

namespace zelmark::encoders::i2of5 {

inline constexpr std::string_view kStart = "nnnn";
inline constexpr std::string_view kStop = "wnn";

// The five elements of a digit 0-9; empty for another value.
std::string_view digit_pattern(int digit);
// The ten elements of a digit pair 0-99; empty for another value.
std::string pair_pattern(int value);
// The check digit 0-9 of a digit text: 3 x the digits at odd places from the right plus the
// others, to the next multiple of 10.
int check_digit(std::string_view digits);
// Start, one part per digit pair (a last unpaired digit is left out), stop.
LinearPattern encode(std::string_view digits);

} // namespace zelmark::encoders::i2of5
