#pragma once
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

namespace platform {

class CBitmap;

// A brush: solid, null, hatched (8 x 8 hatch in the colour; the gaps take the background colour
// in opaque mode) or a pattern from a bitmap (a monochrome pattern takes the text and background
// colours of the context).
class ZMPLATFORM_EXPORT CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    Kind kind() const override { return Kind::Brush; }

    bool CreateSolidBrush(COLORREF color);
    bool CreateHatchBrush(int hatch, COLORREF color);
    bool CreatePatternBrush(CBitmap* bitmap);
    bool CreateBrushIndirect(const LOGBRUSH* lb);
};

} // namespace platform
