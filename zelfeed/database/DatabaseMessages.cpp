#include "zelfeed/database/DatabaseMessages.h"

#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelfeed {

void report_error_code(std::uint32_t code, const std::string& location) {
    std::string caption, text_location = location;
    if (code & 0x20000000u) {
        const char* category = "000";
        switch (code & 0x0FFF0000u) {
        case 0x02000000u: category = "002"; break;
        case 0x04000000u: category = "001"; break;
        case 0x08000000u: category = "003"; break;
        default: break;
        }
        caption = translate("internal error") + " : " + category;
        if (text_location.empty())
            text_location = platform::text::to_upper(platform::text::format("0x%08x", code & 0xFFFFu));
    } else {
        caption = " : " + platform::system_message(code);
    }
    platform::message_box(translate("the error code") + " : " + text_location, caption, platform::MB_OK);
}

void report_error_dialog(int code, const std::string& message, const std::string& description,
                         const std::string& place, const std::string& extra) {
    (void)extra;
    std::string text = place + "\n" + translate("the error code") + ": " + platform::text::format("0x%x", code) +
                       "\n" + translate("Error Message") + ": " + message + "\n" + translate("Misdescribe") + ": " +
                       description;
    platform::message_sink().modal_dialog("CErrorDlg " + place, [&] {
        return platform::message_box(text, "Error", platform::MB_OK);
    });
}

std::string translate(const std::string& text) { return CLanguage::TranslateTab_s(text); }

void show_message(const std::string& text, const std::string& caption) {
    platform::message_box(text, caption, platform::MB_OK);
}

} // namespace zelfeed
