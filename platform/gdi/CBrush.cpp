#include "platform/gdi/CBrush.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/GdiData.h"

namespace platform {

bool CBrush::CreateSolidBrush(COLORREF color) {
    auto b = std::make_shared<gdi_detail::BrushData>();
    b->style = BS_SOLID;
    b->color = color;
    data_ = std::move(b);
    return true;
}

bool CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return false;
    auto b = std::make_shared<gdi_detail::BrushData>();
    b->style = BS_HATCHED;
    b->color = color;
    b->hatch = hatch;
    data_ = std::move(b);
    return true;
}

bool CBrush::CreatePatternBrush(CBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->image() == nullptr || bitmap->image()->isNull()) return false;
    auto b = std::make_shared<gdi_detail::BrushData>();
    b->style = BS_PATTERN;
    b->pattern = bitmap->image()->copy();
    b->mono_pattern = bitmap->bits_pixel() == 1;
    data_ = std::move(b);
    return true;
}

bool CBrush::CreateBrushIndirect(const LOGBRUSH* lb) {
    if (lb == nullptr) return false;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return CreateStockObject(NULL_BRUSH);
    case BS_HATCHED: return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    default: return false;
    }
}

} // namespace platform
