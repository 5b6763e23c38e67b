#pragma once
// The controller of Data Matrix objects: the defaults of a new symbol, its encoding before every
// drawing, the module matrix turned by the rotation, the invalid mark, the corner handles and the
// resize by a corner in whole printer dots.
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_DataMatrix : public CCtrlBarcodeBase {
public:
    // 1 for a square symbol of a text in code page 936: the export may write it as a printer field.
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    int prepare_barcode(CDrawBase* object, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    // A corner drag measured by the horizontal distance from the fixed corner (the vertical one
    // when the symbol is turned a quarter); `preview` 1 puts the object back after drawing it.
    void resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                          int preview, platform::CRect offsets) override;
    void resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y,
                                  double zoom, int preview, platform::CRect offsets) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    void draw_matrix(CDrawBase* object, double zoom);
    int hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;

private:
    // The matrix of the layout and, for data that cannot be encoded, the invalid mark.
    void draw_laid_out(const CBarcode_DataMatrix& object, const CBarcodeLayout& layout, double zoom);
    void resize(int hit, CBarcode_DataMatrix& object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                int preview, platform::CRect offsets, bool turned);
};

} // namespace zelmark
