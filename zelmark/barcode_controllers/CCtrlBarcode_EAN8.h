#pragma once
// The controller of EAN-8 objects: four and three data digits in the halves and the EAN-8 check
// digit.
#include "zelmark/barcode/CBarcode_EAN8.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN13.h"

namespace zelmark {

class CCtrlBarcode_EAN8 : public CCtrlBarcode_EAN13 {
public:
    // The EAN-13 defaults with type index 7.
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    void encode_and_draw(CBarcode_EAN8& object, double zoom);
    // The check digit of the seven data digits, weighted 3, 1, 3, ... from the left.
    int calc_ean8_check_digit(CBarcode_EAN8& object);
};

} // namespace zelmark
