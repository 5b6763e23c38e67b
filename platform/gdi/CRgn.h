#pragma once
#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "platform/gdi/GdiDefs.h"
#include "zmplatform_export.h"

namespace platform {

// A region of device pixels: rectangles and polygons, combined with and, or, xor and
// difference. Right and bottom edges of rectangles lie outside; polygons cover the pixels
// a polygon fill covers.
class ZMPLATFORM_EXPORT CRgn : public CGdiObject {
public:
    Kind kind() const override { return Kind::Region; }

    bool CreateRectRgn(int l, int t, int r, int b);
    bool CreateRectRgnIndirect(const CRect* rect);
    bool CreateEllipticRgn(int l, int t, int r, int b);
    // Mode ALTERNATE or WINDING.
    bool CreatePolygonRgn(const CPoint* points, int count, int mode);
    void SetRectRgn(int l, int t, int r, int b);
    // This region becomes a combination of the two (the second is not used for RGN_COPY).
    // Returns NULLREGION, SIMPLEREGION, COMPLEXREGION or RGN_ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode);
    int CopyRgn(const CRgn* src);
    int OffsetRgn(int dx, int dy);
    bool PtInRegion(int x, int y) const;
    bool PtInRegion(CPoint p) const { return PtInRegion(p.x, p.y); }
    bool RectInRegion(const CRect* rect) const;
    bool EqualRgn(const CRgn* other) const;
    // The bounding box; returns the region's type as CombineRgn does.
    int GetRgnBox(CRect* rect) const;
    bool IsEmpty() const;
};

} // namespace platform
