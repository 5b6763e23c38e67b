#pragma once
// Code 93: the 47 symbol characters with the start and stop characters (patterns of 'b' bar and
// 's' space modules), the full-ASCII pairs of the bytes 0-127 and the two modulo-47 check
// characters C and K.
#include <string_view>
#include <vector>

#include "zelmark/barcode/encoders/LinearPattern.h"

namespace zelmark::encoders::code93 {

inline constexpr int kStart = 47;
// The stop character with its one-module termination bar.
inline constexpr int kStop = 48;

// The modules of a symbol value 0-48; empty for another value.
std::string_view pattern(int value);
// The symbol values of a byte 0-127: its own value and -1, or a shift character (43-46) and the
// value of the shifted character. Other bytes leave both as they are.
void full_ascii_pair(int c, int* first, int* second);
// The symbol values of the data bytes in painting order; bytes of 128 and above are left out.
std::vector<int> data_values(std::string_view bytes);
// The check values C and K of the data's symbol values.
void check_values(const std::vector<int>& data_values, int* c, int* k);

struct Symbol {
    LinearPattern pattern;
    int c = 0;
    int k = 0;
};
// Start, the data's symbol characters, C, K, stop: one part each.
Symbol encode(std::string_view bytes);

} // namespace zelmark::encoders::code93
