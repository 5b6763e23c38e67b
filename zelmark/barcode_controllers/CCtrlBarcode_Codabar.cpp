/*
 * Sets the defaults of Codabar objects and paints their symbols. draw_barcode works on the
 * object's own layout and lay_out_and_draw on the caller's; the shared linear helpers take
 * encode_and_draw as the painting step. That step reads the measures and encodable text of the
 * layout, then cuts the text down for the readable line.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_Codabar.h"

#include "zelmark/barcode/encoders/CodabarEncoder.h"

namespace zelmark {

void CCtrlBarcode_Codabar::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC40, [&] {
        auto& o = barcode_cast<CBarcode_Codabar>(object, 0xE40000EDu);
        init_common(o, dc, x, y, zoom, "12345678", 0xE8000280u);
        o.layout.data_text = "12345678";
        o.layout.encodable_text.clear();
        o.type_index = symbology::kCodabar;
        // The narrow element is twice dot_size_mm: a dot of 0.125 mm gives 0.25 mm, and the ratio
        // of 2 below stands for wide elements of 0.5 mm.
        o.narrow_width_mm = 2 * o.dot_size_mm;
        o.ratio = 2.0;
        o.bar_height_mm = 4.0;
        o.codabar_start = o.codabar_stop = 'a';
        o.readable_position = CBarcodeBase::kBelow;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "??????000111222333";
        o.template_on = 0;
        o.readable_font.back_color = 0xFFFFFF;
    });
}

void CCtrlBarcode_Codabar::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_Codabar>(
        dc, object, zoom, 0xE40000ECu, 0xC41,
        [&](const CBarcode_Codabar& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_Codabar::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                            platform::CPoint origin, double zoom) {
    CGlobal::guard(0xC41, [&] {
        const auto& o = platform::kind_cast<CBarcode_Codabar>(barcode, 0xE40000ECu);
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom,
                       [&](const CBarcode_Codabar& b, CBarcodeLayout& l) { encode_and_draw(b, l); });
    });
}

int CCtrlBarcode_Codabar::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Codabar>(object, id, dx, dy, zoom, 0xE40000EDu);
}

// Needs a freshly laid out text on each call, because the start and stop characters may be gone
// from it afterwards.
void CCtrlBarcode_Codabar::encode_and_draw(const CBarcode_Codabar& o, CBarcodeLayout& l) {
    const CBarcodeMeasures& m = l.measures;
    const double narrow = in_device_units(m.narrow_width), wide = in_device_units(m.wide_width);
    const double height = in_device_units(m.bar_height);
    const encoders::LinearPattern p = encoders::codabar::encode(l.encodable_text);
    // The parts are painted in order, one call each, with the same two widths and height.
    for (std::size_t i = 0; i < p.size(); ++i) paint_elements_summed(o, p.part(i), narrow, wide, height);
    std::string& text = l.encodable_text;
    // Trimmed only after encoding, since the bars need the start and stop characters: "a12345678a"
    // leaves "12345678". The size test keeps substr(1) from throwing on an empty text and leaves a
    // single character as it is.
    if (o.readable_option1 == 0 && text.size() >= 2) text = text.substr(1, text.size() - 2);
}

} // namespace zelmark
