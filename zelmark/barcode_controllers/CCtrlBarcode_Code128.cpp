/*
 * Sets the defaults of Code 128 objects and paints their symbols from one run of modules. The two
 * drawing entry points pass encode_and_draw to the shared linear helpers, for the object's own
 * layout or for the caller's. The encoder's result lives in symbol_, which each drawing
 * overwrites, while the facts needed later are copied into the layout.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"

#include "zelmark/barcode/encoders/Code128Encoder.h"

namespace zelmark {

void CCtrlBarcode_Code128::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC30, [&] {
        auto& o = barcode_cast<CBarcode_Code128>(object, 0xE40000EEu);
        init_common(o, dc, x, y, zoom, "12345678", 0xE8000282u);
        o.layout.data_text = "12345";
        o.layout.encodable_text.clear();
        o.type_index = symbology::kCode128;
        o.narrow_width_mm = 2 * o.dot_size_mm;
        // encode_and_draw paints with the narrow width alone, so no wide element depends on this
        // ratio.
        o.ratio = 1.0;
        o.bar_height_mm = 4.0;
        o.code_set_mode = CBarcode_Code128::kAuto;
        o.readable_position = CBarcodeBase::kBelow;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "(?)??~~123";
        o.template_on = 0;
        o.readable_font.back_color = 0xFFFFFF;
    });
}

void CCtrlBarcode_Code128::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_Code128>(
        dc, object, zoom, 0xE40000EEu, 0xC31,
        [&](const CBarcode_Code128& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_Code128::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                            platform::CPoint origin, double zoom) {
    CGlobal::guard(0xC31, [&] {
        const auto& o = platform::kind_cast<CBarcode_Code128>(barcode, 0xE40000EEu);
        // A deleted object returns before the layout is touched.
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom,
                       [&](const CBarcode_Code128& b, CBarcodeLayout& l) { encode_and_draw(b, l); });
    });
}

int CCtrlBarcode_Code128::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Code128>(object, id, dx, dy, zoom, 0xE40000F3u);
}

void CCtrlBarcode_Code128::encode_and_draw(const CBarcode_Code128& o, CBarcodeLayout& l) {
    // The result is written into the member to reuse its storage; `e` below refers to it and holds
    // good only until the next encode.
    encoders::code128::encode(o.code_set_mode, CBarcodeBase::symbol_text(l.encodable_text), &symbol_);
    const encoders::code128::Symbol& e = symbol_;
    l.code128.code_sets = e.marked;
    // An empty symbol stops here: the code sets are already stored, but the character count and
    // the width stay as the layout had them, and nothing is painted.
    if (e.values.empty()) return;
    l.code128.symbol_chars = e.count;
    CBarcodeMeasures& m = l.measures;
    // Each counted character takes 11 modules; the 35 are 11 for the start, 11 for the check and
    // 13 for the stop. With a count of 4 and a narrow width of 2.5 the width is 79 * 2.5 = 197.5,
    // cut to 197.
    m.symbol_width = units::trunc((11 * e.count + 35) * m.narrow_width);
    const double module = in_device_units(m.narrow_width), height = in_device_units(m.bar_height);
    paint_modules(o, e.pattern, module, height);
}

} // namespace zelmark
