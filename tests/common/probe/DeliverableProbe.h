#pragma once
// A shared library of its own that uses the platform layer the way Printalk and Glyphcast do:
// the tests call it to see which process-wide services a call inside another library reaches.
#include <string>
#include <string_view>

#define ZM_PROBE_EXPORT __attribute__((visibility("default")))

namespace probe {

// The default printer and a raw job, asked of the printer backend from inside this library.
ZM_PROBE_EXPORT std::string default_printer();
ZM_PROBE_EXPORT bool print_raw(const std::string& printer, std::string_view bytes);

} // namespace probe
