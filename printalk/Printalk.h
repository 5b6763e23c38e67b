#pragma once
// Printalk's API: one printer-command job. The label's command XML is read, written as Datamax DPL
// commands into the command file one label at a time, and each label is spooled raw to the printer;
// between labels the job can wait on the named events "MIRVEXPRINTEVENTCONTINUE" (go on) and
// "MIRVEXPRINTEVENT" (stop), and it sets "MIRVEXPRINTEVENTCOMPLETE" when it has sent its last
// commands. Before each label of its label loop it posts the window message 0x8D2 (wParam the
// label's running number from 1, lParam 0) to the notify window.
#include <cstdint>

#include "printalk/PrintalkJob.h"
#include "printalk_export.h"

namespace printalk {

// Runs one job; `job` points to a PrintalkJob. Exported by its plain C name "printalk", which the
// program looks up when it loads the library.
extern "C" PRINTALK_EXPORT std::int32_t printalk(void* job);

} // namespace printalk
