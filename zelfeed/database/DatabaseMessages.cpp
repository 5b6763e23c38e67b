/*
 * Forwards reports and texts of the database classes to the error box, the error dialog, the
 * translation service and the message box.
 */
#include "zelfeed/database/DatabaseMessages.h"

#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CErrorDlg.h"
#include "zelfeed/translation/CGlobal.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelfeed {

void report_error_code(std::uint32_t code, const std::string& location) { CGlobal::show_error(code, location); }

void report_error_dialog(int code, const std::string& message, const std::string& description, const std::string& place,
                         const std::string& extra) {
    CErrorDlg dialog(code, message, description, place, extra);
    dialog.DoModal();
}

std::string translate(const std::string& text) { return CLanguage::TranslateTab_s(text); }

// Shows the text as given; a caller that wants it in the user's language passes it through
// translate first.
void show_message(const std::string& text, const std::string& caption) {
    platform::message_box(text, caption, platform::MB_OK);
}

} // namespace zelfeed
