/*
 * Paints solid black rectangles on a device context, singly or as a gathered batch; with a null
 * device nothing is drawn.
 */
#include "zelmark/barcode_controllers/CBarcodePainter.h"

#include "platform/gdi/CDC.h"

namespace zelmark {

CBarcodePainter::CBarcodePainter(platform::CDC* dc, int dots_dpi, int font_dpi, const CLabelContext* label)
    : device_(dc), dots_dpi_(dots_dpi > 0 ? dots_dpi : 0), font_dpi_(font_dpi > 0 ? font_dpi : 0), label_(label) {}

void CBarcodePainter::fill(const platform::CRect& r) {
    if (device_) device_->FillRect(r, &black_);
}

void CBarcodePainter::fill_gathered() {
    if (!bars_.empty() && device_) device_->FillRects(bars_.data(), static_cast<int>(bars_.size()), &black_);
    // Emptied even when there is no device, so no bar carries over.
    bars_.clear();
}

} // namespace zelmark
