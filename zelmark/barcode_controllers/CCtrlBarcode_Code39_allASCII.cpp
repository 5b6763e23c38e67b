#include "zelmark/barcode_controllers/CCtrlBarcode_Code39_allASCII.h"

namespace zelmark {

std::string CCtrlBarcode_Code39_allASCII::full_ascii_pattern(char c) {
    std::string pattern;
    for (const char* p = CBarcode_Code39_allASCII::full_ascii_form(static_cast<unsigned char>(c)); *p; ++p)
        pattern += char_to_pattern(*p);
    return pattern;
}

int CCtrlBarcode_Code39_allASCII::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xC14, [&] {
        const auto& o = barcode_cast<CBarcode_Code39_allASCII>(object, 0xE40000F7u);
        *answer = o.start_char == '*' || o.stop_char == '*' ? 0 : 1;
    });
    return 0;
}

void CCtrlBarcode_Code39_allASCII::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CCtrlBarcode_Code39::init_new_barcode(object, dc, x, y, zoom);
    CGlobal::guard(0xC15, [&] {
        auto& o = barcode_cast<CBarcode_Code39_allASCII>(object, 0xE40000F4u);
        o.type_index = 2;
        o.encodable_text = o.data_text;
    });
}

void CCtrlBarcode_Code39_allASCII::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_Code39_allASCII>(dc, object, zoom, 0xE40000F4u, 0xC16, [&](CBarcode_Code39_allASCII& o) {
        paint_bars(o, zoom);
        expand_to_full_ascii(o);
    });
}

std::vector<std::string> CCtrlBarcode_Code39_allASCII::symbol_patterns(CBarcode_Code39& object) {
    auto& o = static_cast<CBarcode_Code39_allASCII&>(object);
    std::vector<std::string> patterns;
    if (o.start_char == '*') patterns.push_back(char_to_pattern('*'));
    for (char c : o.encodable_text) {
        std::string p = full_ascii_pattern(c);
        if (!p.empty()) patterns.push_back(std::move(p));
    }
    if (o.check_mode != 0) patterns.push_back(paint_full_ascii_check(o));
    if (o.stop_char == '*') patterns.push_back(char_to_pattern('*'));
    return patterns;
}

// The check character is one Code 39 character whatever its value, as the standard paints it.
std::string CCtrlBarcode_Code39_allASCII::paint_full_ascii_check(CBarcode_Code39_allASCII& o) {
    int sum = 0;
    for (char c : o.encodable_text) CBarcode_Code39_allASCII::add_check_values(c, &sum);
    char check = '0';
    CBarcode_Code39::value_to_char(sum % 43, &check);
    if (o.readable_option1 != 1) o.encodable_text += check;
    o.symbol_width = units::trunc(o.symbol_width + (3 * o.wide_width + 7 * o.narrow_width));
    return char_to_pattern(check);
}

void CCtrlBarcode_Code39_allASCII::expand_to_full_ascii(CBarcode_Code39_allASCII& o) {
    if (o.code39_switching != 0) return;
    std::string expanded;
    for (char c : o.encodable_text)
        expanded += CBarcode_Code39_allASCII::full_ascii_form(static_cast<unsigned char>(c));
    o.encodable_text = expanded;
}

} // namespace zelmark
