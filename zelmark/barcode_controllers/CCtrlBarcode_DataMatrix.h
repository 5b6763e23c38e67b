#pragma once
// The controller of Data Matrix objects: the defaults of a new symbol, the module matrix turned by
// the rotation, and the resize by a corner in whole printer dots measured by the horizontal
// distance from the fixed corner (the vertical one when the symbol is turned a quarter).
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBoxed.h"

namespace zelmark {

class CCtrlBarcode_DataMatrix : public CCtrlBarcodeBoxed {
public:
    CCtrlBarcode_DataMatrix();

    // 1 for a square symbol of a text in code page 936: the export may write it as a printer field.
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;

protected:
    void paint_symbol(const CBarcodeBoxed& object, const CBarcodeLayout& layout, double zoom) override;
};

} // namespace zelmark
