#pragma once
// The controller of Code 93 objects: defaults, and the symbol of the Code 93 encoder (start, one or
// two symbol characters per data character, the check characters C and K, and the stop character
// with its termination bar) painted from the object's origin.

#include "zelmark/barcode/CBarcode_Code93.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_Code93 : public CCtrlBarcodeBase {
public:
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    void encode_and_draw(const CBarcode_Code93& object, const CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
