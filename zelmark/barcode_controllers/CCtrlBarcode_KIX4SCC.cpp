#include "zelmark/barcode_controllers/CCtrlBarcode_KIX4SCC.h"

#include "zelmark/barcode/encoders/PostalEncoder.h"

namespace zelmark {

void CCtrlBarcode_KIX4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCB8, [&] {
        auto& o = barcode_cast<CBarcode_KIX4SCC>(object, 0xE400011Eu);
        init_four_state(o, dc, x, y, zoom);
        o.type_index = symbology::kKIX4SCC;
    });
}

void CCtrlBarcode_KIX4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_KIX4SCC>(dc, object, zoom, 0xE400011Eu, 0xCB9,
                                  [&](CBarcode_KIX4SCC& o) { encode_and_draw(o, zoom); });
}

// The encodable text is left as it is: KIX has no check character.
void CCtrlBarcode_KIX4SCC::encode_and_draw(CBarcode_KIX4SCC& o, double) {
    draw_patterns(encoders::kix::encode(o.encodable_text), o);
}

} // namespace zelmark
