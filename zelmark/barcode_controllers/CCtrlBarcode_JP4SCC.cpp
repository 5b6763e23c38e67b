#include "zelmark/barcode_controllers/CCtrlBarcode_JP4SCC.h"

#include "zelmark/barcode/encoders/PostalEncoder.h"

namespace zelmark {

encoders::LinearPattern CCtrlBarcode_JP4SCC::symbol_pattern(CBarcode_JP4SCC& o) {
    encoders::japanpost::Symbol s = encoders::japanpost::encode(o.encodable_text);
    if (o.readable_option1 != 1) {
        const std::size_t pad = o.encodable_text.find(' ');
        if (pad != std::string::npos) o.encodable_text.resize(pad);
        o.encodable_text += s.check;
    }
    return std::move(s.pattern);
}

void CCtrlBarcode_JP4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCBA, [&] {
        auto& o = barcode_cast<CBarcode_JP4SCC>(object, 0xE400011Du);
        init_four_state(o, dc, x, y, zoom);
        o.type_index = symbology::kJP4SCC;
    });
}

void CCtrlBarcode_JP4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_JP4SCC>(dc, object, zoom, 0xE400011Du, 0xCBB,
                                 [&](CBarcode_JP4SCC& o) { encode_and_draw(o, zoom); });
}

void CCtrlBarcode_JP4SCC::encode_and_draw(CBarcode_JP4SCC& o, double) { draw_patterns(symbol_pattern(o), o); }

} // namespace zelmark
