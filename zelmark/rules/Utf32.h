#pragma once
// UTF-8 <-> code points for character-wise work on texts (counters). Bytes that are not valid
// UTF-8 map to U+DC00 + byte and back, so every text survives the round trip.
#include <string>
#include <string_view>

namespace zelmark::utf32 {

std::u32string from_utf8(std::string_view s);
std::string to_utf8(std::u32string_view s);

} // namespace zelmark::utf32
