#include "tests/common/probe/DeliverableProbe.h"

#include "platform/printing/PrinterBackend.h"

namespace probe {

std::string default_printer() { return platform::printer_backend().default_printer(); }

bool print_raw(const std::string& printer, std::string_view bytes) {
    return platform::printer_backend().print_raw(printer, "probe", bytes).ok;
}

} // namespace probe
