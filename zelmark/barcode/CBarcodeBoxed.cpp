/*
 * Works out the handles, bounds, rotation centre and marks of a boxed symbol from its extent and
 * the four corners held in its layout. set_corners writes those corners; set_rotation_center and
 * draw_marks only read them, so they work with the corners last placed.
 */
#include "zelmark/barcode/CBarcodeBoxed.h"

#include "zelmark/barcode/CSymbolBox.h"

namespace zelmark {

void CBarcodeBoxed::set_corners(int x, int y, double zoom) {
    const platform::CSize e = box_extent(layout, zoom);
    CSymbolBox::place_corners(corners(), rotation_degrees, x, y, e.cx, e.cy);
}

int CBarcodeBoxed::update_handles(double zoom, int) {
    begin_layout(zoom);
    const platform::CPoint p = scaled(layout.origin, zoom);
    set_corners(p.x, p.y, zoom);
    CSymbolBox::lay_out_handles(*this, corners());
    return 0;
}

// Moves the stored corners to `zoom` as well, so a later draw_marks or set_rotation_center sees
// them at this zoom.
void CBarcodeBoxed::get_bounds(platform::CRect* out, double zoom, int) {
    const platform::CPoint p = scaled(layout.origin, zoom);
    // The corners alone: the bounds leave the measures as they are.
    CBarcodeBoxed::set_corners(p.x, p.y, zoom);
    const platform::CSize e = box_extent(layout, zoom);
    *out = CSymbolBox::bounds(rotation_degrees, p, e.cx, e.cy);
}

void CBarcodeBoxed::set_rotation_center(int choice, int x, int y) {
    CSymbolBox::set_rotation_center(*this, corners(), choice, x, y);
}

void CBarcodeBoxed::draw_marks(platform::CDC* dc, double, platform::CRect scroll, CViewServices& view) {
    CSymbolBox::draw_marks(*this, corners(), dc, scroll, view);
}

} // namespace zelmark
