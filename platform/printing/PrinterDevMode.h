#pragma once
// Carries a DEVMODE's public settings into a QPrinter and back: paper (by code from the
// printer's paper list, or by explicit width and length), orientation, copies and resolution.
#include <string>

#include "platform/printing/DevMode.h"
#include "zmplatform_export.h"

class QPrinter;

namespace platform {

class ZMPLATFORM_EXPORT PrinterDevMode {
public:
    // Sets up `printer` for the printer named `name` (none: the printer's own output stays)
    // with the settings of `dm`; fields whose bit is not set in dmFields are left alone.
    static void apply(QPrinter& printer, const std::string& name, const DevMode& dm);
    // A 156-byte DEVMODE of the printer's current settings.
    static DevMode read(const QPrinter& printer);
};

} // namespace platform
