#pragma once

// Helpers several files of this folder share.

namespace printalk::detail {

inline bool digit(char c) { return c >= '0' && c <= '9'; }

} // namespace printalk::detail
