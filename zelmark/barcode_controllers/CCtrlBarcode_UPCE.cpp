/*
 * Adapts the shared UPC-A drawing and placing code to UPC-E. Drawing and layout go through the
 * family templates with the UPC-E class and its codes, and those work through the virtual steps
 * overridden here. The value from check_digit is what encode takes as `check`, and both leave the
 * symbology's arithmetic to the encoder functions.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCE.h"

#include "zelmark/barcode/encoders/EanUpcEncoder.h"

namespace zelmark {

void CCtrlBarcode_UPCE::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD48, [&] {
        auto& o = barcode_cast<CBarcode_UPCA>(object, 0xE400013Au);
        init_family(o, dc, x, y, zoom);
        // Must follow init_family, whose defaults carry the UPC-A type index.
        o.type_index = symbology::kUPCE;
        if (auto* e = dynamic_cast<CBarcode_UPCE*>(&o)) e->number_system = 0;
    });
}

void CCtrlBarcode_UPCE::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_UPCE>(dc, object, zoom, 0xE4000142u, 0xD49);
}

void CCtrlBarcode_UPCE::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                         double zoom) {
    lay_out_family_and_draw<CBarcode_UPCE>(barcode, layout, origin, zoom, 0xE4000142u, 0xD49);
}

int CCtrlBarcode_UPCE::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_UPCE>(object, id, dx, dy, zoom, 0xE4000143u);
}

int CCtrlBarcode_UPCE::check_digit(const CBarcode_UPCA& o, const std::string& text) const {
    // The static_cast below is valid only for a real UPC-E object, so another kind leaves with -1
    // first.
    if (!o.IsKindOf(RUNTIME_CLASS(CBarcode_UPCE))) return -1;
    const auto& e = static_cast<const CBarcode_UPCE&>(o);
    return encoders::eanupc::upce_check(text, e.number_system, addon_digits(o), e.long_data_form == 1);
}

void CCtrlBarcode_UPCE::encode(const CBarcode_UPCA&, const std::string& text, int check,
                               encoders::LinearPattern* out) const {
    encoders::eanupc::upce(text, check, out);
}

} // namespace zelmark
