#pragma once
// The base of the two-dimensional symbols drawn in a box: QR Code, Micro QR Code, Data Matrix,
// PDF417 and MaxiCode. A symbology lays its layout out (the encoding, the box's extent in pixels
// and the box's corners placed for the rotation); the handles, the selection marks, the bounds and
// the rotation centre come from the box's corners (CSymbolBox).
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "platform/gdi/CSize.h"
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcodeBoxed : public CBarcodeBase {
public:
    // Lays out `layout` for a drawing at `zoom` with the data of `label` (null: as edited), the
    // object placed at `origin` (its units at its reference scale), worked out from the previous
    // layout it holds: the symbology's encoding, the box's extent in `measures` (symbol width, bar
    // height, extra) and the box's corners. A failed encoding leaves `valid` 0 with the error text
    // and the symbol of the previous layout (or the sample's); `drawn` is true for a drawing,
    // whose invalid mark needs a box. The object is untouched.
    virtual void lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& layout,
                         bool drawn) const = 0;
    // The box's width and height in pixels at `zoom` as `layout` has them.
    virtual platform::CSize box_extent(const CBarcodeLayout& layout, double zoom) const = 0;
    // The box's extent at `scale` for the symbol of the object's layout, stored in its measures.
    virtual platform::CSize measure_box(double scale) = 0;

    // Places the corners of the object's box at (x, y), view units at `zoom`.
    virtual void set_corners(int x, int y, double zoom);
    platform::CPoint (&corners())[4] { return layout.box_corners; }
    const platform::CPoint (&corners() const)[4] { return layout.box_corners; }

    int update_handles(double zoom, int scale_flag) override;
    void get_bounds(platform::CRect* out, double zoom, int scale_flag) override;
    void set_rotation_center(int choice, int x, int y) override;
    void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view) override;
};

} // namespace zelmark
