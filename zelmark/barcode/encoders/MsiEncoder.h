#pragma once
// MSI Plessey: every digit its four bits as "bbs" (1) or "bss" (0) from the highest, between the
// start "bbs" and the stop "bssb" ('b' bar, 's' space modules), and the check digits of the four
// methods: 0 modulo 10, 1 modulo 10 twice, 2 modulo 11, 3 modulo 10 then modulo 11.
#include <string>
#include <string_view>

#include "zelmark/barcode/encoders/LinearPattern.h"

namespace zelmark::encoders::msi {

inline constexpr std::string_view kStart = "bbs";
inline constexpr std::string_view kStop = "bssb";

// The twelve modules of a digit; empty for any other byte.
std::string digit_pattern(char c);
int mod10(std::string_view digits);
// 0-10: the digits weighted 2 to 9 from the last one backwards, the weights repeating.
int mod11(std::string_view digits);
// The digits a check value is painted as: one digit, or "10" for the modulo-11 value 10.
std::string check_digits(int value);

struct Symbol {
    LinearPattern pattern;
    // The check digits painted: those of methods 1 and 3's first step, then the last ones.
    std::string first;
    std::string last;
};
// Start, the digits, with `check` the check digits of the method (a method outside 0-3: the
// digit 0), stop.
Symbol encode(std::string_view digits, bool check, int method);

} // namespace zelmark::encoders::msi
