#pragma once
// The controller of QR Code objects (and, through Micro QR Code's controller, of Micro QR Code
// objects): the defaults of a new symbol, its encoding before every drawing, the square module
// matrix turned by the rotation, the invalid mark, the corner handles and the resize by a corner
// in whole printer dots.
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_QrCode : public CCtrlBarcodeBase {
public:
    // 0: the export draws the symbol as a picture.
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    // Encodes the object at its level and lays it out for `zoom`: 0, or 1 when the encoding
    // failed (nothing of the matrix is then drawn and the layout stays as it was).
    int prepare_barcode(CDrawBase* object, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    // A corner drag: the module width in whole printer dots, measured by the shorter of the two
    // distances from the fixed corner; `preview` 1 puts the object back after drawing it.
    void resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                          int preview, platform::CRect offsets) override;
    void resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y,
                                  double zoom, int preview, platform::CRect offsets) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    void draw_matrix(CBarcode_QrCode* object, double zoom);
    int hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;

private:
    // The matrix of the layout and, for data that cannot be encoded, the invalid mark.
    void draw_laid_out(const CBarcode_QrCode& object, const CBarcodeLayout& layout, double zoom);
};

} // namespace zelmark
