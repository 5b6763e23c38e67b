#pragma once
// Papers of Qt's page-size table as the paper lists give them: sizes in tenths of a millimetre and
// the names the program compares with ("A4" exactly).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/printing/PrinterBackend.h"

class QPageSize;

namespace platform::qtpapers {

// Tenths of a millimetre of a page size, exact for sizes defined in millimetres or inches.
std::pair<int, int> tenths_of_mm(const QPageSize& size);
// The paper name of a page size: the short name of a standard paper, else Qt's name; at most 63
// bytes.
std::string paper_name(const QPageSize& size);
// The whole points Qt gives the standard paper of `width` x `length` points (a size the same to the
// tenth of a millimetre: A6 of 297.64 x 419.53 is Qt's 297 x 420), or of a PPD's paper `name`
// ("A6", "A6.Borderless") less than a point from it; none for a size of no standard paper.
ZMPLATFORM_EXPORT std::optional<PaperPoints> standard_points(double width, double length, const std::string& name = {});
// Appends a paper for `size` to `list`: its code is the page size's DEVMODE code, or the next free
// code above DMPAPER_USER when it has none or that code is taken.
void append(std::vector<PaperInfo>& list, const QPageSize& size);

} // namespace platform::qtpapers
