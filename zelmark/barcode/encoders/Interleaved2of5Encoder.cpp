/*
 * Encodes digits two at a time as wide and narrow elements; encode does not add the check digit,
 * so a caller wanting one appends check_digit's result first.
 */
#include "zelmark/barcode/encoders/Interleaved2of5Encoder.h"

#include <array>

namespace zelmark::encoders::i2of5 {

namespace {
constexpr std::array<std::string_view, 10> kDigits = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                      "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
static_assert(kDigits.size() == 10, "one pattern per digit");
} // namespace

std::string_view digit_pattern(int digit) {
    return digit >= 0 && digit <= 9 ? kDigits[static_cast<std::size_t>(digit)] : std::string_view();
}

// 12 interleaves "wnnnw" and "nwnnw" into "wnnwnnnnww".
std::string pair_pattern(int value) {
    if (value < 0 || value > 99) return {};
    std::string pattern;
    pattern.reserve(10);
    for (std::size_t i = 0; i < 5; ++i) {
        pattern += kDigits[static_cast<std::size_t>(value / 10)][i];
        pattern += kDigits[static_cast<std::size_t>(value % 10)][i];
    }
    return pattern;
}

// "123" gives 3 x (3 + 1) + 2 = 14, so the check digit is 6.
int check_digit(std::string_view digits) {
    int even = 0, odd = 0, k = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++k) (k % 2 == 0 ? even : odd) += *it - '0';
    return (10 - (3 * even + odd) % 10) % 10;
}

LinearPattern encode(std::string_view digits) {
    LinearPattern p;
    // Five elements per digit, plus four for the start and three for the stop.
    p.elements.reserve(digits.size() * 5 + 7);
    p.add(kStart);
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        p.add(pair_pattern((digits[i] - '0') * 10 + (digits[i + 1] - '0')));
    p.add(kStop);
    return p;
}

} // namespace zelmark::encoders::i2of5
