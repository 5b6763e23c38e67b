/*
 * Turns bytes into Base64 text and back, with the standard alphabet and "=" as padding. Both ways
 * work through a 24-bit group, three bytes or four characters at a time, and then treat a short
 * last group apart.
 */
#include "zelmark/model/CBase64.h"

#include "platform/errors/ErrorCode.h"
#include "zelmark/model/CGlobal.h"

#include <new>

namespace zelmark {

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int index_of(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
} // namespace

std::string CBase64::encode(const void* data, std::size_t length, int) {
    std::string out;
    try {
        // Four characters for each three bytes begun, so 4 bytes reserve 8. The appends below stay
        // within this size, so this is the allocation that can fail.
        out.reserve((length + 2) / 3 * 4);
    } catch (const std::bad_alloc&) {
        CGlobal::show_error(0xE8000225u, std::string());
        return std::string();
    }
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        // The bytes of "Man" make 0x4D616E, which splits into 19, 22, 5 and 46, or "TWFu".
        const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = length - i;
    // One byte left over gives two characters and two "=", so "M" becomes "TQ==". Two bytes give
    // three and one, so "Ma" becomes "TWE=".
    if (rest > 0) {
        const unsigned v = (p[i] << 16) | (rest == 2 ? p[i + 1] << 8 : 0);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string CBase64::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    unsigned group = 0;
    int count = 0;
    for (char c : text) {
        const int v = index_of(c);
        if (v < 0) break; // "=" or any other character ends the text
        group = (group << 6) | unsigned(v);
        if (++count == 4) {
            out += char((group >> 16) & 0xFF);
            out += char((group >> 8) & 0xFF);
            out += char(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    // Two characters left hold one whole byte and three hold two. A single one has only 6 bits and
    // is dropped. The shift moves the bits to where a full group has them: "TQ" gives 0x4D0, then
    // 0x4D0000, and so "M".
    if (count >= 2) {
        group <<= 6 * (4 - count);
        out += char((group >> 16) & 0xFF);
        if (count == 3) out += char((group >> 8) & 0xFF);
    }
    return out;
}

} // namespace zelmark
