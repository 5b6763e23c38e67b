#include "zelmark/barcode_controllers/CCtrlBarcode_EAN13.h"

#include "zelmark/barcode_controllers/EanUpcPatterns.h"

namespace zelmark {

std::string CCtrlBarcode_EAN13::get_odd_pattern(int value) { return eanupc::set_a(value); }
std::string CCtrlBarcode_EAN13::get_even_pattern(int value) { return eanupc::set_b(value); }
std::string CCtrlBarcode_EAN13::get_right_pattern(int value) { return eanupc::set_c(value); }
std::string CCtrlBarcode_EAN13::get_parity_pattern(int first) { return eanupc::ean13_parity(first); }

void CCtrlBarcode_EAN13::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD44, [&] {
        auto& o = barcode_cast<CBarcode_UPCA>(object, 0xE400013Au);
        init_family(o, dc, x, y, zoom);
        o.type_index = 8;
    });
}

void CCtrlBarcode_EAN13::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_EAN13>(dc, object, zoom, 0xE400010Au, 0xD45,
                                [&](CBarcode_EAN13& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_EAN13::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_EAN13>(object, step, id, dx, dy, zoom, 0xE400010Bu);
}

int CCtrlBarcode_EAN13::calc_ean13_check_digit(CBarcode_EAN13& o) {
    std::string t = o.encodable_text;
    const std::size_t count = o.addon_kind == CBarcode_UPCA::kAddon2   ? 2
                              : o.addon_kind == CBarcode_UPCA::kAddon5 ? 5
                                                                       : 0;
    if (count && t.size() > 12) t.erase(12, count);
    // Weighted from the left by position counted from 1: 3 at even positions.
    return weighted_check("0" + t);
}

void CCtrlBarcode_EAN13::encode_and_draw(CBarcode_EAN13& o, double zoom) {
    paint_positioned(o, zoom, [&] {
        const std::string t = o.encodable_text;
        auto value = [&](std::size_t i) { return i < t.size() ? eanupc::digit_value(t[i]) : -1; };
        const std::string parity = get_parity_pattern(value(0));
        draw_pattern(std::string(11, 's'), o, 0);
        draw_extended("bsb", o);
        draw_pattern(get_odd_pattern(value(1)), o, 0);
        for (std::size_t i = 2; i <= 6; ++i) {
            const char letter = i - 2 < parity.size() ? parity[i - 2] : '\0';
            draw_pattern(letter == 'O'   ? get_odd_pattern(value(i))
                         : letter == 'E' ? get_even_pattern(value(i))
                                         : "",
                         o, 0);
        }
        draw_extended("sbsbs", o);
        for (std::size_t i = 7; i <= 11; ++i) draw_pattern(get_right_pattern(value(i)), o, 0);
        const int check = calc_ean13_check_digit(o);
        draw_pattern(get_right_pattern(check), o, 0);
        show_check_digit(o, 12, check);
        draw_extended("bsb", o);
        draw_pattern(std::string(7, 's'), o, 0);
        attach_addon(o, zoom, 0xE800028Du, 0xE800028Eu);
    });
}

} // namespace zelmark
