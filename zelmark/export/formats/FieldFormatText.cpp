/*
 * Turns numbers and option characters into printer text; four_digits and three_digits build on
 * digit_char, so an oversized leading place becomes a letter and a negative place a blank.
 */
#include "zelmark/export/formats/FieldFormatText.h"

namespace zelmark {

std::string qr_characters(char a, char b, char c, char d) {
    std::string s;
    for (char ch : {a, b, c, d})
        if (ch) s += ch;
    return s;
}

char digit_char(int value) {
    if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
    if (value >= 10 && value <= 24) return static_cast<char>('A' + value - 10);
    return ' ';
}

std::string four_digits(int v) {
    return {digit_char(v / 1000), digit_char(v % 1000 / 100), digit_char(v % 100 / 10), digit_char(v % 10)};
}

std::string three_digits(int v) { return {digit_char(v / 100), digit_char(v % 100 / 10), digit_char(v % 10)}; }

// 20 mm gives 78.74 + 0.5 = 79.24, hence 79. The negated comparison also sends NaN to the lower
// bound.
int mm_to_hundredths(double mm) {
    const double v = mm * 100.0 / 25.4 + 0.5;
    // Far outside a label: kept within int, still far beyond every limit the writers apply.
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

} // namespace zelmark
