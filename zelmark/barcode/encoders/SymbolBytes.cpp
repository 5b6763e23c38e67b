#include "zelmark/barcode/encoders/SymbolBytes.h"

#include "platform/text/Text.h"

namespace zelmark::encoders {

namespace {

// The Latin-1 bytes of a UTF-8 text whose characters all lie below U+0100 (one byte, or C2 or C3
// and a continuation byte); false for any other text.
bool to_latin1(std::string_view text, std::string* out) {
    out->clear();
    out->reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out->push_back(static_cast<char>(b));
            continue;
        }
        if ((b != 0xC2 && b != 0xC3) || i + 1 == text.size()) return false;
        const auto next = static_cast<unsigned char>(text[++i]);
        if ((next & 0xC0) != 0x80) return false;
        out->push_back(static_cast<char>((b & 0x1F) << 6 | (next & 0x3F)));
    }
    return true;
}

} // namespace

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

SymbolBytes latin1_symbol_bytes(std::string_view text) {
    SymbolBytes out;
    if (to_latin1(text, &out.bytes)) return out;
    return symbol_bytes(text);
}

bool needs_utf8_eci(std::string_view text) {
    if (platform::text::is_ascii(text)) return false;
    bool whole = true;
    platform::text::utf8_to_cp936(text, &whole);
    return !whole && platform::text::is_valid_utf8(text);
}

} // namespace zelmark::encoders
