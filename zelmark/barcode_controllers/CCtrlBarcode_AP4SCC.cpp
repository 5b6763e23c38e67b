#include "zelmark/barcode_controllers/CCtrlBarcode_AP4SCC.h"

#include "zelmark/barcode/encoders/PostalEncoder.h"

namespace zelmark {

encoders::LinearPattern CCtrlBarcode_AP4SCC::symbol_pattern(CBarcode_AP4SCC& o) {
    namespace auspost = encoders::auspost;
    auspost::Symbol s = auspost::encode(o.format, o.encodable_text);
    // An unknown format has no layout: no bars and no readable text.
    if (s.pattern.size() == 0) return {};
    o.encodable_text = std::string(auspost::format_code(o.format)) + s.text;
    if (o.readable_option1 != 1)
        for (int i = 3; i >= 0; --i) o.encodable_text += "  " + std::to_string(s.parity[static_cast<std::size_t>(i)]);
    return std::move(s.pattern);
}

void CCtrlBarcode_AP4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCBC, [&] {
        auto& o = barcode_cast<CBarcode_AP4SCC>(object, 0xE40000E9u);
        init_four_state(o, dc, x, y, zoom);
        o.type_index = symbology::kAP4SCC;
    });
}

void CCtrlBarcode_AP4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_AP4SCC>(dc, object, zoom, 0xE40000E9u, 0xCBD,
                                 [&](CBarcode_AP4SCC& o) { encode_and_draw(o, zoom); });
}

void CCtrlBarcode_AP4SCC::encode_and_draw(CBarcode_AP4SCC& o, double) { draw_patterns(symbol_pattern(o), o); }

} // namespace zelmark
