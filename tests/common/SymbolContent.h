#pragma once
// What a 2-D symbol carries as ZXing reads it: its bytes and the ECI they follow. ZXing 1.4 knows
// no ECI 32 (it reads such bytes as ISO 8859-1), so a test reads the ECI from the symbol's content
// by the ECI protocol and decodes the bytes itself, as a reader that knows the ECI does.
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
};

SymbolContent symbol_content(const ZXing::Result& result);
// The one symbol of `format` in the image: its dark part with a light margin of 20 pixels, or alone
// for a pure read (MaxiCode needs one).
SymbolContent read_content(const QImage& image, ZXing::BarcodeFormat format, bool pure = false);

// The text the content means: bytes under ECI 32 decoded as GB 18030, under ECI 26 as UTF-8,
// without an ECI as they are; empty for another ECI.
std::string content_text(const SymbolContent& content);

// Texts of every kind of character set with the ECI their 2-D symbols carry (-1 for none): Latin
// accents, Cyrillic, Chinese of GB 2312 and of code page 936 beyond it (喆, 镕) under ECI 32;
// ASCII (a backslash among it) under none; texts with a character outside code page 936 under 26,
// the euro sign among them (code page 936 has it as 0x80, which GB 18030 has not).
struct CharsetRow {
    std::string text;
    int eci;
};
const std::vector<CharsetRow>& charset_rows();

// The bytes a symbol of the row carries: code-page-936 bytes under ECI 32, the text otherwise.
std::string charset_bytes(const CharsetRow& row);

} // namespace testsupport
