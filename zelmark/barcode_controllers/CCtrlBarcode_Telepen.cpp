/*
 * Turns the text of a Telepen object into a bar pattern and paints it module by module.
 * symbol_pattern takes the characters as they stand or as digit pairs, encodes them and writes the
 * check character back into the same text. It therefore needs freshly composed text for each
 * drawing, since a second call on one text would encode the first check character as data.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_Telepen.h"

#include "zelmark/barcode/encoders/TelepenEncoder.h"

namespace zelmark {

std::string CCtrlBarcode_Telepen::to_numeric(std::string* encodable) {
    // The zero goes into the caller's text, so "123" becomes "0123" there and is read as the pairs
    // 01 and 23. An empty text has an even length and stays empty.
    if (encodable->size() % 2 == 1) encodable->insert(encodable->begin(), '0');
    return encoders::telepen::numeric_characters(*encodable);
}

encoders::LinearPattern CCtrlBarcode_Telepen::symbol_pattern(const CBarcode_Telepen& o, std::string* encodable) {
    const std::string s = o.numeric_mode == 0 ? CBarcodeBase::symbol_text(*encodable) : to_numeric(encodable);
    // The encoder receives two flags and not the characters themselves: each is true only while
    // the object holds the regular start or stop character.
    encoders::telepen::Symbol symbol =
        encoders::telepen::encode(s, o.start_char == CBarcode_Telepen::kStart, o.stop_char == CBarcode_Telepen::kStop);
    if (o.readable_option1 == 0) *encodable += static_cast<char>(symbol.check);
    return std::move(symbol.pattern);
}

// The answer is 1 only in the non-numeric mode with both regular frame characters, and 0
// otherwise. The return value is 0 in either case.
int CCtrlBarcode_Telepen::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xC70, [&] {
        const auto& o = barcode_cast<CBarcode_Telepen>(object, 0xE4000137u);
        *answer =
            o.numeric_mode == 0 && o.start_char == CBarcode_Telepen::kStart && o.stop_char == CBarcode_Telepen::kStop;
    });
    return 0;
}

void CCtrlBarcode_Telepen::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC71, [&] {
        auto& o = barcode_cast<CBarcode_Telepen>(object, 0xE4000137u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE80002ACu);
        o.layout.data_text = o.layout.encodable_text = "abcdefg";
        o.type_index = symbology::kTelepen;
        o.narrow_width_mm = 0.1;
        o.ratio = 3.0;
        o.bar_height_mm = 4.0;
        // These measures replace what init_common worked out, so they must follow it. At zoom 1
        // the narrow width is 1, the wide width 3 and the bar height 40.
        o.layout.measures.narrow_width = zoom * 10 * 0.1;
        o.layout.measures.wide_width = 3.0 * o.layout.measures.narrow_width;
        o.layout.measures.bar_height = units::trunc(zoom * 10 * 4.0 + 0.5);
        o.start_char = CBarcode_Telepen::kStart;
        o.stop_char = CBarcode_Telepen::kStop;
        o.readable_position = CBarcodeBase::kAbove;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "(?->?-]?-]?]-?000111222333";
        o.template_on = 0;
        o.readable_font.face_name = "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91";
    });
}

void CCtrlBarcode_Telepen::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_Telepen>(
        dc, object, zoom, 0xE4000137u, 0xC72,
        [&](const CBarcode_Telepen& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_Telepen::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                            platform::CPoint origin, double zoom) {
    CGlobal::guard(0xC72, [&] {
        const auto& o = platform::kind_cast<CBarcode_Telepen>(barcode, 0xE4000137u);
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom,
                       [&](const CBarcode_Telepen& b, CBarcodeLayout& l) { encode_and_draw(b, l); });
    });
}

int CCtrlBarcode_Telepen::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Telepen>(object, id, dx, dy, zoom, 0xE4000138u);
}

void CCtrlBarcode_Telepen::encode_and_draw(const CBarcode_Telepen& o, CBarcodeLayout& l) {
    const double module = in_device_units(l.measures.narrow_width), height = in_device_units(l.measures.bar_height);
    // Besides giving the pattern, this call completes the layout's encodable text with the padding
    // zero and the check character.
    paint_modules(o, symbol_pattern(o, &l.encodable_text), module, height);
}

} // namespace zelmark
