/*
 * Builds a Code 93 symbol in three steps: bytes become symbol values, the values give the check
 * values C and K, and each value is then painted as a string of modules. The checks run over the
 * expanded values, so a shift character counts like any other. The module strings come from one
 * table, expanded from the widths on first use and shared by later calls.
 */
#include "zelmark/barcode/encoders/Code93Encoder.h"

#include <array>
#include <cstdint>
#include <string>

namespace zelmark::encoders::code93 {

namespace {

// Bar and space widths of the symbol characters 0-47, bar first (nine modules each).
constexpr std::array<std::string_view, 48> kWidths = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211", "111141",
};
static_assert(kWidths.size() == kStart + 1, "the 47 characters and the start character");

// The table is a local static, initialized once even with concurrent callers, and the views
// pattern() returns point into it, so its strings must not change afterwards.
const std::array<std::string, kStop + 1>& patterns() {
    static const std::array<std::string, kStop + 1> table = [] {
        std::array<std::string, kStop + 1> t;
        for (int v = 0; v <= kStart; ++v) {
            bool bar = true;
            for (char w : kWidths[static_cast<std::size_t>(v)]) {
                // Each digit is a run length, with bar and space alternating: "131112" becomes
                // "bsssbsbss".
                t[static_cast<std::size_t>(v)].append(static_cast<std::size_t>(w - '0'), bar ? 'b' : 's');
                bar = !bar;
            }
        }
        // Stop reuses the finished start pattern, so this must follow the loop; the extra bar
        // makes it ten modules.
        t[kStop] = t[kStart] + "b";
        return t;
    }();
    return table;
}

} // namespace

std::string_view pattern(int value) {
    return value >= 0 && value <= kStop ? std::string_view(patterns()[static_cast<std::size_t>(value)])
                                        : std::string_view();
}

// Characters with a value of their own are matched first and keep s at -1; the range tests after
// them rely on that order. For example 'a' gives 46 and 10, and '{' gives 44 and 25.
void full_ascii_pair(int c, int* first, int* second) {
    if (c < 0 || c > 127) return;
    constexpr int kDollar = 43, kPercent = 44, kSlash = 45, kPlus = 46;
    int f = -1, s = -1;
    if (c >= '0' && c <= '9') f = c - '0';
    else if (c >= 'A' && c <= 'Z') f = c - 'A' + 10;
    else if (c == '-') f = 36;
    else if (c == '.') f = 37;
    else if (c == ' ') f = 38;
    else if (c == '$') f = 39;
    else if (c == '/') f = 40;
    else if (c == '+') f = 41;
    else if (c == '%') f = 42;
    else if (c == 0) f = kPercent, s = 30;
    else if (c <= 26) f = kDollar, s = c - 1 + 10;
    else if (c <= 31) f = kPercent, s = c - 27 + 10;
    else if (c >= '!' && c <= '#') f = kSlash, s = c - '!' + 10;
    else if (c >= '&' && c <= '*') f = kSlash, s = c - '&' + 15;
    else if (c == ',') f = kSlash, s = 21;
    else if (c == ':') f = kSlash, s = 35;
    else if (c >= ';' && c <= '?') f = kPercent, s = c - ';' + 15;
    else if (c == '@') f = kPercent, s = 31;
    else if (c >= '[' && c <= '_') f = kPercent, s = c - '[' + 20;
    else if (c == '`') f = kPercent, s = 32;
    else if (c >= 'a' && c <= 'z') f = kPlus, s = c - 'a' + 10;
    else f = kPercent, s = c - '{' + 25; // '{' to DEL
    *first = f;
    *second = s;
}

std::vector<int> data_values(std::string_view bytes) {
    std::vector<int> values;
    values.reserve(bytes.size() * 2);
    for (char ch : bytes) {
        // Where char is signed, a byte from 128 up would be negative and slip past the test below,
        // so it is widened as unsigned.
        const int code = static_cast<unsigned char>(ch);
        if (code > 127) continue;
        int first = -1, second = -1;
        full_ascii_pair(code, &first, &second);
        values.push_back(first);
        if (second != -1) values.push_back(second);
    }
    return values;
}

// Weights grow from the last value leftwards, C's wrapping after 20 and K's after 15. For "A1" the
// values are 10 and 1: C = 1 x 1 + 2 x 10 = 21, and K = (2 x 1 + 3 x 10 + 21) % 47 = 6.
void check_values(const std::vector<int>& values, int* c, int* k) {
    // The terms are summed in 64 bits and reduced once: a term is below 20 x 47, so no text is long
    // enough to overflow the sums.
    std::int64_t sum_c = 0, sum_k = 0;
    // K also covers C, which stands to the right of the data with weight 1, so the data starts at
    // 2.
    int weight_c = 1, weight_k = 2;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum_c += weight_c * *it;
        sum_k += weight_k * *it;
        weight_c = weight_c == 20 ? 1 : weight_c + 1;
        weight_k = weight_k == 15 ? 1 : weight_k + 1;
    }
    *c = static_cast<int>(sum_c % 47);
    *k = static_cast<int>((sum_k % 47 + *c) % 47);
}

Symbol encode(std::string_view bytes) {
    Symbol s;
    const std::vector<int> values = data_values(bytes);
    check_values(values, &s.c, &s.k);
    // The 4 are start, C, K and stop; the 1 is the termination bar.
    s.pattern.elements.reserve((values.size() + 4) * 9 + 1);
    s.pattern.add(pattern(kStart));
    for (int v : values) s.pattern.add(pattern(v));
    s.pattern.add(pattern(s.c));
    s.pattern.add(pattern(s.k));
    s.pattern.add(pattern(kStop));
    return s;
}

} // namespace zelmark::encoders::code93
