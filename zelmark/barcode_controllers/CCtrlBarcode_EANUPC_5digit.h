#pragma once
// The controller of 5-digit add-on objects, on their own or owned by an EAN/UPC object.
#include <string>

#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EANUPC_2digit.h"

namespace zelmark {

class CCtrlBarcode_EANUPC_5digit : public CCtrlBarcode_EANUPC_2digit {
public:
    // The defaults of CCtrlBarcode_EANUPC_2digit for a 5-digit add-on object or the 5-digit
    // add-on of the EAN/UPC object given.
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;
    void layout_readable_text(CBarcodeBase* object, double zoom) override;
    void reset_member(CBarcode_EANUPC_2digit& member, const CBarcode_UPCA& owner, int x, int y, double zoom) override;

protected:
    // Start pattern, five characters with parities chosen by the checksum and separators between
    // them, quiet zone.
    encoders::LinearPattern addon_pattern(const std::string& digits) const override;
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
