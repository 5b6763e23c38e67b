/*
 * Keeps one function pointer for the whole process and passes printer-command jobs to it, or shows
 * an error box when none is installed.
 */
#include "zelmark/layout_print/PrintalkEntry.h"

#include <utility>

#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"

namespace zelmark {

namespace {
PrintalkFunction g_entry = nullptr;
}

PrintalkFunction set_printalk_entry(PrintalkFunction entry) { return std::exchange(g_entry, entry); }

int call_printalk(void* job) {
    if (!g_entry) {
        platform::message_box(zelfeed::CLanguage::TranslateTab_s("The printer-command library is not available."),
                              "Zelmark", platform::MB_OK | platform::MB_ICONERROR);
        return -1;
    }
    // The result is passed on unchanged, so a -1 from the library looks the same as a missing one.
    return g_entry(job);
}

} // namespace zelmark
