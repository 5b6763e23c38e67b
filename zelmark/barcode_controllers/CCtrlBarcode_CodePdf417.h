#pragma once
// The controller of PDF417 objects: the defaults of a new symbol, the base preparation and the
// encoding before every drawing, the rows of modules as tall as the row height asks, turned by
// the rotation, the invalid mark, the corner handles and the resize by a corner.
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_CodePdf417 : public CCtrlBarcodeBase {
public:
    // The step of the module width in a drag of a symbol turned a quarter, in millimetres.
    static constexpr double kTurnedStepMm = 0.02;

    // 1 for a text in code page 936: the export may write it as a printer field, whose record
    // carries no ECI.
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    int prepare_barcode(CDrawBase* object, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    // A corner drag measured by the horizontal distance from the fixed corner, in whole printer
    // dots; turned a quarter, by the vertical distance in steps of kTurnedStepMm.
    void resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                          int preview, platform::CRect offsets) override;
    void resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y,
                                  double zoom, int preview, platform::CRect offsets) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    void draw_matrix(CBarcode_Pdf417* object, double zoom);
    int hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;

private:
    // The rows of the layout's matrix and, for data that cannot be encoded, the invalid mark.
    void draw_laid_out(const CBarcode_Pdf417& object, const CBarcodeLayout& layout, double zoom);
    void resize(int hit, CBarcode_Pdf417& object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                int preview, platform::CRect offsets, bool turned);
};

} // namespace zelmark
