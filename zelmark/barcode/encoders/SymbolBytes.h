#pragma once
// The bytes a 2-D symbol carries for a text (UTF-8), and the ECI that tells a reader what they are:
// - plain ASCII as it is, with no ECI;
// - a text wholly in code page 936 as its code-page-936 bytes, as the symbols always carried them
//   and scanners set up for such labels expect, behind the ECI of GB 18030 (which reads those bytes
//   as the same characters);
// - any other text as its UTF-8 bytes under ECI 26, so that no character becomes "?". The euro
//   sign counts as such a character: code page 936 gives it the one byte 0x80, which GB 18030 lacks.
// A text that is not UTF-8 keeps its code-page-936 form with no ECI.
#include <string>
#include <string_view>

namespace zelmark::encoders {

inline constexpr int kEciNone = -1;
inline constexpr int kEciUtf8 = 26;
inline constexpr int kEciGb18030 = 32;

struct SymbolBytes {
    std::string bytes;
    int eci = kEciNone; // kEciUtf8 when `bytes` are UTF-8, kEciGb18030 for code-page-936 bytes beyond ASCII
};

SymbolBytes symbol_bytes(std::string_view text);

// Whether the text has a character outside code page 936 (a UTF-8 text whose code-page-936 form
// holds "?" in its place). A label printer's record, which carries no ECI, cannot hold it.
bool needs_utf8_eci(std::string_view text);

} // namespace zelmark::encoders
