/*
 * Adapts the Code 39 controller to full ASCII text. Drawing goes through the inherited paint_bars,
 * which calls this class's symbol_pattern for the bars; expand_to_full_ascii then rewrites the
 * layout's text for the readable line. That order matters, because the encoder takes the
 * unexpanded text and does its own expansion.
 */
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
    // The base defaults come first because they store the plain Code 39 type, which is replaced
    // below.
    CCtrlBarcode_Code39::init_new_barcode(object, dc, x, y, zoom);
    CGlobal::guard(0xC15, [&] {
        auto& o = barcode_cast<CBarcode_Code39_allASCII>(object, 0xE40000F4u);
        o.type_index = symbology::kCode39Ascii;
        o.layout.encodable_text = o.layout.data_text;
    });
}

void CCtrlBarcode_Code39_allASCII::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_Code39_allASCII>(dc, object, zoom, 0xE40000F4u, 0xC16,
                                                      [&](const CBarcode_Code39_allASCII& o, CBarcodeLayout& l) {
                                                          paint_bars(o, l);
                                                          // Run after paint_bars, so a check character added
                                                          // there is expanded with the rest. Expanding earlier
                                                          // would make the encoder treat the characters of
                                                          // each pair as data of their own.
                                                          expand_to_full_ascii(o, &l.encodable_text);
                                                      });
}

void CCtrlBarcode_Code39_allASCII::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                                    platform::CPoint origin, double zoom) {
    CGlobal::guard(0xC16, [&] {
        const auto& o = platform::kind_cast<CBarcode_Code39_allASCII>(barcode, 0xE40000F4u);
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom, [&](const CBarcode_Code39_allASCII& b, CBarcodeLayout& l) {
            paint_bars(b, l);
            expand_to_full_ascii(b, &l.encodable_text);
        });
    });
}

// Unlike the base, this decides on the start and stop from the object's two characters alone,
// without looking at the data text.
void CCtrlBarcode_Code39_allASCII::symbol_pattern(const CBarcode_Code39& o, CBarcodeLayout& l,
                                                  encoders::LinearPattern* out) {
    const char check =
        encoders::code39::encode_full_ascii(l.encodable_text, o.start_char == encoders::code39::kStartStop,
                                            o.check_mode != 0, o.stop_char == encoders::code39::kStartStop, out);
    if (check) {
        if (o.readable_option1 != 1) l.encodable_text += check;
        CBarcodeMeasures& m = l.measures;
        // Makes room for the check character: 3 wide and 6 narrow elements plus the narrow gap.
        // With a narrow width of 2 and a wide width of 4 that adds 12 + 14 = 26 units. The width
        // grows even when the character is hidden from the text, since its bars are still painted.
        m.symbol_width = units::trunc(m.symbol_width + (3 * m.wide_width + 7 * m.narrow_width));
    }
}

// A nonzero code39_switching keeps the text as typed. Otherwise each character is replaced by its
// Code 39 form, so "a1" reads "+A1".
void CCtrlBarcode_Code39_allASCII::expand_to_full_ascii(const CBarcode_Code39_allASCII& o, std::string* encodable) {
    if (o.code39_switching != 0) return;
    std::string expanded;
    // The cast keeps bytes from 0x80 up in the range 128 to 255 where char is signed, instead of
    // passing a negative value.
    for (char c : *encodable) expanded += encoders::code39::full_ascii_form(static_cast<unsigned char>(c));
    *encodable = expanded;
}

} // namespace zelmark
