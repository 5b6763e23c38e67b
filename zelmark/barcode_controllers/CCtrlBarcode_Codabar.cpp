#include "zelmark/barcode_controllers/CCtrlBarcode_Codabar.h"

namespace zelmark {

namespace {

struct Row {
    char c;
    const char* pattern;
};
constexpr Row kPatterns[] = {
    {'0', "nnnnnwwn"}, {'1', "nnnnwwnn"}, {'2', "nnnwnnwn"}, {'3', "wwnnnnnn"}, {'4', "nnwnnwnn"},
    {'5', "wnnnnwnn"}, {'6', "nwnnnnwn"}, {'7', "nwnnwnnn"}, {'8', "nwwnnnnn"}, {'9', "wnnwnnnn"},
    {'-', "nnnwwnnn"}, {'$', "nnwwnnnn"}, {':', "wnnnwnwn"}, {'/', "wnwnnnwn"}, {'.', "wnwnwnnn"},
    {'+', "nnwnwnwn"}, {'a', "nnwwnwnn"}, {'b', "nwnwnnwn"}, {'c', "nnnwnwwn"}, {'d', "nnnwwwnn"},
};

} // namespace

std::string CCtrlBarcode_Codabar::get_char_pattern(char c) {
    for (const Row& row : kPatterns)
        if (row.c == c) return row.pattern;
    return {};
}

void CCtrlBarcode_Codabar::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC40, [&] {
        auto& o = barcode_cast<CBarcode_Codabar>(object, 0xE40000EDu);
        init_common(o, dc, x, y, zoom, "12345678", 0xE8000280u);
        o.data_text = "12345678";
        o.encodable_text.clear();
        o.type_index = 1;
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

int CCtrlBarcode_Codabar::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Codabar>(object, step, id, dx, dy, zoom, 0xE40000EDu);
}

void CCtrlBarcode_Codabar::encode_and_draw(CBarcode_Codabar& o, double) {
    o.work_text = o.encodable_text;
    const double narrow = in_device_units(o.narrow_width), wide = in_device_units(o.wide_width);
    const double height = in_device_units(o.bar_height);
    for (char c : o.work_text) paint_elements_summed(o, get_char_pattern(c), narrow, wide, height);
    if (o.readable_option1 == 0 && o.encodable_text.size() >= 2)
        o.encodable_text = o.encodable_text.substr(1, o.encodable_text.size() - 2);
}

} // namespace zelmark
