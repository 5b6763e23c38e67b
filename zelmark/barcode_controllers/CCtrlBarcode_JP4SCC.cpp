#include "zelmark/barcode_controllers/CCtrlBarcode_JP4SCC.h"

namespace zelmark {

namespace {

// The bars of the values 0-18: the digits, the hyphen (10) and the control codes CC1-CC8.
constexpr const char* kBars[19] = {"ctt", "cct", "cda", "dca", "cad", "ctc", "dac", "acd", "adc", "tcc",
                                   "tct", "dat", "dta", "adt", "tda", "atd", "tad", "ttc", "ccc"};
constexpr int kHyphen = 10;
constexpr int kPad = 14; // CC4

std::string value_pattern(int value) {
    std::string pattern;
    for (const char* b = kBars[value]; *b; ++b) {
        pattern += 's';
        pattern += *b;
    }
    return pattern;
}

// The shift code value (CC1-CC3) and the digit of a capital.
void letter_parts(char c, int* shift, int* digit) {
    const int i = c - 'A';
    *shift = 11 + i / 10;
    *digit = i % 10;
}

} // namespace

std::string CCtrlBarcode_JP4SCC::get_char_pattern(char c) {
    if (c >= '0' && c <= '9') return value_pattern(c - '0');
    if (c == '-') return value_pattern(kHyphen);
    if (c == ' ') return value_pattern(kPad);
    if (c >= 'A' && c <= 'Z') {
        int shift = 0, digit = 0;
        letter_parts(c, &shift, &digit);
        return value_pattern(shift) + value_pattern(digit);
    }
    return {};
}

std::string CCtrlBarcode_JP4SCC::get_check_pattern(char code) {
    if (code >= '0' && code <= '9') return value_pattern(code - '0');
    if (code >= 'A' && code <= 'I') return value_pattern(kHyphen + code - 'A');
    return {};
}

int CCtrlBarcode_JP4SCC::char_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c == '-') return kHyphen;
    if (c == ' ') return kPad;
    if (c >= 'A' && c <= 'Z') {
        int shift = 0, digit = 0;
        letter_parts(c, &shift, &digit);
        return shift + digit;
    }
    return 0;
}

char CCtrlBarcode_JP4SCC::calc_check_char(const CBarcode_JP4SCC& o) {
    int sum = 0;
    for (char c : o.encodable_text) sum += char_value(c);
    const int value = (19 - sum % 19) % 19;
    return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + value - kHyphen);
}

std::vector<std::string> CCtrlBarcode_JP4SCC::symbol_patterns(CBarcode_JP4SCC& o) {
    std::vector<std::string> patterns{kStartBars};
    for (char c : o.encodable_text) patterns.push_back(get_char_pattern(c));
    const char code = calc_check_char(o);
    if (o.readable_option1 != 1) {
        const std::size_t pad = o.encodable_text.find(' ');
        if (pad != std::string::npos) o.encodable_text.resize(pad);
        o.encodable_text += code;
    }
    patterns.push_back(get_check_pattern(code));
    patterns.push_back(kStopBars);
    return patterns;
}

void CCtrlBarcode_JP4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCBA, [&] {
        auto& o = barcode_cast<CBarcode_JP4SCC>(object, 0xE400011Du);
        init_four_state(o, dc, x, y, zoom);
        o.type_index = 12;
    });
}

void CCtrlBarcode_JP4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_JP4SCC>(dc, object, zoom, 0xE400011Du, 0xCBB,
                                 [&](CBarcode_JP4SCC& o) { encode_and_draw(o, zoom); });
}

void CCtrlBarcode_JP4SCC::encode_and_draw(CBarcode_JP4SCC& o, double) { draw_patterns(symbol_patterns(o), o); }

} // namespace zelmark
