#pragma once
// The controller of MaxiCode objects: the three default message fields of a new symbol, and the
// dark hexagons and the bullseye turned by the rotation. A MaxiCode symbol has one size and is
// never resized.
#include <vector>

#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBoxed.h"

namespace zelmark {

class CCtrlBarcode_Maxi : public CCtrlBarcodeBoxed {
public:
    CCtrlBarcode_Maxi();

    // View units per encoder unit at zoom 1.
    static constexpr double kUnit = 0.88;
    // The encoder's points are turned about this point.
    static constexpr int kCentre = 145;

    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;

    // The hexagons and the bullseye of the object's points; nothing without points.
    void draw_hexagons(CBarcode_MaxiCode* object, double zoom);
    static platform::CPoint scale_maxi_point(platform::CPoint point, double zoom);
    // One dark module at (x, y), its shape scaled by `zoom`.
    static void draw_hexagon(platform::CDC* dc, int x, int y, double zoom);
    // The three rings of the bullseye about its point (x, y), scaled by `zoom`.
    static void draw_bullseye(platform::CDC* dc, int x, int y, double zoom);

protected:
    void paint_symbol(const CBarcodeBoxed& object, const CBarcodeLayout& layout, double zoom) override;
    // A corner answers 4 while the view is not in select mode, and never resizes.
    bool resizable() const override { return false; }

private:
    // The hexagons and bullseye of `points` with the object placed at `origin`.
    void draw_points(const CBarcodeBase& object, const CBarcodeLayout::Maxi& points, platform::CPoint origin,
                     double zoom);

    // The places of the dark modules of a drawing and the corners of their quadrilaterals, reused.
    std::vector<platform::CPoint> places_, quads_;
};

} // namespace zelmark
