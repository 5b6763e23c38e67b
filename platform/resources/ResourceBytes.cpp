#include "platform/resources/ResourceBytes.h"

namespace platform::resources {

std::u16string utf8_to_utf16(std::string_view s) {
    std::u16string out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0xFFFD;
        int len = 1;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
        else { ++i; out.push_back(u'\xFFFD'); continue; }
        if (len > 1) {
            if (i + std::size_t(len) > s.size()) { out.push_back(u'\xFFFD'); break; }
            bool ok = true;
            for (int k = 1; k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
                if ((cc & 0xC0) != 0x80) { ok = false; break; }
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (!ok) { out.push_back(u'\xFFFD'); ++i; continue; }
        }
        i += std::size_t(len);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(cp > 0x10FFFF ? u'\xFFFD' : char16_t(cp));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) out.push_back(char(cp));
        else if (cp < 0x800) { out.push_back(char(0xC0 | (cp >> 6))); out.push_back(char(0x80 | (cp & 0x3F))); }
        else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

void ByteWriter::sz(std::string_view utf8) {
    for (char16_t c : utf8_to_utf16(utf8)) u16(c);
    u16(0);
}

void ByteWriter::sz_or_ord(bool is_number, std::uint16_t number, std::string_view text) {
    if (is_number) { u16(0xFFFF); u16(number); }
    else sz(text);
}

std::u16string ByteReader::sz16() {
    std::u16string s;
    for (;;) {
        std::uint16_t c = u16();
        if (failed || c == 0) break;
        s.push_back(char16_t(c));
    }
    return s;
}

bool ByteReader::sz_or_ord(std::uint16_t& number, std::string& text) {
    std::size_t start = pos;
    std::uint16_t first = u16();
    if (first == 0xFFFF) { number = u16(); return true; }
    pos = start;
    text = sz();
    return false;
}

} // namespace platform::resources
