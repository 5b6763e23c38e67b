#include "platform/resources/ResourceBytes.h"

namespace platform::resources {

void ByteWriter::sz(std::string_view utf8) {
    for (char16_t c : utf8_to_utf16(utf8)) u16(c);
    u16(0);
}

void ByteWriter::sz_or_ord(bool is_number, std::uint16_t number, std::string_view text) {
    if (is_number) {
        u16(0xFFFF);
        u16(number);
    } else sz(text);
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
    if (first == 0xFFFF) {
        number = u16();
        return true;
    }
    pos = start;
    text = sz();
    return false;
}

} // namespace platform::resources
