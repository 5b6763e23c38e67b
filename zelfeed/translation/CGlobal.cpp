/*
 * Turns error codes into the texts of a message box and supplies the program folder; show_error
 * gets caption, category and location from describe_error and translates the leading label itself.
 */
#include "zelfeed/translation/CGlobal.h"

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelfeed {

void CGlobal::describe_error(std::uint32_t code, int& flag, std::string& caption, std::string& category,
                             std::string& location) {
    caption.clear();
    category.clear();
    if (code & 0x20000000u) {
        flag = 0;
        char buffer[500] = "internal error";
        CLanguage::TranslateTab(buffer);
        caption = buffer;
        // The masked bits are compared as a whole: 0x24000005 gives "001", but 0x24010005 matches
        // no case and gives "000".
        switch (code & 0x0FFF0000u) {
        case 0x02000000u: category = "002"; break;
        case 0x04000000u: category = "001"; break;
        case 0x08000000u: category = "003"; break;
        default: category = "000"; break;
        }
        // to_upper also changes the prefix: 0x2400001F with an empty location gives "0X0000001F".
        if (location.empty()) location = platform::text::to_upper(platform::text::format("0x%08x", code & 0xFFFFu));
    } else {
        flag = 1;
        category = platform::system_message(code);
    }
}

void CGlobal::show_error(std::uint32_t code, const std::string& location) { show_error(code, location, {}); }

void CGlobal::show_error(std::uint32_t code, const std::string& location, const std::string& reason) {
    int flag = 0;
    // A copy, because describe_error may fill in an empty location.
    std::string caption, category, where = location;
    describe_error(code, flag, caption, category, where);
    char buffer[500] = "the error code";
    CLanguage::TranslateTab(buffer);
    std::string text = std::string(buffer) + " : " + where;
    if (!reason.empty()) text += "\n" + reason;
    platform::message_box(text, caption + " : " + category, platform::MB_OK);
}

std::string CGlobal::location_text(std::uint32_t location) { return platform::text::format("%08x", location); }

std::string CGlobal::get_program_folder() {
    // The size test keeps a root folder "/" from becoming empty.
    std::string p = platform::paths::program_folder().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

} // namespace zelfeed
