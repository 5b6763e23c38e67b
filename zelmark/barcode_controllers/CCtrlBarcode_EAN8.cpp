#include "zelmark/barcode_controllers/CCtrlBarcode_EAN8.h"

#include "zelmark/barcode/encoders/EanUpcEncoder.h"

namespace zelmark {

void CCtrlBarcode_EAN8::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD46, [&] {
        auto& o = barcode_cast<CBarcode_UPCA>(object, 0xE400013Au);
        init_family(o, dc, x, y, zoom);
        o.type_index = symbology::kEAN8;
    });
}

void CCtrlBarcode_EAN8::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_EAN8>(dc, object, zoom, 0xE400010Du, 0xD47,
                               [&](CBarcode_EAN8& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_EAN8::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_EAN8>(object, id, dx, dy, zoom, 0xE400010Eu);
}

int CCtrlBarcode_EAN8::calc_ean8_check_digit(CBarcode_EAN8& o) {
    return encoders::eanupc::ean8_check(o.encodable_text, addon_digits(o));
}

void CCtrlBarcode_EAN8::encode_and_draw(CBarcode_EAN8& o, double zoom) {
    paint_positioned(o, zoom, [&] {
        const int check = calc_ean8_check_digit(o);
        encoders::eanupc::ean8(o.encodable_text, check, &pattern_);
        draw_symbol(pattern_, o);
        show_check_digit(o, 7, check);
        attach_addon(o, zoom, 0xE8000292u, 0xE8000293u);
    });
}

} // namespace zelmark
