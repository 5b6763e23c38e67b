#include "zelmark/barcode_controllers/CCtrlBarcode_Codabar.h"

#include "zelmark/barcode/encoders/CodabarEncoder.h"

namespace zelmark {

void CCtrlBarcode_Codabar::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC40, [&] {
        auto& o = barcode_cast<CBarcode_Codabar>(object, 0xE40000EDu);
        init_common(o, dc, x, y, zoom, "12345678", 0xE8000280u);
        o.data_text = "12345678";
        o.encodable_text.clear();
        o.type_index = symbology::kCodabar;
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
    draw_linear<CBarcode_Codabar>(dc, object, zoom, 0xE40000ECu, 0xC41,
                                  [&](CBarcode_Codabar& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_Codabar::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Codabar>(object, id, dx, dy, zoom, 0xE40000EDu);
}

void CCtrlBarcode_Codabar::encode_and_draw(CBarcode_Codabar& o, double) {
    o.work_text() = o.encodable_text;
    const double narrow = in_device_units(o.narrow_width), wide = in_device_units(o.wide_width);
    const double height = in_device_units(o.bar_height);
    const encoders::LinearPattern p = encoders::codabar::encode(o.work_text());
    for (std::size_t i = 0; i < p.size(); ++i) paint_elements_summed(o, p.part(i), narrow, wide, height);
    if (o.readable_option1 == 0 && o.encodable_text.size() >= 2)
        o.encodable_text = o.encodable_text.substr(1, o.encodable_text.size() - 2);
}

} // namespace zelmark
