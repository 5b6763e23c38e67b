#pragma once
// The entry point of the printer-command library, `printalk`, as the view's printer-command job
// calls it. The program installs it (it links the library); without it a job does nothing and
// reports that the library is missing.
#include <cstdint>

namespace zelmark {

using PrintalkFunction = std::int32_t (*)(void* job);

// Installs the entry point and returns the previous one; nullptr removes it.
PrintalkFunction set_printalk_entry(PrintalkFunction entry);
// Runs the job through the entry point; its result, or -1 (after a message) without one.
int call_printalk(void* job);

} // namespace zelmark
