#include "zelmark/export/BarcodeFieldFill.h"

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark::fieldfill {

Placement placement(const CBarcodeBase& main, int origin_x, int origin_y, int label_height, double zoom) {
    Placement p;
    p.zoom = zoom > 0 ? zoom : 1.0;
    p.k = main.reference_scale > 0 ? p.zoom / main.reference_scale : 1.0;
    p.origin_x = origin_x;
    p.origin_y = origin_y;
    p.label_height = label_height;
    return p;
}

void copy_attributes(const CBarcodeBase& s, const CBarcodeBase& main, double ratio, CBarcodeFieldFormatBase& f) {
    f.object_name = s.name;
    f.rotation = s.rotation_degrees;
    f.barcode_type = s.type_index;
    f.data_text = s.layout.data_text;
    f.narrow_bar_width = s.narrow_width_mm;
    f.wide_bar_width = s.narrow_width_mm * ratio;
    f.bar_height = s.bar_height_mm;
    f.readable_hidden = s.readable_hidden;
    f.readable_font_size = s.readable_font.size;
    f.readable_font_width = s.readable_font.char_width;
    f.readable_font_name = s.readable_font.face_name;
    f.readable_font_charset = s.readable_font.spare;
    f.readable_font_weight = s.readable_font.bold;
    f.dot_size = s.dot_size_mm;
    f.data_sources = &s.data_sources;
    f.readable_position = s.readable_position;
    f.readable_align = s.readable_align;
    f.readable_h_offset = s.readable_h_offset_mm;
    f.readable_v_offset = s.readable_v_offset_mm;
    if (main.template_on) f.readable_template = s.readable_template;
    f.is_underline = main.readable_font.underline;
    f.is_reverse = main.readable_font.white_on_black;
    f.is_strikeout = main.readable_font.strike_out;
    f.set_object_kind(CDrawBase::kBarcode);
}

int place_symbol(const CBarcodeBase& o, CBarcodeFieldFormatBase& f, const Placement& p, double h) {
    const int r = o.rotation_degrees;
    if (r != 0 && r != 90 && r != 180 && r != 270) return 0;
    const double x = o.layout.origin.x * p.k, y = o.layout.origin.y * p.k;
    if (y - p.origin_y < 0) return 1;
    const double c = p.mm(x - p.origin_x), d = p.mm(y - p.origin_y), hm = p.label_mm();
    switch (r) {
    case 0: f.column_mm = c, f.row_mm = hm - (d + h); break;
    case 90: f.column_mm = c + h, f.row_mm = hm - d; break;
    case 180: f.column_mm = c, f.row_mm = hm - d + h; break;
    default: f.column_mm = c - h, f.row_mm = hm - d; break;
    }
    return 0;
}

void place_readable(CCtrlBarcodeBase& controller, CBarcodeBase& o, CBarcodeFieldFormatBase& f, const Placement& p,
                    ReadableRow row_rule, ReadableCentre centre_rule) {
    platform::CPoint origin;
    controller.get_readable_text_origin(&o, &origin, p.zoom);
    const int dx = origin.x - p.origin_x, dy = origin.y - p.origin_y;
    const int t = o.layout.measures.text_height, w = o.layout.measures.text_width;
    const bool metrics = row_rule == ReadableRow::ascent_leading;
    const int a = metrics ? o.layout.measures.font_ascent : t,
              l = metrics ? o.layout.measures.font_internal_leading : 0;
    const double hm = p.label_mm();
    auto mm = [&](double v) { return p.mm(v); };
    switch (o.rotation_degrees) {
    case 0:
        f.readable_column_mm = mm(dx);
        f.readable_row_mm = hm - mm(dy + a);
        break;
    case 90:
        f.readable_column_mm = mm(dx + a - l);
        f.readable_row_mm = hm - mm(dy);
        break;
    case 180:
        f.readable_column_mm = mm(dx);
        f.readable_row_mm = hm - mm(dy - a + l);
        break;
    case 270:
        f.readable_column_mm = mm(dx - a + l);
        f.readable_row_mm = hm - mm(dy);
        break;
    default: break;
    }
    // The centre: with the text height, the height stands in for the ascent and there is no leading.
    const bool text_height = centre_rule == ReadableCentre::text_height;
    const int ca = text_height ? 0 : o.layout.measures.font_ascent,
              cl = text_height ? 0 : o.layout.measures.font_internal_leading;
    const int half_t = text_height ? 0 : t / 2;
    const int shift = text_height ? t / 2 : 0; // replaces "- t/2 + a"
    switch (o.rotation_degrees) {
    case 0:
        f.readable_center_column = units::trunc(mm(dx + w / 2));
        f.readable_center_row = units::trunc(hm - mm(text_height ? dy + shift : dy - half_t + ca));
        break;
    case 90:
        f.readable_center_column = units::trunc(mm(text_height ? dx + shift : dx - half_t + ca - cl));
        f.readable_center_row = units::trunc(hm - mm(dy - w / 2));
        break;
    case 180:
        f.readable_center_column = units::trunc(mm(dx - w / 2));
        f.readable_center_row = units::trunc(hm - mm(text_height ? dy - shift : dy + half_t - ca + cl));
        break;
    case 270:
        f.readable_center_column = units::trunc(mm(text_height ? dx - shift : dx + half_t - ca + cl));
        f.readable_center_row = units::trunc(hm - mm(dy + w / 2));
        break;
    default: break;
    }
}

void centre_from_symbol(const CBarcodeBase& o, CBarcodeFieldFormatBase& f, const Placement& p, double h) {
    const int r = o.rotation_degrees;
    if (r != 0 && r != 90 && r != 180 && r != 270) return;
    const double x = o.layout.origin.x * p.k, y = o.layout.origin.y * p.k;
    const double c = p.mm(x - p.origin_x), d = p.mm(y - p.origin_y), hm = p.label_mm();
    const int text_half_w = o.layout.measures.text_width / 2, text_half_h = o.layout.measures.text_height / 2;
    const double half_w = p.mm(text_half_w), half_t = p.mm(text_half_h);
    switch (r) {
    case 0:
        f.readable_center_column = units::trunc(c + half_w);
        f.readable_center_row = units::trunc(hm - (h + d - half_t));
        break;
    case 90:
        f.readable_center_column = units::trunc(c - half_t + h);
        f.readable_center_row = units::trunc(hm - (d - half_w));
        break;
    case 180:
        f.readable_center_column = units::trunc(c - half_w);
        f.readable_center_row = units::trunc(hm - (d + half_t) + h);
        break;
    default:
        f.readable_center_column = units::trunc(c + half_t - h);
        f.readable_center_row = units::trunc(hm - (d + half_w));
        break;
    }
}

void append_sources(const CBarcodeBase& o, CBarcodeFieldFormatBase& f) {
    for (const auto& s : o.data_sources.sources) {
        if (!s) continue;
        f.data_source_texts.push_back(s->get_settings_text());
        f.sequence_texts.push_back(s->get_base_settings_text());
    }
}

int finish_linear(CCtrlBarcodeBase& controller, CBarcodeBase& o, CBarcodeFieldFormatBase& f, const Placement& p,
                  ReadableRow row, ReadableCentre centre) {
    if (place_symbol(o, f, p, f.bar_height) != 0) {
        controller.above_label = 1;
        return 1;
    }
    if (!o.readable_hidden) place_readable(controller, o, f, p, row, centre);
    append_sources(o, f);
    return 0;
}

} // namespace zelmark::fieldfill
