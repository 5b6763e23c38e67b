#pragma once
// The built-in texts in both built-in languages: the Chinese texts of the dialogs, pages and
// messages with their English, and the English texts of the tool box with their Chinese.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zelfeed::builtin_texts {

inline constexpr std::uint16_t kChinese = 0x804, kEnglish = 0x409;

// The text in `language`: the counterpart of a text written in the other built-in language;
// nullopt when the text has none (or the language is neither).
std::optional<std::string_view> counterpart(std::string_view text, std::uint16_t language);

} // namespace zelfeed::builtin_texts
