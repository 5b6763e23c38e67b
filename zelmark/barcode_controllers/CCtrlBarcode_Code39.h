#pragma once
// The controller of Code 39 objects: defaults, and the symbol of the Code 39 encoder (start
// character, one pattern of narrow and wide elements per character, the modulo-43 check character
// and the stop character) painted from the object's origin.

#include "zelmark/barcode/CBarcode_Code39.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_Code39 : public CCtrlBarcodeBase {
public:
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // The symbol of the layout's encodable text into `out` (its storage reused). The check
    // character, when there is one, enters the encodable text unless it is hidden.
    virtual void symbol_pattern(const CBarcode_Code39& object, CBarcodeLayout& layout, encoders::LinearPattern* out);
    // The same for the object's own texts and measures, which it changes.
    encoders::LinearPattern symbol_pattern(CBarcode_Code39& object);

    // Paints the symbol from the pen.
    void paint_bars(const CBarcode_Code39& object, CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;

private:
    // The storage of the symbols painted, reused from one drawing to the next.
    encoders::LinearPattern pattern_;
};

} // namespace zelmark
