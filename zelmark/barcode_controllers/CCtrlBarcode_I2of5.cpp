/*
 * Sets up, lays out and paints Interleaved 2 of 5 objects together with their bearer. In-place
 * drawing and drawing into a given layout both hand paint_symbol to the shared linear layout code,
 * and paint_symbol passes on to encode_and_draw, which paints the bearer first and then the bars
 * from the same pen position. The layout carries the state between the steps: the measures are
 * read from it, the bearer's box is written to it, and its encodable text may lose the check digit
 * once the bars are painted.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_I2of5.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "zelmark/barcode/encoders/Interleaved2of5Encoder.h"

namespace zelmark {

int CCtrlBarcode_I2of5::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xC50, [&] {
        const auto& o = barcode_cast<CBarcode_I2of5>(object, 0xE40000CDu);
        *answer = o.bearer_style == 1 || o.bearer_style == 2 ? 0 : 1;
    });
    return 0;
}

void CCtrlBarcode_I2of5::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC52, [&] {
        auto& o = barcode_cast<CBarcode_I2of5>(object, 0xE40000C9u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE800024Cu);
        o.layout.data_text = o.layout.encodable_text = "12345678";
        o.type_index = symbology::kI2of5;
        o.ratio = 2.0;
        o.narrow_width_mm = 0.27;
        o.bar_height_mm = 6.2;
        // Ten drawing units make a millimetre at zoom 1, so 0.27 mm gives 2.7 and the wide element
        // 5.4. The widths keep their fraction, while the height is rounded to a whole unit: 6.2 mm
        // gives 62.
        o.layout.measures.narrow_width = zoom * 10 * 0.27;
        o.layout.measures.wide_width = 2.0 * o.layout.measures.narrow_width;
        o.layout.measures.bar_height = units::trunc(zoom * 10 * 6.2 + 0.5);
        o.start_char = o.stop_char = 0;
        o.readable_position = CBarcodeBase::kAbove;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "(?->?-]?-]?]-?000111222333";
        o.template_on = 0;
        o.readable_font.back_color = 0xFFFFFF;
    });
}

void CCtrlBarcode_I2of5::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    lay_out_linear_in_place<CBarcode_I2of5>(dc, object, zoom, 0xE40000C9u, 0xC53,
                                            [&](const CBarcode_I2of5& o, CBarcodeLayout& l) { paint_symbol(o, l); });
}

void CCtrlBarcode_I2of5::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                          double zoom) {
    CGlobal::guard(0xC53, [&] {
        const auto& o = platform::kind_cast<CBarcode_I2of5>(barcode, 0xE40000C9u);
        // A deleted object leaves the layout as it was.
        if (o.deleted) return;
        lay_out_linear(o, layout, origin, zoom,
                       [&](const CBarcode_I2of5& b, CBarcodeLayout& l) { paint_symbol(b, l); });
    });
}

void CCtrlBarcode_I2of5::paint_symbol(const CBarcode_I2of5& o, CBarcodeLayout& l) {
    // The bars need the check digit, so it may leave the text only after they are painted.
    encode_and_draw(o, l);
    if (o.readable_option1 == 1 && o.check_digit_on == 1 && !l.encodable_text.empty()) l.encodable_text.pop_back();
}

int CCtrlBarcode_I2of5::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_I2of5>(object, id, dx, dy, zoom, 0xE40000CCu);
}

void CCtrlBarcode_I2of5::encode_and_draw(const CBarcode_I2of5& o, CBarcodeLayout& l) {
    const CBarcodeMeasures& m = l.measures;
    const platform::CPoint start = pen_ref();
    // Any style but the bars takes the frame path, which stores its box even when the thickness is
    // zero and nothing is painted.
    if (o.bearer_style == CBarcode_I2of5::kBearerBars) draw_bearer_bars(o, l);
    else draw_bearer_frame(o, l);
    const double narrow = in_device_units(m.narrow_width), wide = in_device_units(m.wide_width);
    const double height = in_device_units(m.bar_height);
    paint_elements(o, encoders::i2of5::encode(l.encodable_text), narrow, wide, height);
    // The readable text is not fitted to the bars painted.
    pen_ref() = start;
    platform::CRect& frame = l.i2of5.bearer_frame;
    // In printer dots the bearer stored its box in dots. It is turned back into view units first,
    // so that the offset below is added in the same units either way.
    if (in_dots()) {
        double zoom = 0;
        get_zoom(&zoom);
        auto back = [&](int v) { return units::trunc(units::dots_to_view(v, dots_dpi(), zoom)); };
        frame = platform::CRect(back(frame.left), back(frame.top), back(frame.right), back(frame.bottom));
    }
    frame.OffsetRect(o.mark_offsets.left, o.mark_offsets.top);
}

// The symbol's box with the bearer's reach `gap` beyond both ends, in drawing units.
platform::CRect CCtrlBarcode_I2of5::bearer_rect(const CBarcode_I2of5& o, const CBarcodeMeasures& m, int gap) const {
    // The symbol reads right at 0 degrees, up at 90, left at 180 and down at 270, and the gap is
    // added along that direction only. With the pen at (100, 50), width 80, height 30 and gap 5
    // the box is (95, 50, 185, 80) at 0 degrees and (100, -35, 130, 55) at 90.
    const int x = pen().x, y = pen().y;
    const int w = units::trunc(in_device_units(m.symbol_width)), h = units::trunc(in_device_units(m.bar_height));
    switch (o.rotation_degrees) {
    case 90: return {x, y - w - gap, x + h, y + gap};
    case 180: return {x - w - gap, y - h, x + gap, y};
    case 270: return {x - h, y - gap, x, y + w + gap};
    default: return {x - gap, y, x + w + gap, y + h};
    }
}

void CCtrlBarcode_I2of5::draw_bearer_bars(const CBarcode_I2of5& o, CBarcodeLayout& l) {
    // Here bearer_width is the reach beyond the symbol's ends and bearer_margin the thickness of
    // the bars.
    const int gap = units::trunc(in_device_units(o.bearer_width));
    const int thickness = units::trunc(in_device_units(o.bearer_margin));
    platform::CRect r = bearer_rect(o, l.measures, gap);
    const bool across_x = o.rotation_degrees == 90 || o.rotation_degrees == 270;
    if (across_x) r.InflateRect(thickness, 0);
    else r.InflateRect(0, thickness);
    // Stored before the device is tested, so the layout gets its box even when nothing is painted.
    l.i2of5.bearer_frame = r;
    platform::CDC* dc = device();
    if (!dc || thickness <= 0) return;
    platform::CPen pen(platform::PS_SOLID, 1, 0x000000);
    platform::CPen* old = dc->SelectObject(&pen);
    // The right and bottom edges lie outside the box, hence the -1. With top 47, bottom 83 and
    // thickness 3 the rows are 47 to 49 and 80 to 82, leaving rows 50 to 79 to the symbol.
    for (int i = 0; i < thickness; ++i) {
        if (across_x) {
            dc->MoveTo(r.left + i, r.top), dc->LineTo(r.left + i, r.bottom);
            dc->MoveTo(r.right - 1 - i, r.top), dc->LineTo(r.right - 1 - i, r.bottom);
        } else {
            dc->MoveTo(r.left, r.top + i), dc->LineTo(r.right, r.top + i);
            dc->MoveTo(r.left, r.bottom - 1 - i), dc->LineTo(r.right, r.bottom - 1 - i);
        }
    }
    // The local pen must be out of the device before it is destroyed.
    dc->SelectObject(old);
}

void CCtrlBarcode_I2of5::draw_bearer_frame(const CBarcode_I2of5& o, CBarcodeLayout& l) {
    const int gap = units::trunc(in_device_units(o.bearer_width));
    const int thickness = units::trunc(in_device_units(o.bearer_margin));
    platform::CRect r = bearer_rect(o, l.measures, gap);
    r.InflateRect(thickness, thickness);
    l.i2of5.bearer_frame = r;
    platform::CDC* dc = device();
    if (!dc || thickness <= 0) return;
    platform::CPen pen(platform::PS_SOLID, 1, 0x000000);
    platform::CPen* old_pen = dc->SelectObject(&pen);
    // Without the hollow brush each inner rectangle would fill the area where the symbol goes.
    platform::CGdiObject* old_brush = dc->SelectStockObject(platform::HOLLOW_BRUSH);
    for (int i = 0; i < thickness; ++i) dc->Rectangle(r.left + i, r.top + i, r.right - i, r.bottom - i);
    dc->SelectObject(old_pen);
    dc->SelectObject(old_brush);
}

} // namespace zelmark
