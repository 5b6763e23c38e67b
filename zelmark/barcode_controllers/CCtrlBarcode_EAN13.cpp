/*
 * Builds EAN-13 symbols on top of the shared EAN/UPC family routines, which take care of defaults,
 * layout and drawing, and adds the EAN-13 check digit and encoding.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN13.h"

#include "zelmark/barcode/encoders/EanUpcEncoder.h"

namespace zelmark {

void CCtrlBarcode_EAN13::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD44, [&] {
        auto& o = barcode_cast<CBarcode_UPCA>(object, 0xE400013Au);
        init_family(o, dc, x, y, zoom);
        // Stored after init_family, so the EAN-13 index stands whatever the family defaults put
        // there.
        o.type_index = symbology::kEAN13;
    });
}

void CCtrlBarcode_EAN13::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_EAN13>(dc, object, zoom, 0xE400010Au, 0xD45,
                                [&](CBarcode_EAN13& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_EAN13::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_EAN13>(object, id, dx, dy, zoom, 0xE400010Bu);
}

int CCtrlBarcode_EAN13::calc_ean13_check_digit(CBarcode_EAN13& o) {
    return encoders::eanupc::ean13_check(o.encodable_text, addon_digits(o));
}

void CCtrlBarcode_EAN13::encode_and_draw(CBarcode_EAN13& o, double zoom) {
    paint_positioned(o, zoom, [&] {
        // The check digit comes first because the encoder needs it as input. For 123456789012 the
        // weighted sum is 92, so the digit is 8; it is shown at index 12, right after the twelve
        // data digits.
        const int check = calc_ean13_check_digit(o);
        encoders::eanupc::ean13(o.encodable_text, check, &pattern_);
        draw_symbol(pattern_, o);
        show_check_digit(o, 12, check);
        attach_addon(o, zoom, 0xE800028Du, 0xE800028Eu);
    });
}

} // namespace zelmark
