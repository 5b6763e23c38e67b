#pragma once
// An error raised by the data-access layer (connection, result set, catalog), as the database
// classes catch it: a 32-bit code and the provider's description.
#include <cstdint>
#include <exception>
#include <string>

#include "zelfeed_export.h"

namespace zelfeed {

class ZELFEED_EXPORT _com_error : public std::exception {
public:
    // Codes of the access layer (the values its callers have always seen).
    static constexpr std::int32_t E_FAIL = static_cast<std::int32_t>(0x80004005u);
    static constexpr std::int32_t E_POINTER = static_cast<std::int32_t>(0x80004003u);
    static constexpr std::int32_t adErrObjectOpen = static_cast<std::int32_t>(0x800A0E79u);
    static constexpr std::int32_t adErrObjectClosed = static_cast<std::int32_t>(0x800A0E78u);
    static constexpr std::int32_t adErrNoCurrentRecord = static_cast<std::int32_t>(0x800A0BCDu);
    static constexpr std::int32_t adErrItemNotFound = static_cast<std::int32_t>(0x800A0CC1u);
    static constexpr std::int32_t adErrProviderNotFound = static_cast<std::int32_t>(0x800A0E7Au);

    _com_error(std::int32_t code, std::string description) : code_(code), description_(std::move(description)) {}
    std::int32_t Error() const noexcept { return code_; }
    const std::string& Description() const noexcept { return description_; }
    // The system's message text of the code.
    std::string ErrorMessage() const;
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::int32_t code_;
    std::string description_;
};

} // namespace zelfeed
