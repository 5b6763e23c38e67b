#include "zelmark/render/CBarcodePainter.h"

#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"

namespace zelmark {

namespace {

// The thread's black brush, made once.
platform::CBrush* black() {
    thread_local platform::CBrush brush(0x000000);
    return &brush;
}

} // namespace

CBarcodePainter::CBarcodePainter(platform::CDC* dc, int dots_dpi, int font_dpi, const CLabelContext* label)
    : device_(dc), dots_dpi_(dots_dpi > 0 ? dots_dpi : 0), font_dpi_(font_dpi > 0 ? font_dpi : 0), label_(label) {}

CBarcodePainter::~CBarcodePainter() {
    if (!lent_) return;
    // The storage of a symbol of many bars is let go rather than kept.
    constexpr std::size_t kKeptBars = 4096;
    bars_.clear();
    if (bars_.capacity() <= kKeptBars) lent_->swap(bars_);
}

void CBarcodePainter::borrow_storage(std::vector<platform::CRect>* storage) {
    if (lent_ || gathering_ || !storage) return;
    lent_ = storage;
    bars_.swap(*storage);
}

void CBarcodePainter::fill(const platform::CRect& r) {
    if (device_) device_->FillRect(r, black());
}

void CBarcodePainter::fill_gathered() {
    if (!bars_.empty() && device_) device_->FillRects(bars_.data(), static_cast<int>(bars_.size()), black());
    bars_.clear();
}

} // namespace zelmark
