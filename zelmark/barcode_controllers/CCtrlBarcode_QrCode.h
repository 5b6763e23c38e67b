#pragma once
// The controller of QR Code objects (and, through Micro QR Code's controller, of Micro QR Code
// objects): the defaults of a new symbol, the square module matrix turned by the rotation, and the
// resize by a corner in whole printer dots measured by the shorter side.
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBoxed.h"

namespace zelmark {

class CCtrlBarcode_QrCode : public CCtrlBarcodeBoxed {
public:
    CCtrlBarcode_QrCode();

    // 0: the export draws the symbol as a picture.
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;

protected:
    void paint_symbol(const CBarcodeBoxed& object, const CBarcodeLayout& layout, double zoom) override;
    // The shorter of the two distances from the fixed corner, the symbol upright or turned.
    CTwoDimensionalSupport::Anchor resize_anchor(int hit, const CMark& start, int x, int y, bool turned) const override;
    // 1 when the encoding failed: nothing of the matrix is then drawn.
    int prepared(const CBarcodeLayout& layout) const override { return layout.columns > 0 ? 0 : 1; }
};

} // namespace zelmark
