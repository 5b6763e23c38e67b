#pragma once
// The system's failure convention: a 32-bit code is thrown; each handler catches it (and any
// other exception) and shows it in an error box together with the handler's location code.
#include <cstdint>
#include <exception>
#include <string>
#include <system_error>

#include "zmplatform_export.h"

namespace platform {

class ZMPLATFORM_EXPORT ErrorCode : public std::exception {
public:
    explicit ErrorCode(std::uint32_t code) : code_(code) {}
    std::uint32_t code() const noexcept { return code_; }
    const char* what() const noexcept override { return "error code"; }

private:
    std::uint32_t code_;
};

[[noreturn]] inline void throw_code(std::uint32_t code) { throw ErrorCode(code); }

// The code shown for an exception that is not an ErrorCode.
inline constexpr std::uint32_t kStrayException = 0xEFFFFFFFu;

// The system's English (United States) message text for a code with bit 29 clear.
ZMPLATFORM_EXPORT std::string system_message(std::uint32_t code);

// Shows one caught failure: the code, the handler's location ("" when the code was thrown) and
// the reason of a failure of the system ("" for any other).
using ErrorShower = void (*)(std::uint32_t code, const std::string& location, const std::string& reason);

// The location code as eight upper-case hex digits.
inline std::string location_hex(std::uint32_t location) {
    static const char* hex = "0123456789ABCDEF";
    std::string out(8, '0');
    for (int i = 0; i < 8; ++i) out[static_cast<std::size_t>(i)] = hex[(location >> (28 - 4 * i)) & 0xF];
    return out;
}

// The catch at each handler: runs `body`; an ErrorCode is shown as (code, "", ""), any other
// exception as (kStrayException, location as eight upper-case hex digits), with the reason of a
// std::system_error (a file or folder that cannot be made or used: what and where). Returns true
// when `body` ran to its end.
template <class F> bool guarded(ErrorShower show, std::uint32_t location, F&& body) {
    try {
        body();
        return true;
    } catch (const ErrorCode& e) {
        show(e.code(), std::string(), std::string());
    } catch (const std::system_error& e) {
        show(kStrayException, location_hex(location), e.what());
    } catch (...) {
        show(kStrayException, location_hex(location), std::string());
    }
    return false;
}

} // namespace platform
