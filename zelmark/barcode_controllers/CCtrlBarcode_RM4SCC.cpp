/*
 * Sets the defaults of 4-state symbols, encodes their text with a check character and paints bars
 * of four kinds, told apart by where they begin and end across the reading direction. Drawing in
 * place and drawing from a layout value both pass through encode_and_draw, which refills the
 * shared pattern_ before draw_patterns hands it to the base class's sweep, whole or part by part.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"

#include <cmath>

#include "zelmark/barcode/encoders/PostalEncoder.h"

namespace zelmark {

namespace {

// heights: full bar, ascender, tracker, tracker offset.
bool four_state_extent(char element, const double* heights, double* from, double* to) {
    // With the default 5.1 mm bar, 'a' runs from 0 to 3.1977 mm, 'd' from 1.9023 to 5.1 and 't'
    // from 1.9023 to 3.2028. So 'd' ends level with the full bar 'c' because the tracker start and
    // the ascender share, 0.373 and 0.627, add up to 1.
    const double h = heights[0], a = heights[1], t = heights[2], t0 = heights[3];
    switch (element) {
    case 'c': *from = 0, *to = h; return true;
    case 'a': *from = 0, *to = a; return true;
    case 'd': *from = t0, *to = t0 + a; return true;
    case 't': *from = t0, *to = t0 + t; return true;
    default: return false;
    }
}

} // namespace

encoders::LinearPattern CCtrlBarcode_RM4SCC::symbol_pattern(const CBarcode_RM4SCC& o, std::string* encodable) {
    encoders::royalmail::Symbol s = encoders::royalmail::encode(*encodable);
    if (o.readable_option1 != 1) *encodable += s.check;
    return std::move(s.pattern);
}

void CCtrlBarcode_RM4SCC::init_four_state(CBarcode_RM4SCC& o, platform::CDC* dc, int x, int y, double zoom) {
    init_postal(o, dc, x, y, zoom, 0xE80002AAu);
    o.layout.data_text = o.layout.encodable_text = "123445678";
    o.type_index = symbology::kRM4SCC;
    o.bar_height_mm = 5.1;
    // The measures are tenths of a millimetre times the zoom, rounded: at zoom 1 the bar is 51,
    // the ascender 32 and the tracker 13. The bar height must be set first because the other two
    // heights are shares of it.
    o.layout.measures.bar_height = units::trunc(zoom * 10 * o.bar_height_mm + 0.5);
    o.narrow_width_mm = 51.0 / 88.0;
    o.layout.measures.narrow_width = zoom * 10 * o.narrow_width_mm;
    o.layout.measures.wide_width = o.ratio * o.layout.measures.narrow_width;
    o.ascender_height_mm = 0.627 * o.bar_height_mm;
    o.ascender_height() = units::trunc(zoom * 10 * o.ascender_height_mm + 0.5);
    o.tracker_height_mm = 0.255 * o.bar_height_mm;
    o.tracker_height() = units::trunc(zoom * 10 * o.tracker_height_mm + 0.5);
}

void CCtrlBarcode_RM4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCB6, [&] { init_four_state(barcode_cast<CBarcode_RM4SCC>(object, 0xE4000135u), dc, x, y, zoom); });
}

void CCtrlBarcode_RM4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_four_state<CBarcode_RM4SCC>(dc, object, zoom, 0xE4000135u, 0xCB7,
                                     [&](const CBarcode_RM4SCC& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

void CCtrlBarcode_RM4SCC::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                           double zoom) {
    lay_out_four_state<CBarcode_RM4SCC>(barcode, layout, origin, zoom, 0xE4000135u, 0xCB7,
                                        [&](const CBarcode_RM4SCC& o, CBarcodeLayout& l) { encode_and_draw(o, l); });
}

int CCtrlBarcode_RM4SCC::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_RM4SCC>(object, id, dx, dy, zoom, 0xE4000136u);
}

void CCtrlBarcode_RM4SCC::encode_and_draw(const CBarcode_RM4SCC& o, CBarcodeLayout& l) {
    const char check = encoders::royalmail::encode(l.encodable_text, &pattern_);
    // The encoder is not told of this option, so hiding the check character changes the text only
    // and the bars stay the same.
    if (o.readable_option1 != 1) l.encodable_text += check;
    draw_patterns(pattern_, o, l);
}

void CCtrlBarcode_RM4SCC::draw_patterns(const encoders::LinearPattern& pattern, const CBarcode_RM4SCC& o,
                                        const CBarcodeLayout& l) {
    const double module = to_whole_dots(l.measures.narrow_width);
    gather_bars([&] {
        // In whole pixels a module every part starts where the one before ends: the whole symbol
        // is one sweep.
        const double along = std::fabs(module) * static_cast<double>(pattern.elements.size());
        // A sweep restarts from the truncated pen position, so with a module of 2.5 two parts of
        // one element each end at 2 and 4, while a single sweep would end at 5. Fractional modules
        // therefore keep the part by part path.
        if (module == std::floor(module) && along + std::abs(l.origin.x) + std::abs(l.origin.y) < (1 << 30))
            draw_pattern(pattern.elements, o, l);
        else
            for (std::size_t i = 0; i < pattern.size(); ++i) draw_pattern(pattern.part(i), o, l);
    });
}

int CCtrlBarcode_RM4SCC::draw_pattern(std::string_view pattern, const CBarcode_RM4SCC& o, const CBarcodeLayout& l) {
    // Each length is taken to whole printer dots on its own (the ascender and tracker heights are
    // the measures' extra ones).
    const CBarcodeMeasures& m = l.measures;
    const double t0 = units::trunc(kTrackerStart * m.bar_height + 0.5);
    const double heights[4] = {to_whole_dots(m.bar_height), to_whole_dots(m.extra[0]), to_whole_dots(m.extra[1]),
                               to_whole_dots(t0)};
    // The order of the heights is the one four_state_extent reads, and the letters must name
    // exactly the elements for which it returns true.
    sweep_pattern(o, pattern, to_whole_dots(m.narrow_width), heights, four_state_extent, "cadt");
    return 0;
}

} // namespace zelmark
