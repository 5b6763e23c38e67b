#pragma once
// Code 39 (ISO/IEC 16388) and its full-ASCII extension: the character patterns, the modulo-43
// check character and the start and stop rules. Patterns are elements: 'n' narrow, 'w' wide,
// alternating bar and space from a bar; every character's tenth element is the narrow gap.
#include <string_view>

#include "zelmark/barcode/encoders/LinearPattern.h"
#include "zelmark/rules/CCheckCharacters.h"

namespace zelmark::encoders::code39 {

// The 43 data characters in the order of their check values 0-42.
inline constexpr std::string_view kCharacters = CCheckCharacters::kCode39Characters;
inline constexpr char kStartStop = '*';
// A start or stop setting: '*' paints the character, 0 paints none, 1 (from data) paints it only
// when the data's own first (last) byte is no Code 39 character.
inline constexpr char kFromData = 1;

// The check value 0-42 of a character; -1 for '*' and any other byte.
int value(char c);
// The character of a check value 0-42; 0 for another value.
char character(int value);
// Whether Code 39 carries the byte: the 43 data characters and '*'.
bool carries(char c);
// The ten elements of a character; those of 'A' for a byte Code 39 does not carry.
std::string_view pattern(char c);
// The modulo-43 check character of a text (bytes without a value count 0).
char check_character(std::string_view text);
// Whether a symbol of the start (stop) setting over the data bytes paints '*' first (last).
bool adds_start(char setting, std::string_view data);
bool adds_stop(char setting, std::string_view data);

struct Symbol {
    LinearPattern pattern;
    char check = 0; // the check character, 0 without one
};
// Start, one part per byte of the text, the check character when asked, stop.
Symbol encode(std::string_view text, bool start, bool check, bool stop);
// The same into `out`, whose storage is reused; the check character, 0 without one.
char encode(std::string_view text, bool start, bool check, bool stop, LinearPattern* out);

// Full ASCII: the one or two Code 39 characters of a byte 0-127; empty for other bytes.
std::string_view full_ascii_form(unsigned char c);
// The check character over the full-ASCII forms of the text's bytes 1-127. It is painted as one
// Code 39 character whatever its value.
char full_ascii_check_character(std::string_view text);
// Start, one part per byte (its form's patterns; bytes of no form are left out), the check
// character when asked, stop.
Symbol encode_full_ascii(std::string_view text, bool start, bool check, bool stop);
char encode_full_ascii(std::string_view text, bool start, bool check, bool stop, LinearPattern* out);

} // namespace zelmark::encoders::code39
