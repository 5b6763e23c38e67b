#include "zelmark/barcode_controllers/CCtrlBarcode_Code39_allASCII.h"

#include "zelmark/barcode/encoders/Code39Encoder.h"

namespace zelmark {

int CCtrlBarcode_Code39_allASCII::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xC14, [&] {
        const auto& o = barcode_cast<CBarcode_Code39_allASCII>(object, 0xE40000F7u);
        *answer = o.start_char == '*' || o.stop_char == '*' ? 0 : 1;
    });
    return 0;
}

void CCtrlBarcode_Code39_allASCII::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CCtrlBarcode_Code39::init_new_barcode(object, dc, x, y, zoom);
    CGlobal::guard(0xC15, [&] {
        auto& o = barcode_cast<CBarcode_Code39_allASCII>(object, 0xE40000F4u);
        o.type_index = symbology::kCode39Ascii;
        o.encodable_text = o.data_text;
    });
}

void CCtrlBarcode_Code39_allASCII::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_Code39_allASCII>(dc, object, zoom, 0xE40000F4u, 0xC16, [&](CBarcode_Code39_allASCII& o) {
        paint_bars(o, zoom);
        expand_to_full_ascii(o);
    });
}

void CCtrlBarcode_Code39_allASCII::symbol_pattern(CBarcode_Code39& object, encoders::LinearPattern* out) {
    auto& o = static_cast<CBarcode_Code39_allASCII&>(object);
    const char check =
        encoders::code39::encode_full_ascii(o.encodable_text, o.start_char == encoders::code39::kStartStop,
                                            o.check_mode != 0, o.stop_char == encoders::code39::kStartStop, out);
    if (check) {
        if (o.readable_option1 != 1) o.encodable_text += check;
        o.symbol_width = units::trunc(o.symbol_width + (3 * o.wide_width + 7 * o.narrow_width));
    }
}

void CCtrlBarcode_Code39_allASCII::expand_to_full_ascii(CBarcode_Code39_allASCII& o) {
    if (o.code39_switching != 0) return;
    std::string expanded;
    for (char c : o.encodable_text) expanded += encoders::code39::full_ascii_form(static_cast<unsigned char>(c));
    o.encodable_text = expanded;
}

} // namespace zelmark
