#pragma once
// The page a printer prints a job on: the DEVMODE's paper (its own size, else the size of its
// paper code in the printer's list, else A4), its orientation, and the printer's unprintable
// margins, turned with the paper.
#include <string>

#include <QPageLayout>

#include "platform/printing/DevMode.h"

namespace zelmark {

// `width` and `length` get the paper upright in tenths of a millimetre.
QPageLayout printer_page_layout(const std::string& printer, const platform::DevMode& devmode, int* width, int* length);

} // namespace zelmark
