#include "zelmark/barcode/encoders/SymbolBytes.h"

#include "platform/text/Text.h"

namespace zelmark::encoders {

SymbolBytes symbol_bytes(std::string_view text) {
    SymbolBytes out;
    if (platform::text::is_ascii(text)) {
        out.bytes = std::string(text);
        return out;
    }
    bool whole = true;
    out.bytes = platform::text::utf8_to_cp936(text, &whole);
    if (!platform::text::is_valid_utf8(text)) return out;
    if (whole && platform::text::is_gb2312(out.bytes)) {
        out.eci = kEciGb2312;
    } else {
        out.bytes = std::string(text);
        out.eci = kEciUtf8;
    }
    return out;
}

bool needs_utf8_eci(std::string_view text) {
    if (platform::text::is_ascii(text)) return false;
    bool whole = true;
    platform::text::utf8_to_cp936(text, &whole);
    return !whole && platform::text::is_valid_utf8(text);
}

} // namespace zelmark::encoders
