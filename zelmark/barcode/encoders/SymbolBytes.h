#pragma once
// The bytes a 2-D symbol carries for a text (UTF-8), and the ECI that tells a reader what they are:
// - plain ASCII as it is, with no ECI;
// - a text wholly in GB 2312 as its code-page-936 bytes (the same bytes), as the symbols always
//   carried them and scanners set up for such labels expect, behind ECI 29. That ECI's readers take
//   the bytes as GB 2312 or as GB 18030, both of which read them as the same characters; ECI 32
//   (GB 18030) is unknown to many readers, which then read the bytes as Latin-1 or refuse the symbol;
// - any other text as its UTF-8 bytes under ECI 26, so that no character becomes "?" or is read as
//   another: code page 936's characters beyond GB 2312 (喆, the euro sign 0x80) among them.
// A text that is not UTF-8 keeps its code-page-936 form with no ECI.
#include <string>
#include <string_view>

namespace zelmark::encoders {

inline constexpr int kEciNone = -1;
inline constexpr int kEciUtf8 = 26;
inline constexpr int kEciGb2312 = 29;

struct SymbolBytes {
    std::string bytes;
    int eci = kEciNone; // kEciUtf8 when `bytes` are UTF-8, kEciGb2312 for code-page-936 bytes of GB 2312 beyond ASCII
};

SymbolBytes symbol_bytes(std::string_view text);
// The same for a symbology whose default character set is ISO 8859-1 (MaxiCode): a text wholly in
// Latin-1 (characters up to U+00FF) as its Latin-1 bytes with no ECI, as every reader takes them;
// any other text as symbol_bytes gives it.
SymbolBytes latin1_symbol_bytes(std::string_view text);

// Whether the text has a character outside code page 936 (a UTF-8 text whose code-page-936 form
// holds "?" in its place). A label printer's record, which carries no ECI, cannot hold it.
bool needs_utf8_eci(std::string_view text);

} // namespace zelmark::encoders
