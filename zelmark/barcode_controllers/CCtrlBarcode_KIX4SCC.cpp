/*
 * Adapts the shared 4-state controller to KIX symbols: defaults and layout come from the inherited
 * 4-state helpers, and this code supplies the object type, the symbology index and the encoder.
 * In-place drawing and drawing into a given layout meet in encode_and_draw, so both paint the same
 * bars.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_KIX4SCC.h"

#include "zelmark/barcode/encoders/PostalEncoder.h"

namespace zelmark {

void CCtrlBarcode_KIX4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCB8, [&] {
        auto& o = barcode_cast<CBarcode_KIX4SCC>(object, 0xE400011Eu);
        init_four_state(o, dc, x, y, zoom);
        // The object first gets the defaults common to the 4-state codes; only the index tells it
        // apart as KIX here.
        o.type_index = symbology::kKIX4SCC;
    });
}

void CCtrlBarcode_KIX4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_four_state<CBarcode_KIX4SCC>(dc, object, zoom, 0xE400011Eu, 0xCB9,
                                      [&](const CBarcode_KIX4SCC& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_KIX4SCC::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                            platform::CPoint origin, double zoom) {
    lay_out_four_state<CBarcode_KIX4SCC>(barcode, layout, origin, zoom, 0xE400011Eu, 0xCB9,
                                         [&](const CBarcode_KIX4SCC& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

// The encodable text is left as it is: KIX has no check character.
void CCtrlBarcode_KIX4SCC::encode_and_draw(const CBarcode_KIX4SCC& o, CBarcodeLayout& l) {
    draw_patterns(encoders::kix::encode(l.encodable_text), o, l);
}
} // namespace zelmark
