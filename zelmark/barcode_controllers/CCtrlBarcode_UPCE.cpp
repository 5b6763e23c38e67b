#include "zelmark/barcode_controllers/CCtrlBarcode_UPCE.h"

#include "zelmark/barcode_controllers/EanUpcPatterns.h"

namespace zelmark {

std::string CCtrlBarcode_UPCE::get_parity_pattern(int number_system, int check) {
    return eanupc::upce_parity(number_system, check);
}
std::string CCtrlBarcode_UPCE::get_odd_pattern(int value) { return eanupc::set_a(value); }
std::string CCtrlBarcode_UPCE::get_even_pattern(int value) { return eanupc::set_b(value); }

void CCtrlBarcode_UPCE::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD48, [&] {
        auto& o = barcode_cast<CBarcode_UPCA>(object, 0xE400013Au);
        init_family(o, dc, x, y, zoom);
        o.type_index = 21;
        if (auto* e = dynamic_cast<CBarcode_UPCE*>(&o)) e->number_system = 0;
    });
}

void CCtrlBarcode_UPCE::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_UPCE>(dc, object, zoom, 0xE4000142u, 0xD49,
                               [&](CBarcode_UPCE& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_UPCE::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_UPCE>(object, step, id, dx, dy, zoom, 0xE4000143u);
}

std::string CCtrlBarcode_UPCE::expand_to_upca(const std::string& t, const CBarcode_UPCE& o) {
    std::string d;
    if (t.size() <= 6) d = t;
    else if (t.size() <= 8) d = t.substr(1, 6);
    else return {};
    if (d.size() < 6 || eanupc::digit_value(d[5]) < 0) return {};
    const std::string head(1, o.number_system != 0 ? '1' : '0');
    const std::string d1 = d.substr(0, 1), d2 = d.substr(1, 1), d3 = d.substr(2, 1), d4 = d.substr(3, 1),
                      d5 = d.substr(4, 1), d6 = d.substr(5, 1);
    switch (d[5]) {
    case '0':
    case '1':
    case '2': return head + d1 + d2 + d6 + "0000" + d3 + d4 + d5;
    case '3': return head + d1 + d2 + d3 + "00000" + d4 + d5;
    case '4': return head + d1 + d2 + d3 + d4 + "00000" + d5;
    default: return head + d1 + d2 + d3 + d4 + d5 + "0000" + d6;
    }
}

int CCtrlBarcode_UPCE::check_digit_11digit(const std::string& t, const CBarcode_UPCE& o) {
    if (t.substr(0, 10) == "0000000000") return weighted_check(t);
    return weighted_check(expand_to_upca(t.substr(0, 7), o));
}

int CCtrlBarcode_UPCE::check_digit_11digit_addon5(std::string t, const CBarcode_UPCE& o) {
    if (t.empty()) return -1;
    if (t.size() > 6 && t[6] == '0' && t[0] == '0') return weighted_check(expand_to_upca(t.substr(0, 7), o));
    if (t.size() > 5) t.erase(5, 1);
    return weighted_check(expand_to_upca(t.substr(0, 6), o));
}

int CCtrlBarcode_UPCE::calc_upce_check_digit(CBarcode_UPCE& o) {
    std::string t = o.encodable_text;
    const int k = o.addon_kind;
    if (o.long_data_form == 1) {
        // The check value as computed: it chooses the parity and is the digit shown.
        return k == CBarcode_UPCA::kAddon5 ? check_digit_11digit_addon5(t, o) : check_digit_11digit(t, o);
    }
    const std::size_t count = k == CBarcode_UPCA::kAddon2 ? 2 : k == CBarcode_UPCA::kAddon5 ? 5 : 0;
    if (count && t.size() > 7) t.erase(7, count);
    return weighted_check(expand_to_upca(t, o));
}

void CCtrlBarcode_UPCE::encode_and_draw(CBarcode_UPCE& o, double zoom) {
    const int check = calc_upce_check_digit(o);
    if (check < 0 || check > 9) {
        // No parity carries such a value: the symbol would not read.
        if (o.draw_dc) draw_invalid_mark(o.draw_dc, &o, zoom);
        return;
    }
    paint_positioned(o, zoom, [&] {
        const std::string t = o.encodable_text;
        const std::string parity = get_parity_pattern(t.empty() ? -1 : eanupc::digit_value(t[0]), check);
        draw_pattern(std::string(9, 's'), o, 0);
        draw_extended("bsb", o);
        for (std::size_t i = 1; i <= 6; ++i) {
            const int value = i < t.size() ? eanupc::digit_value(t[i]) : -1;
            const char letter = i - 1 < parity.size() ? parity[i - 1] : '\0';
            draw_pattern(letter == 'O' ? get_odd_pattern(value) : letter == 'E' ? get_even_pattern(value) : "", o, 0);
        }
        draw_extended("sbsbsb", o);
        draw_pattern(std::string(9, 's'), o, 0);
        show_check_digit(o, 7, check);
        attach_addon(o, zoom, 0xE80002B4u, 0xE80002B5u);
    });
}

} // namespace zelmark
