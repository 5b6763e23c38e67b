#pragma once
#include <cstdint>
#include <string>

#include "zelfeed/translation/CGlobal.h"
#include "zelfeed_export.h"

namespace zelfeed {

// The one place where the database classes report to the user.

// Zelfeed's error box for a caught code and the handler's location ("" for a thrown code).
void report_error_code(std::uint32_t code, const std::string& location);
// The database error dialog: code, the driver's message, the failing statement, the place text.
void report_error_dialog(int code, const std::string& message, const std::string& description, const std::string& place,
                         const std::string& extra = {});
// A text through the translation service.
ZELFEED_EXPORT std::string translate(const std::string& text);
// A message box with an OK button.
void show_message(const std::string& text, const std::string& caption = {});

// The handler pair of a guarded operation: runs body; a thrown code is shown as it is, any other
// exception as 0xEFFFFFFF with the handler's location (eight lower-case hex digits). True when
// body ran to its end.
template <class F> bool guarded_db(std::uint32_t location, F&& body) {
    return CGlobal::guard(location, static_cast<F&&>(body));
}

} // namespace zelfeed
