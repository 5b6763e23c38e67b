#pragma once
// Zelfeed's own helper: its error box (the end of its failure convention) and the program folder.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/errors/ErrorCode.h"
#include "zelfeed_export.h"

namespace zelfeed {

class ZELFEED_EXPORT CGlobal {
public:
    virtual ~CGlobal() = default;

    // One message box: caption "<caption> : <category>", text "the error code : <location>", OK,
    // no icon, no owner.
    static void show_error(std::uint32_t code, const std::string& location);
    // The same with the reason of a failure of the system on a line of its own after the text.
    static void show_error(std::uint32_t code, const std::string& location, const std::string& reason);
    // flag 0 for the library's own codes (bit 29 set): caption the translated "internal error",
    // category "000".."003" by bits 27-16, an empty location becomes "0X" + the low 16 bits.
    // flag 1 otherwise: empty caption, category the system's English message text.
    static void describe_error(std::uint32_t code, int& flag, std::string& caption, std::string& category,
                               std::string& location);
    // The program's folder, without a trailing separator.
    static std::string get_program_folder();

    // The guard of Zelfeed's operations: a thrown code is shown with an empty location, any
    // other exception as 0xEFFFFFFF with `location` as eight lower-case hex digits (and the reason
    // of a failure of the system, std::system_error). True when `body` ran to its end.
    template <class F> static bool guard(std::uint32_t location, F&& body) {
        try {
            body();
            return true;
        } catch (const platform::ErrorCode& e) {
            show_error(e.code(), std::string());
        } catch (const std::system_error& e) {
            show_error(platform::kStrayException, location_text(location), e.what());
        } catch (...) {
            show_error(platform::kStrayException, location_text(location));
        }
        return false;
    }
    // "%08x" of a location code.
    static std::string location_text(std::uint32_t location);
};

} // namespace zelfeed
