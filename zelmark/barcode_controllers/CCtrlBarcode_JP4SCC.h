#pragma once
// The controller of Japan Post 4-state customer code objects: three bars a character, capitals
// as a shift code and a digit, blanks as the pad character, a modulo-19 check character.
#include "zelmark/barcode/CBarcode_JP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"

namespace zelmark {

class CCtrlBarcode_JP4SCC : public CCtrlBarcode_RM4SCC {
public:
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;

    // The symbol of the Japan Post encoder: start bars, characters, check code, stop bars. Unless
    // it is hidden the check code takes the place of the first pad in the encodable text.
    static encoders::LinearPattern symbol_pattern(const CBarcode_JP4SCC& object, std::string* encodable);

    void encode_and_draw(const CBarcode_JP4SCC& object, CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
