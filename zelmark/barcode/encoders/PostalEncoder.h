#pragma once
// The postal symbologies, one module per element: POSTNET ('b' full bar, 's' half bar, 't' gap)
// and the 4-state codes ('c' full bar, 'a' ascender, 'd' descender, 't' tracker, 's' gap) of Royal
// Mail, KIX, Japan Post and Australia Post, with their check characters and Reed-Solomon parity.
#include <array>
#include <string>
#include <string_view>

#include "zelmark/barcode/encoders/LinearPattern.h"

namespace zelmark::encoders {

namespace postnet {
inline constexpr std::string_view kStart = "bt";
inline constexpr std::string_view kStop = "b";
// The ten elements of a digit; empty for any other byte.
std::string_view digit_pattern(char c);
// The check digit 0-9 of the digits of a text.
int check_digit(std::string_view text);
struct Symbol {
    LinearPattern pattern;
    char check = '0';
};
// Start frame, one part per byte, the check digit, stop frame.
Symbol encode(std::string_view digits);
} // namespace postnet

namespace royalmail {
inline constexpr std::string_view kStart = "a";
inline constexpr std::string_view kStop = "sc";
// The characters of the 6 x 6 grid, row by row (row = top value, column = bottom value).
inline constexpr std::string_view kGrid = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// The eight elements of '0'-'9' or 'A'-'Z', a gap before each of four bars; empty for another
// byte.
std::string_view char_pattern(char c);
// The check character of a text (bytes outside the grid count nothing).
char check_character(std::string_view text);
struct Symbol {
    LinearPattern pattern;
    char check = '0';
};
// Start bar, one part per byte, the check character, stop bars.
Symbol encode(std::string_view text);
// The same into `out`, whose storage is reused; the check character.
char encode(std::string_view text, LinearPattern* out);
} // namespace royalmail

namespace kix {
// One part per byte, lower-case letters as capitals; no start, stop or check.
LinearPattern encode(std::string_view text);
} // namespace kix

namespace japanpost {
inline constexpr std::string_view kStart = "csd";
inline constexpr std::string_view kStop = "sdsc";
// The bars of a data character, each after a gap: a digit or '-' three bars, a blank the pad CC4,
// a capital its shift code and digit; empty for any other byte.
std::string char_pattern(char c);
// The bars of a check code: '0'-'9' the digits, 'A' the hyphen, 'B'-'I' CC1-CC8.
std::string check_pattern(char code);
// The value a data character adds to the check sum.
int char_value(char c);
// The modulo-19 check code of a text (pads included).
char check_code(std::string_view text);
struct Symbol {
    LinearPattern pattern;
    char check = '0';
};
// Start bars, one part per byte, the check code, stop bars.
Symbol encode(std::string_view text);
} // namespace japanpost

namespace auspost {
inline constexpr std::string_view kStart = "asts";
inline constexpr std::string_view kStop = "ast";
inline constexpr std::string_view kFiller = "ts";
inline constexpr std::size_t kSortingLength = 8;
// The formats, as the Australia Post object numbers them.
enum Format : int { kStandard = 0, kCustomer2 = 1, kCustomer3 = 2, kReplyPaid = 3, kStandardAlso = 4 };
// The format control code ("11", "59", "62", "45"); empty for an unknown format.
std::string_view format_code(int format);
// Two bars of the N table, three of the C table, three of a parity symbol 0-63, each bar followed
// by a gap; empty for a character or symbol outside the table.
std::string n_pattern(char c);
std::string c_pattern(char c);
std::string parity_pattern(int symbol);
struct Symbol {
    LinearPattern pattern;
    // The parity symbols p0-p3 (painted p3 first).
    std::array<int, 4> parity{};
    // The filtered text as the symbol carries it: numeric customer information padded with
    // blanks to its length, a text field cut to its length.
    std::string text;
    // Whether the customer information is in the N table.
    bool numeric_info = false;
};
// The symbol of an Australia Post object's filtered text (sorting code, then customer
// information) in a format; an unknown format has no parts.
Symbol encode(int format, std::string_view text);
} // namespace auspost

} // namespace zelmark::encoders
