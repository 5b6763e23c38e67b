#pragma once
// The controller of EAN-13 objects: the first digit carried by the parities of the left half,
// no long digit bars, and the EAN-13 check digit.
#include <string>

#include "zelmark/barcode/CBarcode_EAN13.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCA.h"

namespace zelmark {

class CCtrlBarcode_EAN13 : public CCtrlBarcode_UPCA {
public:
    // The UPC-A defaults with type index 8.
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;

    // The check digit of the twelve data digits, weighted 1, 3, 1, ... from the left.
    int calc_ean13_check_digit(CBarcode_EAN13& object) { return check_digit(object, object.layout.encodable_text); }

protected:
    int check_digit(const CBarcode_UPCA& object, const std::string& text) const override;
    void encode(const CBarcode_UPCA& object, const std::string& text, int check,
                encoders::LinearPattern* out) const override;
    int check_index() const override { return 12; }
    std::pair<std::uint32_t, std::uint32_t> addon_codes() const override { return {0xE800028Du, 0xE800028Eu}; }
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
