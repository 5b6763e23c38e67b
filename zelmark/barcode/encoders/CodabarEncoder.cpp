/*
 * Turns Codabar text into narrow and wide elements by looking up each character in a fixed table
 * of twenty rows.
 */
#include "zelmark/barcode/encoders/CodabarEncoder.h"

#include <array>

namespace zelmark::encoders::codabar {

namespace {

struct Row {
    char c;
    std::string_view pattern;
};
constexpr std::array<Row, 20> kPatterns = {{
    {'0', "nnnnnwwn"}, {'1', "nnnnwwnn"}, {'2', "nnnwnnwn"}, {'3', "wwnnnnnn"}, {'4', "nnwnnwnn"},
    {'5', "wnnnnwnn"}, {'6', "nwnnnnwn"}, {'7', "nwnnwnnn"}, {'8', "nwwnnnnn"}, {'9', "wnnwnnnn"},
    {'-', "nnnwwnnn"}, {'$', "nnwwnnnn"}, {':', "wnnnwnwn"}, {'/', "wnwnnnwn"}, {'.', "wnwnwnnn"},
    {'+', "nnwnwnwn"}, {'a', "nnwwnwnn"}, {'b', "nwnwnnwn"}, {'c', "nnnwnwwn"}, {'d', "nnnwwwnn"},
}};
static_assert(kPatterns.size() == 16 + 4, "the 16 data characters and the 4 start and stop characters");

} // namespace

// Scans the table in order; the match is exact, so 'A' finds no row although 'a' does.
std::string_view pattern(char c) {
    for (const Row& row : kPatterns)
        if (row.c == c) return row.pattern;
    return {};
}

LinearPattern encode(std::string_view text) {
    LinearPattern p;
    // Eight elements a character is the upper limit, since a character outside the table adds
    // none.
    p.elements.reserve(text.size() * 8);
    for (char c : text) p.add(pattern(c));
    return p;
}

} // namespace zelmark::encoders::codabar
