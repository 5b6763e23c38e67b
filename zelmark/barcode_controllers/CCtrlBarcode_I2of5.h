#pragma once
// The controller of Interleaved 2 of 5 objects: bearer bars or frame, and the symbol of the
// Interleaved 2 of 5 encoder (start, interleaved digit pairs, stop).
#include <string>

#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_I2of5 : public CCtrlBarcodeBase {
public:
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    void encode_and_draw(CBarcode_I2of5& object, double zoom);
    // Bars above and below the symbol (style 1), or the frame around it (any other style); both
    // store the rectangle they drew in the object.
    void draw_bearer_bars(CBarcode_I2of5& object);
    void draw_bearer_frame(CBarcode_I2of5& object);

private:
    platform::CRect bearer_rect(const CBarcode_I2of5& object, int gap) const;
};

} // namespace zelmark
