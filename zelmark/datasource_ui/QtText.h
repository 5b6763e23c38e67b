/*
 * Turns UTF-8 strings into Qt text, tests for a substring and holds one shared message.
 */
#pragma once

#include <QString>

#include <string>

namespace zelmark::dsui {

// UTF-8 bytes as a QString.
inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Case matters; an empty `part` is found in every text.
inline bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

inline constexpr const char* kIdMessage =
    "Fail to open the connections\r\n if require for ID validation, please be sure to press "
    "'allow to save password' button in connection setting";

} // namespace zelmark::dsui
