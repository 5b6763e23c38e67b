#include "printalk/AnsiText.h"

#include "platform/text/Text.h"

namespace printalk {

std::string to_ansi(std::string_view utf8) {
    bool ascii = true;
    for (unsigned char c : utf8)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) return std::string(utf8);
    const std::string gb = platform::text::utf8_to_gb18030(utf8);
    std::string out;
    out.reserve(gb.size());
    for (std::size_t i = 0; i < gb.size();) {
        const auto c = static_cast<unsigned char>(gb[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (i + 1 < gb.size() && static_cast<unsigned char>(gb[i + 1]) >= 0x30 &&
                   static_cast<unsigned char>(gb[i + 1]) <= 0x39) {
            out += '?'; // a four-byte character: not in code page 936
            i += 4;
        } else if (i + 1 < gb.size()) {
            out += gb.substr(i, 2);
            i += 2;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

std::string from_ansi(std::string_view ansi) { return platform::text::gb18030_to_utf8(ansi); }

} // namespace printalk
