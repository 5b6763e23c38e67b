#pragma once
// What a 2-D symbol carries as ZXing reads it: its bytes, the ECI they follow (read from the
// symbol's content by the ECI protocol) and the text ZXing makes of them.
#include <QImage>
#include <ZXing/BarcodeFormat.h>
#include <ZXing/Result.h>
#include <string>
#include <vector>

namespace testsupport {

struct SymbolContent {
    bool ok = false;
    int eci = -1; // the ECI in front of the data; -1 for none
    std::string bytes;
    std::string text; // ZXing's reading of the bytes by their ECI
};

SymbolContent symbol_content(const ZXing::Result& result);
// The one symbol of `format` in the image: its dark part with a light margin of 20 pixels, or alone
// for a pure read (MaxiCode needs one).
SymbolContent read_content(const QImage& image, ZXing::BarcodeFormat format, bool pure = false);

// The text the reader made of the content.
inline const std::string& content_text(const SymbolContent& content) { return content.text; }

// Texts of every kind of character set with the ECI their 2-D symbols carry (-1 for none): Latin
// accents, Cyrillic and Chinese of GB 2312 under ECI 29; ASCII (a backslash among it) under none;
// Chinese of code page 936 beyond GB 2312 (喆, 镕), the euro sign (code page 936's 0x80) and texts
// with a character outside code page 936 under ECI 26.
struct CharsetRow {
    std::string text;
    int eci;
};
const std::vector<CharsetRow>& charset_rows();

// The row as a MaxiCode carries it: MaxiCode's default character set is ISO 8859-1, so a text
// wholly in Latin-1 goes with no ECI; any other as in the other symbols.
CharsetRow maxicode_row(const CharsetRow& row);

// The bytes a symbol of the row carries: code-page-936 bytes under ECI 29, Latin-1 bytes under
// none, the text (UTF-8) under ECI 26.
std::string charset_bytes(const CharsetRow& row);

} // namespace testsupport
