#include "zelmark/barcode/encoders/SymbolBytes.h"

#include "platform/text/Text.h"

#include <algorithm>

namespace zelmark {

std::string symbol_bytes(std::string_view utf8) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) return std::string(utf8);
    return platform::text::utf8_to_gb18030(utf8);
}

} // namespace zelmark
