#pragma once
// The box of a two-dimensional symbol (PDF417, Data Matrix, QR Code, Micro QR Code, MaxiCode):
// its four corners placed for the rotation, the handles and selection marks laid out from them,
// the bounding rectangle, the rotation centre, and the box's extent in pixels for a module width.
//
// Corners: p0, p1, p2, p3 are the symbol's own top-left, top-right, bottom-right and bottom-left
// corners as they land on the view after the rotation.
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"

namespace platform {
class CDC;
}

namespace zelmark {

class CBarcodeBase;
class CViewServices;

class CSymbolBox {
public:
    // The largest box side (pixels) a record may hold; its middle is taken in 32 bits.
    static constexpr int kMaxExtent = 1 << 24;

    // The corners of a box of w x h pixels (unrotated) placed at (x, y): its top-left corner on
    // the view whatever the rotation. Another rotation leaves all four at (x, y).
    static void place_corners(platform::CPoint corners[4], int rotation, int x, int y, int w, int h);
    // The selection marks (box corners and edge middles in screen order; the centre mark is left
    // alone) and the nine handle points from the corners.
    static void lay_out_handles(CBarcodeBase& object, const platform::CPoint corners[4]);
    // The point of rotation-centre choice 1-9 (reading order of the unrotated symbol).
    static platform::CPoint choice_point(const platform::CPoint corners[4], int choice);
    // Stores the choice; 0 takes (x, y), 1-9 their corner or middle, another choice moves nothing.
    static void set_rotation_center(CBarcodeBase& object, const platform::CPoint corners[4], int choice, int x, int y);
    // The box at (x, y), w x h unrotated, grown by 6 on every side.
    static platform::CRect bounds(int rotation, platform::CPoint at, int w, int h);
    // The outline, the corner and edge handles and the rotation centre, all moved back by the
    // scroll's left and top, in `view`'s edit mode.
    static void draw_marks(CBarcodeBase& object, const platform::CPoint corners[4], platform::CDC* dc,
                           platform::CRect scroll, CViewServices& view);

    // The module size in pixels of a module width (mm) at a scale; between 1 and 1.5 it is 1.
    static double module_pixels(double module_mm, double scale);

    // Counts the distinct rounded positions trunc(i x m + 0.5) of count modules; the previous
    // position carries from one extent to the next, as the symbol's two extents are counted.
    class PositionCounter {
    public:
        int count(int modules, double m);

    private:
        long long previous_ = -1;
    };
};

} // namespace zelmark
