#include "zelmark/barcode/encoders/SymbolBytes.h"

#include "platform/text/Text.h"

namespace zelmark::encoders {

SymbolBytes symbol_bytes(std::string_view text) {
    SymbolBytes out;
    bool whole = true;
    out.bytes = platform::text::utf8_to_cp936(text, &whole);
    if (!whole && platform::text::is_valid_utf8(text)) {
        out.bytes = std::string(text);
        out.eci = kEciUtf8;
    }
    return out;
}

bool needs_utf8_eci(std::string_view text) { return symbol_bytes(text).eci == kEciUtf8; }

} // namespace zelmark::encoders
