#pragma once
// The controller of Codabar objects: every character of the encodable text (start, data, stop)
// painted as the Codabar encoder's narrow and wide elements with a narrow gap after it.

#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_Codabar : public CCtrlBarcodeBase {
public:
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // The symbol of the layout's encodable text painted element by element; the readable line
    // leaves out the start and stop characters unless they are shown.
    void encode_and_draw(const CBarcode_Codabar& object, CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
