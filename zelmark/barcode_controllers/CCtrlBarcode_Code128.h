#pragma once
// The controller of Code 128 objects: defaults, and the symbol of the Code 128 encoder (the start
// character, the message in one of five code-set modes, the modulo-103 check character and the
// stop character) painted module by module.

#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/encoders/Code128Encoder.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_Code128 : public CCtrlBarcodeBase {
public:
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // The symbol of the Code 128 encoder painted module by module; the layout keeps the code sets,
    // the symbol character count and the width.
    void encode_and_draw(const CBarcode_Code128& object, CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;

private:
    // The storage of the symbols encoded, reused from one drawing to the next.
    encoders::code128::Symbol symbol_;
};

} // namespace zelmark
