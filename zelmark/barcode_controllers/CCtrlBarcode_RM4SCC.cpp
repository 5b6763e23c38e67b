#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"

#include <cstring>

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

// The two bars (of four, 1-based) that reach up or down for a grid value 1-6.
constexpr int kReaching[7][2] = {{0, 0}, {3, 4}, {2, 4}, {2, 3}, {1, 4}, {1, 3}, {1, 2}};

bool reaches(int value, int bar) { return kReaching[value][0] == bar || kReaching[value][1] == bar; }

} // namespace

std::string CCtrlBarcode_RM4SCC::get_char_pattern(char c) {
    const char* at = c != 0 ? std::strchr(kGrid, c) : nullptr;
    if (!at) return {};
    const int index = static_cast<int>(at - kGrid);
    const int top = index / 6 + 1, bottom = index % 6 + 1;
    std::string pattern;
    for (int bar = 1; bar <= 4; ++bar) {
        const bool up = reaches(top, bar), down = reaches(bottom, bar);
        pattern += 's';
        pattern += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return pattern;
}

char CCtrlBarcode_RM4SCC::check_char_from_values(int top, int bottom) {
    const int row = top == 0 ? 6 : top, column = bottom == 0 ? 6 : bottom;
    return kGrid[(row - 1) * 6 + column - 1];
}

char CCtrlBarcode_RM4SCC::calc_check_char(const CBarcode_RM4SCC& o) {
    int top = 0, bottom = 0;
    for (char c : o.encodable_text) {
        const std::string pattern = get_char_pattern(c);
        if (pattern.empty()) continue;
        static constexpr int kWeights[3] = {4, 2, 1};
        for (std::size_t i = 0; i < 3; ++i) {
            const char bar = pattern[2 * i + 1];
            if (bar == 'a' || bar == 'c') top += kWeights[i];
            if (bar == 'd' || bar == 'c') bottom += kWeights[i];
        }
    }
    return check_char_from_values(top % 6, bottom % 6);
}

std::vector<std::string> CCtrlBarcode_RM4SCC::symbol_patterns(CBarcode_RM4SCC& o) {
    std::vector<std::string> patterns{kStartBar};
    for (char c : o.encodable_text) patterns.push_back(get_char_pattern(c));
    const char check = calc_check_char(o);
    if (o.readable_option1 != 1) o.encodable_text += check;
    patterns.push_back(get_char_pattern(check));
    patterns.push_back(kStopBar);
    return patterns;
}

void CCtrlBarcode_RM4SCC::init_four_state(CBarcode_RM4SCC& o, platform::CDC* dc, int x, int y, double zoom) {
    init_postal(o, dc, x, y, zoom, 0xE80002AAu);
    o.data_text = o.encodable_text = "123445678";
    o.type_index = 18;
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

int CCtrlBarcode_RM4SCC::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_RM4SCC>(object, step, id, dx, dy, zoom, 0xE4000136u);
}

void CCtrlBarcode_RM4SCC::encode_and_draw(CBarcode_RM4SCC& o, double) { draw_patterns(symbol_patterns(o), o); }

void CCtrlBarcode_RM4SCC::draw_patterns(const std::vector<std::string>& patterns, CBarcode_RM4SCC& o) {
    for (const std::string& pattern : patterns) draw_pattern(pattern, o);
}

int CCtrlBarcode_RM4SCC::draw_pattern(const std::string& pattern, CBarcode_RM4SCC& o) {
    // Each length is taken to whole printer dots on its own.
    const double t0 = units::trunc(kTrackerStart * o.bar_height + 0.5);
    const double heights[4] = {to_whole_dots(o.bar_height), to_whole_dots(o.ascender_height),
                               to_whole_dots(o.tracker_height), to_whole_dots(t0)};
    sweep_pattern(o, pattern, to_whole_dots(o.narrow_width), heights, four_state_extent);
    return 0;
}

} // namespace zelmark
