// The backend of this process (printer_backend, set_printer_backend): the desktop backend over the
// CUPS printers unless another one is installed.
#include "platform/printing/CupsPrinterBackend.h"
#include "platform/printing/DesktopPrinterBackend.h"
#include "platform/printing/PrinterBackend.h"

namespace platform {

namespace {
PrinterBackend* g_backend = nullptr;
}

PrinterBackend& printer_backend() {
    if (g_backend) return *g_backend;
    static CupsPrinterBackend cups;
    static DesktopPrinterBackend desktop(&cups);
    return desktop;
}

PrinterBackend* set_printer_backend(PrinterBackend* backend) {
    PrinterBackend* prev = g_backend;
    g_backend = backend;
    return prev;
}

} // namespace platform
