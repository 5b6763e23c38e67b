/*
 * Gives new Code 93 objects their defaults and paints their symbols. Drawing in place and drawing
 * into a caller's layout take separate shared routines, but both end in encode_and_draw, so the
 * two pictures are built the same way.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_Code93.h"

#include "zelmark/barcode/encoders/Code93Encoder.h"

namespace zelmark {

// The fields below are set after init_common, so they stand whatever that call stored. The module
// width follows the object's dot size: at 0.125 mm a dot it becomes 0.25 mm.
void CCtrlBarcode_Code93::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC21, [&] {
        auto& o = barcode_cast<CBarcode_Code93>(object, 0xE40000C6u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE800024Bu);
        o.layout.data_text = "123456789";
        o.type_index = symbology::kCode93;
        o.narrow_width_mm = 2 * o.dot_size_mm;
        o.bar_height_mm = 4.0;
        o.readable_position = CBarcodeBase::kBelow;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "??????000111222333";
        o.template_on = 0;
        o.readable_font.back_color = 0xFFFFFF;
    });
}

void CCtrlBarcode_Code93::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_Code93>(
        dc, object, zoom, 0xE40000C6u, 0xC22,
        [&](const CBarcode_Code93& o, const CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_Code93::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                           double zoom) {
    CGlobal::guard(0xC22, [&] {
        const auto& o = platform::kind_cast<CBarcode_Code93>(barcode, 0xE40000C6u);
        // A deleted object leaves the caller's layout untouched and paints nothing.
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom,
                       [&](const CBarcode_Code93& b, const CBarcodeLayout& l) { encode_and_draw(b, l); });
    });
}

int CCtrlBarcode_Code93::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Code93>(object, id, dx, dy, zoom, 0xE40000C7u);
}

// Text and measures come from the layout argument, not from the object's own layout, which lets
// one routine serve both drawing paths. The object itself is only handed on to paint_modules.
void CCtrlBarcode_Code93::encode_and_draw(const CBarcode_Code93& o, const CBarcodeLayout& l) {
    const double module = in_device_units(l.measures.narrow_width), height = in_device_units(l.measures.bar_height);
    paint_modules(o, encoders::code93::encode(CBarcodeBase::symbol_text(l.data_text)).pattern, module, height);
}

} // namespace zelmark
