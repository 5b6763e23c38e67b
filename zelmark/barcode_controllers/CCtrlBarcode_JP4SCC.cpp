/*
 * Adapts the shared 4-state controller to Japan Post symbols. Both drawing paths end in
 * encode_and_draw, where symbol_pattern encodes the layout's text, may rewrite that text for the
 * readable line, and returns the bars to paint.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_JP4SCC.h"

#include "zelmark/barcode/encoders/PostalEncoder.h"

namespace zelmark {

encoders::LinearPattern CCtrlBarcode_JP4SCC::symbol_pattern(const CBarcode_JP4SCC& o, std::string* encodable) {
    // Encoded before the text is changed, so the check character does not enter its own
    // calculation.
    encoders::japanpost::Symbol s = encoders::japanpost::encode(*encodable);
    if (o.readable_option1 != 1) {
        // The text is cut at the first blank, dropping whatever follows it, and the check goes
        // there: "1540023" with two blanks after it becomes "1540023" plus the check. Without a
        // blank the check is simply appended.
        const std::size_t pad = encodable->find(' ');
        if (pad != std::string::npos) encodable->resize(pad);
        *encodable += s.check;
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
    draw_four_state<CBarcode_JP4SCC>(dc, object, zoom, 0xE400011Du, 0xCBB,
                                     [&](const CBarcode_JP4SCC& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_JP4SCC::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                           double zoom) {
    lay_out_four_state<CBarcode_JP4SCC>(barcode, layout, origin, zoom, 0xE400011Du, 0xCBB,
                                        [&](const CBarcode_JP4SCC& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_JP4SCC::encode_and_draw(const CBarcode_JP4SCC& o, CBarcodeLayout& l) {
    draw_patterns(symbol_pattern(o, &l.encodable_text), o, l);
}
} // namespace zelmark
