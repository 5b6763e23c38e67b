/*
 * Writes code page 936 and reads back with GB18030, which covers that page's two-byte codes.
 */
#include "printalk/AnsiText.h"

#include "platform/text/Text.h"

namespace printalk {

std::string to_ansi(std::string_view utf8) { return platform::text::utf8_to_cp936(utf8); }

std::string from_ansi(std::string_view ansi) { return platform::text::gb18030_to_utf8(ansi); }

} // namespace printalk
