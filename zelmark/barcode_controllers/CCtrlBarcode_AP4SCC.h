#pragma once
// The controller of Australia Post 4-state customer barcode objects: the Australia Post encoder's
// start bars, format control code, sorting code, customer information of the format in the N or C
// table, four Reed-Solomon parity symbols and stop bars.
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"

namespace zelmark {

class CCtrlBarcode_AP4SCC : public CCtrlBarcode_RM4SCC {
public:
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;

    // The symbol of the Australia Post encoder. The encodable text then begins with the format
    // control code and, unless the parity is hidden, the parity values follow it, each after two
    // blanks.
    static encoders::LinearPattern symbol_pattern(const CBarcode_AP4SCC& object, std::string* encodable);

    void encode_and_draw(const CBarcode_AP4SCC& object, CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
