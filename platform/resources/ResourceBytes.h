#pragma once
// Little-endian byte writing and bounded reading for the binary resource layouts.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Text.h"
#include "zmplatform_export.h"

namespace platform::resources {

using platform::text::utf16_to_utf8;
using platform::text::utf8_to_utf16;

class ZMPLATFORM_EXPORT ByteWriter {
public:
    std::vector<std::uint8_t> bytes;
    void u8(std::uint8_t v) { bytes.push_back(v); }
    void u16(std::uint16_t v) {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(std::uint16_t(v));
        u16(std::uint16_t(v >> 16));
    }
    // UTF-16 text with a terminating 0 unit.
    void sz(std::string_view utf8);
    // A name-or-number field: 0xFFFF + number, or a text.
    void sz_or_ord(bool is_number, std::uint16_t number, std::string_view text);
    void align(std::size_t to) {
        while (bytes.size() % to) u8(0);
    }
    void append(std::span<const std::uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    std::size_t size() const { return bytes.size(); }
    void put_u16_at(std::size_t at, std::uint16_t v) {
        bytes[at] = std::uint8_t(v);
        bytes[at + 1] = std::uint8_t(v >> 8);
    }
    void put_u32_at(std::size_t at, std::uint32_t v) {
        put_u16_at(at, std::uint16_t(v));
        put_u16_at(at + 2, std::uint16_t(v >> 16));
    }
};

// Reads within a span; every read past the end sets `failed` and yields zeros.
class ZMPLATFORM_EXPORT ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> b) : b_(b) {}
    std::size_t pos = 0;
    bool failed = false;
    std::size_t size() const { return b_.size(); }
    bool at_end() const { return pos >= b_.size(); }
    std::uint8_t u8() {
        if (pos + 1 > b_.size()) {
            failed = true;
            pos = b_.size();
            return 0;
        }
        return b_[pos++];
    }
    std::uint16_t u16() {
        std::uint16_t lo = u8();
        return std::uint16_t(lo | (u8() << 8));
    }
    std::uint32_t u32() {
        std::uint32_t lo = u16();
        return lo | (std::uint32_t(u16()) << 16);
    }
    // UTF-16 text up to and without its 0 unit.
    std::u16string sz16();
    std::string sz() { return utf16_to_utf8(sz16()); }
    // Name-or-number: returns true and the number for an ordinal, else false and the text.
    bool sz_or_ord(std::uint16_t& number, std::string& text);
    void align(std::size_t to) {
        while (pos % to) {
            if (pos >= b_.size()) {
                return;
            }
            ++pos;
        }
    }
    void skip(std::size_t n) {
        if (pos + n > b_.size()) {
            failed = true;
            pos = b_.size();
        } else pos += n;
    }
    std::span<const std::uint8_t> take(std::size_t n) {
        if (pos + n > b_.size()) {
            failed = true;
            pos = b_.size();
            return {};
        }
        auto s = b_.subspan(pos, n);
        pos += n;
        return s;
    }

private:
    std::span<const std::uint8_t> b_;
};

} // namespace platform::resources
