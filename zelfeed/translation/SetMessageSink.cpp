#include "zelfeed/translation/SetMessageSink.h"

namespace zelfeed {

platform::MessageSink* SetMessageSink(platform::MessageSink* sink) { return platform::set_message_sink(sink); }

} // namespace zelfeed
