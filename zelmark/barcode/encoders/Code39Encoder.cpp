/*
 * Paints text as Code 39 bars and spaces: each data character is turned into its check value,
 * which selects a row of one pattern table. The writing overloads clear the caller's
 * LinearPattern, then append start, data, check and stop in that order; those returning a Symbol
 * pass in its own pattern. Values, check characters and full-ASCII forms come from
 * CCheckCharacters, so the table rows must follow the same character order.
 */
#include "zelmark/barcode/encoders/Code39Encoder.h"

#include <algorithm>
#include <array>
#include <string>

#include "zelmark/rules/CCheckCharacters.h"

namespace zelmark::encoders::code39 {

namespace {

// Bars and spaces of the 43 characters in check-value order, then '*'; the gap last.
constexpr std::array<std::string_view, 44> kPatterns = {
    "nnnwwnwnnn", "wnnwnnnnwn", "nnwwnnnnwn", "wnwwnnnnnn", "nnnwwnnnwn", "wnnwwnnnnn", "nnwwwnnnnn", "nnnwnnwnwn",
    "wnnwnnwnnn", "nnwwnnwnnn", "wnnnnwnnwn", "nnwnnwnnwn", "wnwnnwnnnn", "nnnnwwnnwn", "wnnnwwnnnn", "nnwnwwnnnn",
    "nnnnnwwnwn", "wnnnnwwnnn", "nnwnnwwnnn", "nnnnwwwnnn", "wnnnnnnwwn", "nnwnnnnwwn", "wnwnnnnwnn", "nnnnwnnwwn",
    "wnnnwnnwnn", "nnwnwnnwnn", "nnnnnnwwwn", "wnnnnnwwnn", "nnwnnnwwnn", "nnnnwnwwnn", "wwnnnnnnwn", "nwwnnnnnwn",
    "wwwnnnnnnn", "nwnnwnnnwn", "wwnnwnnnnn", "nwwnwnnnnn", "nwnnnnwnwn", "wwnnnnwnnn", "nwwnnnwnnn", "nwnwnwnnnn",
    "nwnwnnnwnn", "nwnnnwnwnn", "nnnwnwnwnn", "nwnnwnwnnn",
};
// Only the number of rows is checked; two swapped rows would still compile and paint wrong
// characters.
static_assert(kPatterns.size() == kCharacters.size() + 1, "one pattern per character and '*'");

constexpr std::size_t kStarRow = 43;
// The ten digits hold the values 0-9, so 'A' is row 10.
constexpr std::size_t kPatternOfA = 10;

} // namespace

int value(char c) { return CCheckCharacters::code39_value(c); }

char character(int v) { return CCheckCharacters::code39_character(v); }

bool carries(char c) { return c == kStartStop || value(c) >= 0; }

std::string_view pattern(char c) {
    // '*' has no check value, so it is caught first; otherwise it would fall back to the row of
    // 'A'.
    if (c == kStartStop) return kPatterns[kStarRow];
    const int v = value(c);
    return kPatterns[v >= 0 ? static_cast<std::size_t>(v) : kPatternOfA];
}

char check_character(std::string_view text) { return CCheckCharacters::code39(text); }

// Empty data is tested before front(), which is undefined there, and gets the '*' under kFromData.
// With that setting "a1" gets a start, as Code 39 has no 'a', but no stop, as adds_stop() looks at
// the '1'.
bool adds_start(char setting, std::string_view data) {
    return setting == kStartStop || (setting == kFromData && (data.empty() || !carries(data.front())));
}

bool adds_stop(char setting, std::string_view data) {
    return setting == kStartStop || (setting == kFromData && (data.empty() || !carries(data.back())));
}

Symbol encode(std::string_view text, bool start, bool check, bool stop) {
    Symbol s;
    s.check = encode(text, start, check, stop, &s.pattern);
    return s;
}

char encode(std::string_view text, bool start, bool check, bool stop, LinearPattern* out) {
    LinearPattern& p = *out;
    p.clear();
    p.elements.reserve((text.size() + 3) * 10);
    p.parts.reserve(text.size() + 3);
    if (start) p.add(pattern(kStartStop));
    for (char c : text) p.add(pattern(c));
    char check_char = 0;
    if (check) {
        // Start and stop stay out of the sum: "A1" gives 10 + 1 = 11, the check character 'B'.
        check_char = check_character(text);
        p.add(pattern(check_char));
    }
    if (stop) p.add(pattern(kStartStop));
    return check_char;
}

std::string_view full_ascii_form(unsigned char c) { return CCheckCharacters::code39_full_ascii_form(c); }

char full_ascii_check_character(std::string_view text) { return CCheckCharacters::code39_full_ascii(text); }

Symbol encode_full_ascii(std::string_view text, bool start, bool check, bool stop) {
    Symbol s;
    s.check = encode_full_ascii(text, start, check, stop, &s.pattern);
    return s;
}

char encode_full_ascii(std::string_view text, bool start, bool check, bool stop, LinearPattern* out) {
    LinearPattern& p = *out;
    p.clear();
    p.elements.reserve((2 * text.size() + 3) * 10);
    if (start) p.add(pattern(kStartStop));
    std::string both;
    for (char c : text) {
        const std::string_view form = full_ascii_form(static_cast<unsigned char>(c));
        if (form.empty()) continue;
        // The form's characters are joined before add() so that a byte stays one part: 'a' becomes
        // "+A", twenty elements in one part.
        both.clear();
        for (char f : form) both += pattern(f);
        p.add(both);
    }
    char check_char = 0;
    if (check) {
        check_char = full_ascii_check_character(text);
        p.add(pattern(check_char));
    }
    if (stop) p.add(pattern(kStartStop));
    return check_char;
}

} // namespace zelmark::encoders::code39
