#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"

#include <cmath>

#include "zelmark/barcode/encoders/PostalEncoder.h"

namespace zelmark {

namespace {

// heights: full bar, ascender, tracker, tracker offset.
bool four_state_extent(char element, const double* heights, double* from, double* to) {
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

encoders::LinearPattern CCtrlBarcode_RM4SCC::symbol_pattern(CBarcode_RM4SCC& o) {
    encoders::royalmail::Symbol s = encoders::royalmail::encode(o.encodable_text);
    if (o.readable_option1 != 1) o.encodable_text += s.check;
    return std::move(s.pattern);
}

void CCtrlBarcode_RM4SCC::init_four_state(CBarcode_RM4SCC& o, platform::CDC* dc, int x, int y, double zoom) {
    init_postal(o, dc, x, y, zoom, 0xE80002AAu);
    o.data_text = o.encodable_text = "123445678";
    o.type_index = symbology::kRM4SCC;
    o.bar_height_mm = 5.1;
    o.bar_height = units::trunc(zoom * 10 * o.bar_height_mm + 0.5);
    o.narrow_width_mm = 51.0 / 88.0;
    o.narrow_width = zoom * 10 * o.narrow_width_mm;
    o.wide_width = o.ratio * o.narrow_width;
    o.ascender_height_mm = 0.627 * o.bar_height_mm;
    o.ascender_height = units::trunc(zoom * 10 * o.ascender_height_mm + 0.5);
    o.tracker_height_mm = 0.255 * o.bar_height_mm;
    o.tracker_height = units::trunc(zoom * 10 * o.tracker_height_mm + 0.5);
}

void CCtrlBarcode_RM4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCB6, [&] { init_four_state(barcode_cast<CBarcode_RM4SCC>(object, 0xE4000135u), dc, x, y, zoom); });
}

void CCtrlBarcode_RM4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_RM4SCC>(dc, object, zoom, 0xE4000135u, 0xCB7,
                                 [&](CBarcode_RM4SCC& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_RM4SCC::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_RM4SCC>(object, id, dx, dy, zoom, 0xE4000136u);
}

void CCtrlBarcode_RM4SCC::encode_and_draw(CBarcode_RM4SCC& o, double) {
    const char check = encoders::royalmail::encode(o.encodable_text, &pattern_);
    if (o.readable_option1 != 1) o.encodable_text += check;
    draw_patterns(pattern_, o);
}

void CCtrlBarcode_RM4SCC::draw_patterns(const encoders::LinearPattern& pattern, CBarcode_RM4SCC& o) {
    const double module = to_whole_dots(o.narrow_width);
    gather_bars([&] {
        // In whole pixels a module every part starts where the one before ends: the whole symbol
        // is one sweep.
        const double along = std::fabs(module) * static_cast<double>(pattern.elements.size());
        if (module == std::floor(module) && along + std::abs(o.origin_x) + std::abs(o.origin_y) < (1 << 30))
            draw_pattern(pattern.elements, o);
        else
            for (std::size_t i = 0; i < pattern.size(); ++i) draw_pattern(pattern.part(i), o);
    });
}

int CCtrlBarcode_RM4SCC::draw_pattern(std::string_view pattern, CBarcode_RM4SCC& o) {
    // Each length is taken to whole printer dots on its own.
    const double t0 = units::trunc(kTrackerStart * o.bar_height + 0.5);
    const double heights[4] = {to_whole_dots(o.bar_height), to_whole_dots(o.ascender_height),
                               to_whole_dots(o.tracker_height), to_whole_dots(t0)};
    sweep_pattern(o, pattern, to_whole_dots(o.narrow_width), heights, four_state_extent, "cadt");
    return 0;
}

} // namespace zelmark
