#pragma once
// The controller of Telepen objects: defaults, and the symbol of the Telepen encoder (start, the
// data in ASCII or numeric mode, the modulo-127 check character, stop) painted module by module.
#include <string>

#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39.h"

namespace zelmark {

class CCtrlBarcode_Telepen : public CCtrlBarcode_Code39 {
public:
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // The numeric mode's characters of the object: its digits in pairs, a "0" put before an odd
    // count in the encodable text itself.
    static std::string to_numeric(CBarcode_Telepen& object);
    // The symbol: start, characters, check, stop; the check character enters the encodable text
    // unless it is hidden.
    static encoders::LinearPattern symbol_pattern(CBarcode_Telepen& object);

    void encode_and_draw(CBarcode_Telepen& object, double zoom);
};

} // namespace zelmark
