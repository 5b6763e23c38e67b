#include "zelmark/barcode_controllers/CCtrlBarcode_EANUPC_5digit.h"

#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode_controllers/EanUpcPatterns.h"

namespace zelmark {

std::string CCtrlBarcode_EANUPC_5digit::get_even_pattern(char digit) {
    return eanupc::set_b(eanupc::digit_value(digit));
}

void CCtrlBarcode_EANUPC_5digit::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD58, [&] {
        const auto* b = dynamic_cast<const CBarcodeBase*>(object);
        if (b && b->type_index == 10) {
            auto& t = barcode_cast<CBarcode_EANUPC_5digit>(object, 0xE4000119u);
            reset_addon(t, nullptr, dc, x, y, zoom, 10, 0xE8000299u);
            return;
        }
        auto& owner = barcode_cast<CBarcode_UPCA>(object, 0xE400011Au);
        if (owner.addon5) reset_addon(*owner.addon5, &owner, dc, x, y, zoom, 10, 0xE8000299u);
    });
}

void CCtrlBarcode_EANUPC_5digit::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_addon_symbol<CBarcode_EANUPC_5digit>(dc, object, zoom, 0xE400011Bu, 0xD59,
                                              [&](CBarcode_EANUPC_5digit& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_EANUPC_5digit::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy,
                                                    double zoom) {
    return place_pasted<CBarcode_EANUPC_5digit>(object, step, id, dx, dy, zoom, 0xE400011Cu);
}

void CCtrlBarcode_EANUPC_5digit::layout_readable_text(CBarcodeBase* object, double zoom) {
    draw_readable_text(object, zoom);
}

int CCtrlBarcode_EANUPC_5digit::checksum(const std::string& t) {
    int d[5] = {};
    for (std::size_t i = 0; i < 5 && i < t.size(); ++i) d[i] = eanupc::digit_value(t[i]);
    return ((3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10 + 10) % 10;
}

void CCtrlBarcode_EANUPC_5digit::encode_and_draw(CBarcode_EANUPC_5digit& o, double zoom) {
    paint_at_start(o, zoom, o.stand_alone5 == 1, [&] {
        const std::string t = o.encodable_text;
        const char* parity = eanupc::addon5_parity(checksum(t));
        draw_pattern("bsbb", o, 0);
        for (int i = 0; i < 5; ++i) {
            const char c = static_cast<std::size_t>(i) < t.size() ? t[static_cast<std::size_t>(i)] : '\0';
            if (i > 0) draw_pattern("sb", o, 0);
            draw_pattern(parity[i] == 'O' ? get_odd_pattern(c) : get_even_pattern(c), o, 0);
        }
        draw_pattern("sssss", o, 0);
    });
}

} // namespace zelmark
