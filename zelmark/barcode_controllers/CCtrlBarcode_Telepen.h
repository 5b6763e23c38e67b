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

    // The numeric mode's characters of the encodable text `*encodable`: its digits in pairs, a
    // "0" put before an odd count in the text itself.
    static std::string to_numeric(std::string* encodable);
    // The symbol of the object with the encodable text `*encodable`: start, characters, check,
    // stop; the check character enters the text unless it is hidden.
    static encoders::LinearPattern symbol_pattern(const CBarcode_Telepen& object, std::string* encodable);

    void encode_and_draw(const CBarcode_Telepen& object, CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
