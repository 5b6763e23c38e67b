#pragma once
// The controller of PDF417 objects: the defaults of a new symbol, the rows of modules as tall as
// the row height asks, turned by the rotation, and the resize by a corner measured by the
// horizontal distance from the fixed corner in whole printer dots; turned a quarter, by the
// vertical distance in steps of kTurnedStepMm.
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBoxed.h"

namespace zelmark {

class CCtrlBarcode_CodePdf417 : public CCtrlBarcodeBoxed {
public:
    // The step of the module width in a drag of a symbol turned a quarter, in millimetres.
    static constexpr double kTurnedStepMm = 0.02;

    CCtrlBarcode_CodePdf417();

    // 1 for a text in code page 936: the export may write it as a printer field, whose record
    // carries no ECI.
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;

protected:
    void paint_symbol(const CBarcodeBoxed& object, const CBarcodeLayout& layout, double zoom) override;
    CTwoDimensionalSupport::Anchor resize_anchor(int hit, const CMark& start, int x, int y, bool turned) const override;
    double resize_step(bool turned) const override;
};

} // namespace zelmark
