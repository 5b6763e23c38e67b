#include "zelmark/barcode/encoders/TelepenEncoder.h"

#include <array>
#include <bit>

namespace zelmark::encoders::telepen {

namespace {

// A character is its seven bits and an even-parity bit, least significant first. A 1 is a narrow
// bar and space; a 0 starts a block that ends at the next 0: "00" is a wide bar and narrow space,
// "010" a wide bar and wide space, and a longer block has a narrow bar and wide space at each end
// with its inner 1s between.
std::string make_pattern(int value) {
    const unsigned bits = static_cast<unsigned>(value) | (std::popcount(static_cast<unsigned>(value)) % 2 ? 0x80u : 0u);
    auto bit = [&](int i) { return (bits >> i) & 1u; };
    std::string pattern;
    for (int i = 0; i < 8;) {
        if (bit(i)) {
            pattern += "bs";
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < 8 && bit(j)) ++j;
        const int ones = j - i - 1;
        if (ones == 0) {
            pattern += "bbbs";
        } else if (ones == 1) {
            pattern += "bbbsss";
        } else {
            pattern += "bsss";
            for (int k = 0; k < ones - 2; ++k) pattern += "bs";
            pattern += "bsss";
        }
        i = j + 1;
    }
    return pattern;
}

const std::array<std::string, 128>& patterns() {
    static const std::array<std::string, 128> table = [] {
        std::array<std::string, 128> t;
        for (int v = 0; v < 128; ++v) t[static_cast<std::size_t>(v)] = make_pattern(v);
        return t;
    }();
    return table;
}

} // namespace

std::string_view pattern(int value) {
    return value >= 0 && value <= 127 ? std::string_view(patterns()[static_cast<std::size_t>(value)])
                                      : std::string_view();
}

std::string numeric_characters(std::string_view digits) {
    std::string s;
    s.reserve(digits.size() / 2);
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
        s += static_cast<char>((digits[i] - '0') * 10 + (digits[i + 1] - '0') + 27);
    return s;
}

int check_value(std::string_view characters) {
    int sum = 0;
    for (char c : characters) {
        const int v = static_cast<unsigned char>(c);
        if (v <= 127) sum = (sum + v) % 127;
    }
    return (127 - sum % 127) % 127;
}

Symbol encode(std::string_view characters, bool start, bool stop) {
    Symbol s;
    s.pattern.elements.reserve((characters.size() + 3) * 16);
    if (start) s.pattern.add(pattern(kStart));
    for (char c : characters) {
        const std::string_view p = pattern(static_cast<unsigned char>(c));
        if (!p.empty()) s.pattern.add(p);
    }
    s.check = check_value(characters);
    s.pattern.add(pattern(s.check));
    if (stop) s.pattern.add(pattern(kStop));
    return s;
}

} // namespace zelmark::encoders::telepen
