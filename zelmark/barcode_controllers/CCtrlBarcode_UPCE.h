#pragma once
// The controller of UPC-E objects: six digit characters whose parities carry the number system
// and the check digit of the zero-suppressed UPC-A number.
#include <string>

#include "zelmark/barcode/CBarcode_UPCE.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCA.h"

namespace zelmark {

class CCtrlBarcode_UPCE : public CCtrlBarcode_UPCA {
public:
    // The UPC-A defaults with type index 21 and number system 0.
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // Quiet zone, start guard, the six characters, end guard, quiet zone and the add-on. A check
    // value without a parity entry draws the invalid-symbol mark in place of the symbol.
    void encode_and_draw(CBarcode_UPCE& object, double zoom);
    // The check digit by the add-on kind and the data form; -1 when there is nothing to check.
    int calc_upce_check_digit(CBarcode_UPCE& object);
};

} // namespace zelmark
