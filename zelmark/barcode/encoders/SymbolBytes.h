#pragma once
// The bytes a 2-D symbol carries for a text (UTF-8): its code-page-936 bytes when every character
// has them, as the symbols always carried them and scanners set up for such labels expect;
// otherwise the text's UTF-8 bytes under ECI 26, so that no character becomes "?". A text that is
// not UTF-8 keeps its code-page-936 form.
#include <string>
#include <string_view>

namespace zelmark::encoders {

inline constexpr int kEciNone = -1;
inline constexpr int kEciUtf8 = 26;

struct SymbolBytes {
    std::string bytes;
    int eci = kEciNone; // kEciUtf8 when `bytes` are UTF-8
};

SymbolBytes symbol_bytes(std::string_view text);

// Whether the text needs ECI 26 (a UTF-8 text with a character outside code page 936).
bool needs_utf8_eci(std::string_view text);

} // namespace zelmark::encoders
