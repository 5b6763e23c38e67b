/*
 * Turns an error code into the caption and text of a message box, and gives the program folder
 * with a slash at its end. The codes that this library throws are split here into a group and a
 * low word; other codes are looked up as system messages.
 */
#include "printalk/CGlobal.h"

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "platform/ui/MessageSink.h"

namespace printalk {

void CGlobal::describe_error(std::uint32_t code, int& system, std::string& title, std::string& detail,
                             std::string& location) {
    if (code & 0x20000000u) {
        system = 0;
        title = "internal error ";
        switch (code & 0x0FFF0000u) {
        case 0x02000000u: detail = "002"; break;
        case 0x04000000u: detail = "001"; break;
        case 0x08000000u: detail = "003"; break;
        default: detail = "000"; break;
        }
        // A location given by the caller wins. For 0xE400036A with none, the group 0x04000000
        // gives detail "001" and the low word gives "0X0000036A".
        if (location.empty()) location = platform::text::to_upper(platform::text::format("0x%08x", code & 0xFFFFu));
    } else {
        system = 1;
        title.clear();
        detail = platform::system_message(code);
    }
}

void CGlobal::show_error(std::uint32_t code, const std::string& location) {
    int system = 0;
    std::string title, detail, where = location;
    describe_error(code, system, title, detail, where);
    platform::message_box("the error code : " + where, title + " : " + detail, platform::MB_OK);
}

std::string CGlobal::get_program_folder() {
    std::string folder = platform::paths::program_folder().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace printalk
