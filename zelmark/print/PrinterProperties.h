#pragma once
// The printer's own settings dialog for a DEVMODE: paper, orientation and margins of the printer,
// as the desktop's page setup offers them.
#include <string>

#include "platform/printing/DevMode.h"

class QWidget;

namespace zelmark {

// Shows the dialog on `devmode`; on OK its paper and orientation come back into it. Returns the
// dialog's result (IDOK or IDCANCEL).
int run_printer_properties(const std::string& printer, platform::DevMode& devmode, QWidget* parent);

} // namespace zelmark
