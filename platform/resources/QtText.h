#pragma once

#include <QString>

#include <string>

namespace platform::resources {

// UTF-8 bytes as a QString.
inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace platform::resources
