#include "zelmark/barcode_controllers/CCtrlBarcode_Code39.h"

#include <cstring>

namespace zelmark {

namespace {

// Bars and spaces of the 43 characters and '*', the inter-character gap last.
struct Row {
    char c;
    const char* pattern;
};
constexpr Row kPatterns[] = {
    {'0', "nnnwwnwnnn"}, {'1', "wnnwnnnnwn"}, {'2', "nnwwnnnnwn"}, {'3', "wnwwnnnnnn"}, {'4', "nnnwwnnnwn"},
    {'5', "wnnwwnnnnn"}, {'6', "nnwwwnnnnn"}, {'7', "nnnwnnwnwn"}, {'8', "wnnwnnwnnn"}, {'9', "nnwwnnwnnn"},
    {'A', "wnnnnwnnwn"}, {'B', "nnwnnwnnwn"}, {'C', "wnwnnwnnnn"}, {'D', "nnnnwwnnwn"}, {'E', "wnnnwwnnnn"},
    {'F', "nnwnwwnnnn"}, {'G', "nnnnnwwnwn"}, {'H', "wnnnnwwnnn"}, {'I', "nnwnnwwnnn"}, {'J', "nnnnwwwnnn"},
    {'K', "wnnnnnnwwn"}, {'L', "nnwnnnnwwn"}, {'M', "wnwnnnnwnn"}, {'N', "nnnnwnnwwn"}, {'O', "wnnnwnnwnn"},
    {'P', "nnwnwnnwnn"}, {'Q', "nnnnnnwwwn"}, {'R', "wnnnnnwwnn"}, {'S', "nnwnnnwwnn"}, {'T', "nnnnwnwwnn"},
    {'U', "wwnnnnnnwn"}, {'V', "nwwnnnnnwn"}, {'W', "wwwnnnnnnn"}, {'X', "nwnnwnnnwn"}, {'Y', "wwnnwnnnnn"},
    {'Z', "nwwnwnnnnn"}, {'-', "nwnnnnwnwn"}, {'.', "wwnnnnwnnn"}, {' ', "nwwnnnwnnn"}, {'*', "nwnnwnwnnn"},
    {'$', "nwnwnwnnnn"}, {'/', "nwnwnnnwnn"}, {'+', "nwnnnwnwnn"}, {'%', "nnnwnwnwnn"},
};

} // namespace

std::string CCtrlBarcode_Code39::char_to_pattern(char c) {
    for (const Row& row : kPatterns)
        if (row.c == c) return row.pattern;
    return "wnnnnwnnwn";
}

int CCtrlBarcode_Code39::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xC10, [&] {
        const auto& o = barcode_cast<CBarcode_Code39>(object, 0xE40000C4u);
        *answer = o.start_char == '*' || o.stop_char == '*' ? 0 : 1;
    });
    return 0;
}

void CCtrlBarcode_Code39::set_target_dc(platform::CDC* dc, int, CDrawBase* object) {
    CGlobal::guard(0xC11, [&] { barcode_cast<CBarcode_Code39>(object, 0xE40000BFu).draw_dc = dc; });
}

void CCtrlBarcode_Code39::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC12, [&] {
        auto& o = barcode_cast<CBarcode_Code39>(object, 0xE40000C0u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE8000249u);
        o.data_text = o.encodable_text = "12345678";
        o.type_index = 3;
        o.narrow_width_mm = 0.1;
        o.narrow_width = 10 * zoom * 0.1;
        o.ratio = 2.0;
        o.wide_width = 2.0 * o.narrow_width;
        o.bar_height_mm = 4.0;
        o.bar_height = units::trunc(10 * zoom * 4.0 + 0.5);
        o.readable_position = CBarcodeBase::kAbove;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.start_char = o.stop_char = '*';
        o.readable_template = "(?->?-]?-]?]-?000111222333";
        o.template_on = 0;
    });
}

void CCtrlBarcode_Code39::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_Code39>(dc, object, zoom, 0xE40000C0u, 0xC13,
                                 [&](CBarcode_Code39& o) { paint_bars(o, zoom); });
}

int CCtrlBarcode_Code39::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Code39>(object, step, id, dx, dy, zoom, 0xE40000C3u);
}

std::vector<std::string> CCtrlBarcode_Code39::symbol_patterns(CBarcode_Code39& o) {
    std::vector<std::string> patterns;
    const std::string data = CBarcodeBase::symbol_text(o.data_text);
    const char star = '*';
    // With 1, the data's own first (last) character serves when Code 39 carries it.
    if (o.start_char == star ||
        (o.start_char == CBarcodeBase::kFromData && (data.empty() || !o.is_valid_char(data.front()))))
        patterns.push_back(char_to_pattern(star));
    for (char c : o.encodable_text) patterns.push_back(char_to_pattern(c));
    if (o.check_mode != 0) patterns.push_back(paint_check_character(o));
    if (o.stop_char == star ||
        (o.stop_char == CBarcodeBase::kFromData && (data.empty() || !o.is_valid_char(data.back()))))
        patterns.push_back(char_to_pattern(star));
    return patterns;
}

std::string CCtrlBarcode_Code39::paint_check_character(CBarcode_Code39& o) {
    int sum = 0;
    for (char c : o.encodable_text) CBarcode_Code39::add_check_value(c, &sum);
    char check = '0';
    CBarcode_Code39::value_to_char(sum % 43, &check);
    if (o.readable_option1 != 1) o.encodable_text += check;
    return char_to_pattern(check);
}

void CCtrlBarcode_Code39::paint_bars(CBarcode_Code39& o, double) {
    for (const std::string& pattern : symbol_patterns(o)) paint_pattern(pattern, o);
}

void CCtrlBarcode_Code39::paint_pattern(const std::string& pattern, CBarcode_Code39& o) {
    paint_elements(o, pattern, in_device_units(o.narrow_width), in_device_units(o.wide_width),
                   in_device_units(o.bar_height));
}

} // namespace zelmark
