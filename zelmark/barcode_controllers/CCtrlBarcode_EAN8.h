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

    // The check digit of the seven data digits, weighted 3, 1, 3, ... from the left.
    int calc_ean8_check_digit(CBarcode_EAN8& object) { return check_digit(object, object.layout.encodable_text); }

protected:
    int check_digit(const CBarcode_UPCA& object, const std::string& text) const override;
    void encode(const CBarcode_UPCA& object, const std::string& text, int check,
                encoders::LinearPattern* out) const override;
    int check_index() const override { return 7; }
    std::pair<std::uint32_t, std::uint32_t> addon_codes() const override { return {0xE8000292u, 0xE8000293u}; }
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
};

} // namespace zelmark
