/*
 * Encodes the object's text with the Australia Post encoder and draws the bars through the
 * four-state helpers. draw_barcode and lay_out_and_draw differ in whose layout they fill, and both
 * end in encode_and_draw, where symbol_pattern turns the layout's encodable text from encoder
 * input into the readable line.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_AP4SCC.h"

#include "zelmark/barcode/encoders/PostalEncoder.h"

namespace zelmark {

// `encodable` is read as the data and then overwritten, so a second call needs the text laid out
// afresh; otherwise the format code and parity would be encoded as data.
encoders::LinearPattern CCtrlBarcode_AP4SCC::symbol_pattern(const CBarcode_AP4SCC& o, std::string* encodable) {
    namespace auspost = encoders::auspost;
    auspost::Symbol s = auspost::encode(o.format, *encodable);
    // An unknown format has no layout: no bars and no readable text.
    if (s.pattern.size() == 0) return {};
    *encodable = std::string(auspost::format_code(o.format)) + s.text;
    // The parity is appended from index 3 down to 0: values {5, 17, 40, 63} add "  63  40  17  5".
    if (o.readable_option1 != 1)
        for (int i = 3; i >= 0; --i) *encodable += "  " + std::to_string(s.parity[static_cast<std::size_t>(i)]);
    // The pattern is a member of a local, which a plain return would copy; the move avoids that.
    return std::move(s.pattern);
}

void CCtrlBarcode_AP4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCBC, [&] {
        auto& o = barcode_cast<CBarcode_AP4SCC>(object, 0xE40000E9u);
        init_four_state(o, dc, x, y, zoom);
        // Set after init_four_state, so this type is the one that remains.
        o.type_index = symbology::kAP4SCC;
    });
}

void CCtrlBarcode_AP4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_four_state<CBarcode_AP4SCC>(dc, object, zoom, 0xE40000E9u, 0xCBD,
                                     [&](const CBarcode_AP4SCC& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_AP4SCC::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                           double zoom) {
    lay_out_four_state<CBarcode_AP4SCC>(barcode, layout, origin, zoom, 0xE40000E9u, 0xCBD,
                                        [&](const CBarcode_AP4SCC& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_AP4SCC::encode_and_draw(const CBarcode_AP4SCC& o, CBarcodeLayout& l) {
    // The pattern is an argument, so it is complete, and the layout's text already rewritten,
    // before draw_patterns starts.
    draw_patterns(symbol_pattern(o, &l.encodable_text), o, l);
}
} // namespace zelmark
