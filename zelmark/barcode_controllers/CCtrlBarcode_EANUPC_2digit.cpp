/*
 * Resets, lays out and paints 2-digit add-ons, whether they are objects of their own or belong to
 * an EAN/UPC object. Both kinds share reset_addon for defaults and paint_addon for the bars. They
 * differ in where their data sources come from and in whether the start point is converted to
 * printer dots. The 5-digit controller reuses these routines and replaces the pattern through
 * addon_pattern.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_EANUPC_2digit.h"

#include "platform/errors/Allocate.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode/encoders/EanUpcEncoder.h"
#include "zelmark/model/CDataSource_ScreenData.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

// A null owner means a symbol of its own, which gets a fresh screen-data source. The device
// context is not used, so callers may pass null.
void CCtrlBarcode_EANUPC_2digit::reset_addon(CBarcode_EANUPC_2digit& t, const CBarcode_UPCA* owner, platform::CDC*,
                                             int x, int y, double zoom, int type, std::uint32_t alloc_code) {
    // Old sources are dropped first, so that resetting an add-on twice does not pile them up.
    t.data_sources.remove_all();
    if (owner) {
        t.data_sources.copy_from(owner->data_sources);
    } else {
        std::unique_ptr<CDataSource_ScreenData> source = platform::allocate<CDataSource_ScreenData>(alloc_code);
        source->set_value("12345678");
        t.data_sources.sources.append(std::move(source));
    }
    t.layout.data_text = "12345698";
    // The origin stored below is in units of this zoom. Later drawing multiplies it by zoom /
    // reference_scale, so the scale and origin have to be set together.
    t.set_reference_scale(zoom);
    t.type_index = type;
    t.layout.origin.x = x;
    t.layout.origin.y = y;
    t.deleted = 0;
    t.rotation_degrees = 0;
    t.selected = 0;
    t.controller_hidden = 0;
    t.kind = CDrawBase::kBarcode;
    t.rotation_center_mode = 1;
    t.narrow_width_mm = 2 * t.dot_size_mm;
    t.bar_height_mm = 4.0;
    // The bar height in tenths of a millimetre at this zoom, rounded by adding a half before
    // truncation: zoom 1 gives 40, zoom 1.26 gives 50.9 and so 50.
    t.layout.measures.bar_height = units::trunc(zoom * 10 * 4.0 + 0.5);
    t.readable_h_offset_mm = t.readable_v_offset_mm = 0.0;
    t.layout.measures.readable_h_offset = t.layout.measures.readable_v_offset = 0;
    t.readable_hidden = 0;
    t.readable_position = CBarcodeBase::kBelow;
    t.readable_align = CBarcodeBase::kAlignLeft;
    t.readable_template = "??????000111222333";
    t.template_on = 0;
    CFontInfo& f = t.readable_font;
    f.face_name = CBarcodeBase::kDefaultFace;
    f.size = 8;
    f.bold = f.italic = f.underline = f.strike_out = f.white_on_black = f.readable_paint = 0;
    f.fore_color = 0;
    f.back_color = 0xFFFFFF;
    clear_mark_offsets(&t);
}

void CCtrlBarcode_EANUPC_2digit::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD51, [&] {
        const auto* b = dynamic_cast<const CBarcodeBase*>(object);
        // The type index must already be kAddon2 for the object to be taken as an add-on itself.
        // Anything else, including an object that is no barcode, goes to the cast to CBarcode_UPCA
        // below.
        if (b && b->type_index == symbology::kAddon2) {
            auto& t = barcode_cast<CBarcode_EANUPC_2digit>(object, 0xE4000115u);
            reset_addon(t, nullptr, dc, x, y, zoom, symbology::kAddon2, 0xE8000297u);
            return;
        }
        auto& owner = barcode_cast<CBarcode_UPCA>(object, 0xE4000116u);
        // An owner without a 2-digit add-on is left as it is; none is created here.
        if (owner.addon2) reset_addon(*owner.addon2, &owner, dc, x, y, zoom, symbology::kAddon2, 0xE8000297u);
    });
}

void CCtrlBarcode_EANUPC_2digit::reset_member(CBarcode_EANUPC_2digit& member, const CBarcode_UPCA& owner, int x, int y,
                                              double zoom) {
    reset_addon(member, &owner, nullptr, x, y, zoom, symbology::kAddon2, 0xE8000297u);
}

void CCtrlBarcode_EANUPC_2digit::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_addon_symbol<CBarcode_EANUPC_2digit>(dc, object, zoom, 0xE4000117u, 0xD52);
}

void CCtrlBarcode_EANUPC_2digit::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                                  platform::CPoint origin, double zoom) {
    lay_out_addon_and_draw<CBarcode_EANUPC_2digit>(barcode, layout, origin, zoom, 0xE4000117u, 0xD52);
}

int CCtrlBarcode_EANUPC_2digit::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_EANUPC_2digit>(object, id, dx, dy, zoom, 0xE4000118u);
}

void CCtrlBarcode_EANUPC_2digit::layout_readable_text(CBarcodeBase* object, double zoom) {
    draw_readable_text(object, zoom);
}

void CCtrlBarcode_EANUPC_2digit::draw_pattern(std::string_view pattern, CBarcodeBase& o, int) {
    paint_modules(o, pattern, in_device_units(o.layout.measures.narrow_width),
                  in_device_units(o.layout.measures.bar_height));
}

encoders::LinearPattern CCtrlBarcode_EANUPC_2digit::addon_pattern(const std::string& digits) const {
    return encoders::eanupc::addon2(digits);
}

// The measures are a separate argument so that a layout other than the object's own can be
// painted. The pattern comes from the virtual addon_pattern, which is how the 5-digit controller
// gets its own bars.
void CCtrlBarcode_EANUPC_2digit::paint_addon(const CBarcodeBase& o, const std::string& digits,
                                             const CBarcodeMeasures& m) {
    const encoders::LinearPattern p = addon_pattern(digits);
    const double module = in_device_units(m.narrow_width), height = in_device_units(m.bar_height);
    for (std::size_t i = 0; i < p.size(); ++i) paint_modules(o, p.part(i), module, height);
}

void CCtrlBarcode_EANUPC_2digit::encode_and_draw(CBarcode_EANUPC_2digit& o, double zoom) {
    paint_at_start(o, zoom, o.is_stand_alone(), [&] { paint_addon(o, o.layout.encodable_text, o.layout.measures); });
}

// Scales the origin from the reference scale to the zoom, then takes off the mark offsets
// unscaled: x 100 at scale 1 with zoom 2 and a left offset of 3 gives 197. It also sets the
// controller's zoom as a side effect.
platform::CPoint CCtrlBarcode_EANUPC_2digit::start_point(const CBarcode_EANUPC_2digit& o, platform::CPoint origin,
                                                         double zoom) {
    const double t = zoom / o.reference_scale;
    platform::CPoint p(units::trunc(origin.x * t) - o.mark_offsets.left,
                       units::trunc(origin.y * t) - o.mark_offsets.top);
    if (in_dots() && o.is_stand_alone()) view_to_dots(&p, zoom, dots_dpi());
    set_zoom(zoom);
    return p;
}

// Each step feeds the next: composed data, filtered text, metrics, then pen, bars and readable
// digits. The layout may be the object's own, as in draw_addon_symbol; the origin is taken by
// value, so writing the layout cannot change it midway.
void CCtrlBarcode_EANUPC_2digit::lay_out_addon(const CBarcode_EANUPC_2digit& o, CBarcodeLayout& l,
                                               platform::CPoint origin, double zoom) {
    l.origin = origin;
    l.data_text = o.compose_data_text(drawn_label());
    l.encodable_text = o.filtered_text(l.data_text);
    o.lay_out_metrics(zoom, &l);
    set_pen(start_point(o, origin, zoom));
    paint_addon(o, l.encodable_text, l.measures);
    draw_readable_text(o, l, zoom);
}

} // namespace zelmark
