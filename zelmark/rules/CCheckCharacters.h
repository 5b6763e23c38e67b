#pragma once
// Check characters of the symbologies whose check the program and the label printer's job both
// compute: Code 39's modulo 43, over its plain characters or over the full-ASCII forms of bytes.
#include <string_view>

namespace zelmark {

class CCheckCharacters {
public:
    // The 43 Code 39 data characters in the order of their check values 0-42.
    static constexpr std::string_view kCode39Characters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

    // The check value 0-42 of a character; -1 for '*' and any other byte.
    static int code39_value(char c);
    // The character of a check value 0-42; 0 for another value.
    static char code39_character(int value);
    // The modulo-43 check character of a text (bytes without a value count 0).
    static char code39(std::string_view text);
    // Full ASCII: the one or two Code 39 characters of a byte 0-127; empty for other bytes.
    static std::string_view code39_full_ascii_form(unsigned char c);
    // The check character over the full-ASCII forms of the text's bytes 1-127.
    static char code39_full_ascii(std::string_view text);
};

} // namespace zelmark
