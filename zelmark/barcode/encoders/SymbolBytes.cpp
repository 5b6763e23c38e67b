#include "zelmark/barcode/encoders/SymbolBytes.h"

#include "platform/text/Text.h"

namespace zelmark::encoders {

namespace {

// Whether code-page-936 bytes hold the one-byte euro sign 0x80 (a lead byte starts a pair, whose
// second byte may be 0x80).
bool has_single_byte_euro(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x80) return true;
        if (b > 0x80) ++i;
    }
    return false;
}

bool is_ascii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

SymbolBytes symbol_bytes(std::string_view text) {
    SymbolBytes out;
    if (is_ascii(text)) {
        out.bytes = std::string(text);
        return out;
    }
    bool whole = true;
    out.bytes = platform::text::utf8_to_cp936(text, &whole);
    if (!platform::text::is_valid_utf8(text)) return out;
    if (!whole || has_single_byte_euro(out.bytes)) {
        out.bytes = std::string(text);
        out.eci = kEciUtf8;
    } else {
        out.eci = kEciGb18030;
    }
    return out;
}

bool needs_utf8_eci(std::string_view text) {
    if (is_ascii(text)) return false;
    bool whole = true;
    platform::text::utf8_to_cp936(text, &whole);
    return !whole && platform::text::is_valid_utf8(text);
}

} // namespace zelmark::encoders
