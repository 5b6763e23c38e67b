#pragma once
// The bytes a symbol carries for a text: its GB18030 form (ASCII stays as it is).
#include <string>
#include <string_view>

namespace zelmark {

std::string symbol_bytes(std::string_view utf8);

} // namespace zelmark
