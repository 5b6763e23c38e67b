#pragma once
// The system's "ANSI" bytes of a UTF-8 text: ASCII as one byte, a character of code page 936 as
// its two bytes, any other character as "?". Printer records and barcode byte rules use them.
#include <string>
#include <string_view>

namespace printalk {

std::string to_ansi(std::string_view utf8);
// Back to UTF-8 (for drawing).
std::string from_ansi(std::string_view ansi);

} // namespace printalk
