/*
 * Sets the defaults of Code 39 objects, encodes their text and paints the narrow and wide
 * elements. Both drawing entry points reach paint_bars, which calls the virtual symbol_pattern and
 * then paints pattern_ with the layout's measures. A derived controller can therefore change the
 * encoding and keep the painting. Encoding may also add the check character to the layout's text,
 * so each drawing has to start from a text laid out anew.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39.h"

#include "zelmark/barcode/encoders/Code39Encoder.h"

namespace zelmark {

int CCtrlBarcode_Code39::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xC10, [&] {
        // The answer is 1 only when neither character is '*'; a single '*' at either end is enough
        // for 0.
        const auto& o = barcode_cast<CBarcode_Code39>(object, 0xE40000C4u);
        *answer = o.start_char == '*' || o.stop_char == '*' ? 0 : 1;
    });
    return 0;
}

void CCtrlBarcode_Code39::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC12, [&] {
        auto& o = barcode_cast<CBarcode_Code39>(object, 0xE40000C0u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE8000249u);
        o.layout.data_text = o.layout.encodable_text = "12345678";
        o.type_index = symbology::kCode39;
        o.narrow_width_mm = 0.1;
        // The layout's measures are set along with the millimetre values, at 10 * zoom units per
        // mm. At zoom 2 the narrow width is 2, the wide width 4 and the bar height 80.
        o.layout.measures.narrow_width = 10 * zoom * 0.1;
        o.ratio = 2.0;
        o.layout.measures.wide_width = 2.0 * o.layout.measures.narrow_width;
        o.bar_height_mm = 4.0;
        // Adding 0.5 before the cut rounds to the nearest unit: at zoom 1.37 the height 54.8
        // becomes 55. The two widths are not rounded.
        o.layout.measures.bar_height = units::trunc(10 * zoom * 4.0 + 0.5);
        o.readable_position = CBarcodeBase::kAbove;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.start_char = o.stop_char = '*';
        o.readable_template = "(?->?-]?-]?]-?000111222333";
        o.template_on = 0;
    });
}

void CCtrlBarcode_Code39::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_Code39>(dc, object, zoom, 0xE40000C0u, 0xC13,
                                             [&](const CBarcode_Code39& o, CBarcodeLayout& l) { paint_bars(o, l); });
}

void CCtrlBarcode_Code39::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                           double zoom) {
    CGlobal::guard(0xC13, [&] {
        const auto& o = platform::kind_cast<CBarcode_Code39>(barcode, 0xE40000C0u);
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom, [&](const CBarcode_Code39& b, CBarcodeLayout& l) { paint_bars(b, l); });
    });
}

int CCtrlBarcode_Code39::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Code39>(object, id, dx, dy, zoom, 0xE40000C3u);
}

// The start and stop decisions look at the data text, while the bars come from the encodable text.
// The check character is appended after encoding, so it changes the readable line and not this
// symbol. "12345678" sums to 36, whose character is '-', giving "12345678-". A second call on the
// same layout would encode that '-' as data.
void CCtrlBarcode_Code39::symbol_pattern(const CBarcode_Code39& o, CBarcodeLayout& l, encoders::LinearPattern* out) {
    namespace code39 = encoders::code39;
    const std::string data = CBarcodeBase::symbol_text(l.data_text);
    const char check = code39::encode(l.encodable_text, code39::adds_start(o.start_char, data), o.check_mode != 0,
                                      code39::adds_stop(o.stop_char, data), out);
    if (check && o.readable_option1 != 1) l.encodable_text += check;
}

encoders::LinearPattern CCtrlBarcode_Code39::symbol_pattern(CBarcode_Code39& o) {
    encoders::LinearPattern p;
    // Goes through the virtual overload, so a derived controller's encoding applies here too.
    symbol_pattern(o, o.layout, &p);
    return p;
}

void CCtrlBarcode_Code39::paint_bars(const CBarcode_Code39& o, CBarcodeLayout& l) {
    // Must come before the painting: it fills pattern_, replacing the symbol of the previous
    // drawing.
    symbol_pattern(o, l, &pattern_);
    const CBarcodeMeasures& m = l.measures;
    paint_elements(o, pattern_, in_device_units(m.narrow_width), in_device_units(m.wide_width),
                   in_device_units(m.bar_height));
}

} // namespace zelmark
