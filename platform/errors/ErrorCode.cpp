#include "platform/errors/ErrorCode.h"

#include <cstring>
#include <locale.h>

namespace platform {

std::string system_message(std::uint32_t code) {
    // The C locale gives the English texts whatever LC_MESSAGES says.
    static locale_t c_loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const int err = static_cast<int>(code);
    const char* text = c_loc ? strerror_l(err, c_loc) : std::strerror(err);
    if (!text) return {};
    std::string s(text);
    // The system has no text for this number.
    if (s.rfind("Unknown error", 0) == 0) return {};
    return s;
}

} // namespace platform
