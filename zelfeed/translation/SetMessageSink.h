#pragma once
// Zelfeed carries its own copy of the platform layer; this installs a message sink into that copy
// (the program's main and tests of modules that use Zelfeed install the same sink on both sides).
#include "platform/ui/MessageSink.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Installs `sink` (not owned) for Zelfeed's message boxes and dialogs; nullptr restores the
// default. Returns the previous sink.
ZELFEED_EXPORT platform::MessageSink* SetMessageSink(platform::MessageSink* sink);

} // namespace zelfeed
