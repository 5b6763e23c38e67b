#pragma once
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

namespace platform {

// A pen: cosmetic (width 0 or 1: one device pixel, solid or styled) or geometric (width in
// logical units, with end caps and joins from the style word).
class ZMPLATFORM_EXPORT CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    Kind kind() const override { return Kind::Pen; }

    bool CreatePen(int style, int width, COLORREF color);
    // The extended pen: style word with type, caps and joins; the brush gives the colour
    // (only solid brushes are kept); a user style takes the dash lengths.
    bool CreatePen(int style, int width, const LOGBRUSH* brush, int style_count = 0, const DWORD* styles = nullptr);
};

} // namespace platform
