#include "zelmark/barcode_controllers/CCtrlBarcode_UPCE.h"

#include "zelmark/barcode/encoders/EanUpcEncoder.h"

namespace zelmark {

void CCtrlBarcode_UPCE::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD48, [&] {
        auto& o = barcode_cast<CBarcode_UPCA>(object, 0xE400013Au);
        init_family(o, dc, x, y, zoom);
        o.type_index = symbology::kUPCE;
        if (auto* e = dynamic_cast<CBarcode_UPCE*>(&o)) e->number_system = 0;
    });
}

void CCtrlBarcode_UPCE::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_UPCE>(dc, object, zoom, 0xE4000142u, 0xD49,
                               [&](CBarcode_UPCE& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_UPCE::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_UPCE>(object, id, dx, dy, zoom, 0xE4000143u);
}

int CCtrlBarcode_UPCE::calc_upce_check_digit(CBarcode_UPCE& o) {
    return encoders::eanupc::upce_check(o.encodable_text, o.number_system, addon_digits(o), o.long_data_form == 1);
}

void CCtrlBarcode_UPCE::encode_and_draw(CBarcode_UPCE& o, double zoom) {
    const int check = calc_upce_check_digit(o);
    if (check < 0 || check > 9) {
        // No parity carries such a value: the symbol would not read.
        if (device()) draw_invalid_mark(device(), &o, zoom);
        return;
    }
    paint_positioned(o, zoom, [&] {
        encoders::eanupc::upce(o.encodable_text, check, &pattern_);
        draw_symbol(pattern_, o);
        show_check_digit(o, 7, check);
        attach_addon(o, zoom, 0xE80002B4u, 0xE80002B5u);
    });
}

} // namespace zelmark
