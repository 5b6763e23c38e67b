#pragma once
// The page a printer prints a job on: the DEVMODE's paper (its own size, else the size of its
// paper code in the printer's list, else A4), its orientation, and the printer's unprintable
// margins, turned with the paper; and the paper's size in points as the printer has it.
#include <string>

#include <QPageLayout>
#include <QSizeF>

#include "platform/printing/DevMode.h"

namespace zelmark {

// `width` and `length` get the paper upright in tenths of a millimetre; `points`, when given, its
// size in points, upright: the printer's own size for a paper of that size (the PPD's of a queue
// whose filters lay the page on it, else whole points as Qt gives papers), else a standard paper's
// whole points as PPDs and Qt give them (A6 297 x 420), any other size, a paper of the user's own
// as well, rounded to the point. A page of this size prints where it is drawn: a print path centres
// a page on its paper or scales one larger than it, and a fraction of a point off moves every edge
// off the printer's dot grid.
QPageLayout printer_page_layout(const std::string& printer, const platform::DevMode& devmode, int* width, int* length,
                                QSizeF* points = nullptr);

} // namespace zelmark
