#pragma once
// The controller of KIX 4-state customer code objects: the Royal Mail bars without start bar,
// stop bar and check character, lower-case letters as their capitals.
#include <string>
#include <vector>

#include "zelmark/barcode/CBarcode_KIX4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"

namespace zelmark {

class CCtrlBarcode_KIX4SCC : public CCtrlBarcode_RM4SCC {
public:
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;

    void encode_and_draw(const CBarcode_KIX4SCC& object, CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
