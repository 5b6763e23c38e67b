#pragma once
// The controller of MaxiCode objects: the three default message fields of a new symbol, its
// encoding before every drawing, the dark hexagons and the bullseye turned by the rotation, and
// the invalid mark. A MaxiCode symbol has one size and is never resized.
#include <vector>

#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_Maxi : public CCtrlBarcodeBase {
public:
    // View units per encoder unit at zoom 1.
    static constexpr double kUnit = 0.88;
    // The encoder's points are turned about this point.
    static constexpr int kCentre = 145;

    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    int prepare_barcode(CDrawBase* object, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // The hexagons and the bullseye of the object's points; nothing without points.
    void draw_hexagons(CBarcode_MaxiCode* object, double zoom);
    static platform::CPoint scale_maxi_point(platform::CPoint point, double zoom);
    // One dark module at (x, y), its shape scaled by `zoom`.
    static void draw_hexagon(platform::CDC* dc, int x, int y, double zoom);
    // The three rings of the bullseye about its point (x, y), scaled by `zoom`.
    static void draw_bullseye(platform::CDC* dc, int x, int y, double zoom);
    // 4 for a corner under the point while the view is not in select mode, else -1.
    int hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;

private:
    // The hexagons and bullseye of `points` with the object placed at `origin`, and for data that
    // cannot be encoded the invalid mark.
    void draw_laid_out(const CBarcode_MaxiCode& object, const CBarcodeLayout& layout, double zoom);
    void draw_points(const CBarcode_MaxiCode& object, const CBarcodeLayout::Maxi& points, platform::CPoint origin,
                     double zoom);

    // The places of the dark modules of a drawing and the corners of their quadrilaterals, reused.
    std::vector<platform::CPoint> places_, quads_;
};

} // namespace zelmark
