#include "zelmark/barcode_controllers/CCtrlBarcode_KIX4SCC.h"

namespace zelmark {

std::string CCtrlBarcode_KIX4SCC::get_char_pattern(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return CCtrlBarcode_RM4SCC::get_char_pattern(c);
}

std::vector<std::string> CCtrlBarcode_KIX4SCC::symbol_patterns(const CBarcode_KIX4SCC& o) {
    std::vector<std::string> patterns;
    for (char c : o.encodable_text) patterns.push_back(get_char_pattern(c));
    return patterns;
}

void CCtrlBarcode_KIX4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCB8, [&] {
        auto& o = barcode_cast<CBarcode_KIX4SCC>(object, 0xE400011Eu);
        init_four_state(o, dc, x, y, zoom);
        o.type_index = 13;
    });
}

void CCtrlBarcode_KIX4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_KIX4SCC>(dc, object, zoom, 0xE400011Eu, 0xCB9,
                                  [&](CBarcode_KIX4SCC& o) { encode_and_draw(o, zoom); });
}

void CCtrlBarcode_KIX4SCC::encode_and_draw(CBarcode_KIX4SCC& o, double) { draw_patterns(symbol_patterns(o), o); }

} // namespace zelmark
