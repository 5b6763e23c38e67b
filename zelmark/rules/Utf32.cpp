/*
 * Decodes UTF-8 strictly into code points and encodes them back, giving each undecodable byte a
 * code point of its own. The decoder writes such a byte as 0xDC00 plus its value and the encoder
 * undoes exactly that offset, so the two functions must change together.
 */
#include "zelmark/rules/Utf32.h"

#include "platform/text/Text.h"

namespace zelmark::utf32 {

std::u32string from_utf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            len = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        }
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok && len > 1) {
            // Smallest code point allowed for each length: C0 80 decodes to 0, below 0x80, and is
            // refused. Refusing surrogates keeps a UTF-8 form of U+DC80 from being taken for an
            // escaped byte.
            static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
            if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ok = false;
        }
        if (!ok) {
            // Only the lead byte is escaped and decoding resumes at the next one: a cut E7 94
            // gives 0xDCE7, 0xDC94.
            out.push_back(0xDC00 + c);
            ++i;
        } else {
            out.push_back(cp);
            i += static_cast<std::size_t>(len);
        }
    }
    return out;
}

std::string to_utf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) {
        if (cp >= 0xDC80 && cp <= 0xDCFF) out.push_back(static_cast<char>(cp - 0xDC00));
        else platform::text::append_utf8(out, cp);
    }
    return out;
}

} // namespace zelmark::utf32
