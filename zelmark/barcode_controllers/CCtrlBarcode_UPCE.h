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

    // The check digit by the add-on kind and the data form; -1 when there is nothing to check.
    int calc_upce_check_digit(CBarcode_UPCE& object) { return check_digit(object, object.layout.encodable_text); }

protected:
    int check_digit(const CBarcode_UPCA& object, const std::string& text) const override;
    // Quiet zone, start guard, the six characters, end guard, quiet zone.
    void encode(const CBarcode_UPCA& object, const std::string& text, int check,
                encoders::LinearPattern* out) const override;
    int check_index() const override { return 7; }
    std::pair<std::uint32_t, std::uint32_t> addon_codes() const override { return {0xE80002B4u, 0xE80002B5u}; }
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
