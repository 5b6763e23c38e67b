#pragma once
// Codabar: the 16 data characters and the start and stop characters a-d, each seven elements and
// a narrow gap ('n' narrow, 'w' wide, alternating bar and space from a bar).
#include <string_view>

#include "zelmark/barcode/encoders/LinearPattern.h"

namespace zelmark::encoders::codabar {

// The eight elements of a character; empty for one outside the table.
std::string_view pattern(char c);
// One part per character of the text, start and stop characters included (a character outside
// the table is an empty part).
LinearPattern encode(std::string_view text);

} // namespace zelmark::encoders::codabar
