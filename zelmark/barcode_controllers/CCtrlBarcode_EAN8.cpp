#include "zelmark/barcode_controllers/CCtrlBarcode_EAN8.h"

#include "zelmark/barcode_controllers/EanUpcPatterns.h"

namespace zelmark {

void CCtrlBarcode_EAN8::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD46, [&] {
        auto& o = barcode_cast<CBarcode_UPCA>(object, 0xE400013Au);
        init_family(o, dc, x, y, zoom);
        o.type_index = 7;
    });
}

void CCtrlBarcode_EAN8::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_EAN8>(dc, object, zoom, 0xE400010Du, 0xD47,
                               [&](CBarcode_EAN8& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_EAN8::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_EAN8>(object, step, id, dx, dy, zoom, 0xE400010Eu);
}

int CCtrlBarcode_EAN8::calc_ean8_check_digit(CBarcode_EAN8& o) {
    std::string t = o.encodable_text;
    const std::size_t count = o.addon_kind == CBarcode_UPCA::kAddon2   ? 2
                              : o.addon_kind == CBarcode_UPCA::kAddon5 ? 5
                                                                       : 0;
    if (count && t.size() > 7) t.erase(7, count);
    return weighted_check(t);
}

void CCtrlBarcode_EAN8::encode_and_draw(CBarcode_EAN8& o, double zoom) {
    paint_positioned(o, zoom, [&] {
        const std::string t = o.encodable_text;
        auto value = [&](std::size_t i) { return i < t.size() ? eanupc::digit_value(t[i]) : -1; };
        draw_pattern(std::string(7, 's'), o, 0);
        draw_extended("bsb", o);
        for (std::size_t i = 0; i <= 3; ++i) draw_pattern(get_odd_pattern(value(i)), o, 0);
        draw_extended("sbsbs", o);
        for (std::size_t i = 4; i <= 6; ++i) draw_pattern(get_right_pattern(value(i)), o, 0);
        const int check = calc_ean8_check_digit(o);
        draw_pattern(get_right_pattern(check), o, 0);
        show_check_digit(o, 7, check);
        draw_extended("bsb", o);
        draw_pattern(std::string(7, 's'), o, 0);
        attach_addon(o, zoom, 0xE8000292u, 0xE8000293u);
    });
}

} // namespace zelmark
