#pragma once
// Printalk's helper: the error box of every caught failure and the program folder.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/errors/ErrorCode.h"

namespace printalk {

class CGlobal {
public:
    virtual ~CGlobal() = default;

    // The error box (untranslated): caption title " : " detail, text "the error code : " location.
    static void show_error(std::uint32_t code, const std::string& location);
    // system: 0 for the library's own codes (bit 29 set), 1 for a system error number. An empty
    // location of an own code becomes "0X" and the code's low 16 bits in hex.
    static void describe_error(std::uint32_t code, int& system, std::string& title, std::string& detail,
                               std::string& location);
    static std::string get_program_folder();

    // The catch at a handler: a thrown code is shown with an empty location, any other exception
    // as 0xEFFFFFFF with `location` (eight hex digits as the handler spells them). True when
    // `body` ran to its end.
    template <class F> static bool guard(const char* location, F&& body) {
        try {
            body();
            return true;
        } catch (const platform::ErrorCode& e) {
            show_error(e.code(), std::string());
        } catch (...) {
            show_error(platform::kStrayException, location);
        }
        return false;
    }
};

} // namespace printalk
