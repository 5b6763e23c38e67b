#pragma once
// The controller of MSI Plessey objects: defaults, and the symbol of the MSI encoder (start,
// digits, one or two check digits by one of four methods, stop) painted module by module.

#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace zelmark {

class CCtrlBarcode_MSI : public CCtrlBarcodeBase {
public:
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // The symbol of the encodable text `*encodable` (start, data, checks, stop); the check digits
    // the readable line shows enter it.
    static encoders::LinearPattern symbol_pattern(const CBarcode_MSI& object, std::string* encodable);

    void encode_and_draw(const CBarcode_MSI& object, CBarcodeLayout& layout);

protected:
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
