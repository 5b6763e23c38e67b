#pragma once
// Base64 of RFC 4648 ("=" padding, no line breaks).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "zmplatform_export.h"

namespace platform::text {

class ZMPLATFORM_EXPORT CBase64 {
public:
    virtual ~CBase64() = default;

    // The Base64 text of `length` bytes; `flag` has no effect.
    static std::string encode(const void* data, std::size_t length, int flag = 0);
    static std::string encode(std::string_view bytes) { return encode(bytes.data(), bytes.size()); }
    // The bytes of a Base64 text. Decoding stops at the first "=" or at the first character outside
    // the alphabet; a last group of two or three characters gives one or two bytes.
    static std::string decode(std::string_view text);

    const std::int32_t m_version = 1;
    const std::int32_t m_flag = 0;
};

} // namespace platform::text
