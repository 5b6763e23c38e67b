#pragma once
// Telepen: every ASCII character 0-127 as sixteen modules ('b' bar, 's' space), the numeric mode's
// digit pairs as the characters 27-126, the start '_' and stop 'z', and the modulo-127 check
// character.
#include <string>
#include <string_view>

#include "zelmark/barcode/encoders/LinearPattern.h"

namespace zelmark::encoders::telepen {

inline constexpr char kStart = '_';
inline constexpr char kStop = 'z';

// The sixteen modules of a character 0-127; empty for another value.
std::string_view pattern(int value);
// The numeric mode's characters of a digit text of even length: each pair as its value + 27.
std::string numeric_characters(std::string_view digits);
// 127 less the sum modulo 127 of the characters 0-127 of a text, a multiple of 127 giving 0.
int check_value(std::string_view characters);

struct Symbol {
    LinearPattern pattern;
    int check = 0;
};
// Start when asked, one part per character 0-127 (others are left out), the check character,
// stop when asked.
Symbol encode(std::string_view characters, bool start, bool stop);

} // namespace zelmark::encoders::telepen
