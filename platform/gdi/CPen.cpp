#include "platform/gdi/CPen.h"

#include "platform/gdi/GdiData.h"

namespace platform {

bool CPen::CreatePen(int style, int width, COLORREF color) {
    if (width < 0) return false;
    auto p = std::make_shared<gdi_detail::PenData>();
    p->style = style;
    p->width = width;
    p->color = color;
    data_ = std::move(p);
    return true;
}

bool CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int style_count, const DWORD* styles) {
    if (width < 0 || brush == nullptr) return false;
    if ((style & PS_TYPE_MASK) == PS_COSMETIC && width != 1) return false;
    auto p = std::make_shared<gdi_detail::PenData>();
    p->style = style;
    p->width = width;
    p->color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor;
    if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE) {
        if (style_count <= 0 || styles == nullptr) return false;
        p->user_dashes.assign(styles, styles + style_count);
    }
    data_ = std::move(p);
    return true;
}

} // namespace platform
