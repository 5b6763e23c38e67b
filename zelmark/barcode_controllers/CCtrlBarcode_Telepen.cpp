#include "zelmark/barcode_controllers/CCtrlBarcode_Telepen.h"

#include <bit>

namespace zelmark {

// A character is its seven bits and an even-parity bit, least significant first. A 1 is a narrow
// bar and space; a 0 starts a block that ends at the next 0: "00" is a wide bar and narrow space,
// "010" a wide bar and wide space, and a longer block has a narrow bar and wide space at each end
// with its inner 1s between.
std::string CCtrlBarcode_Telepen::get_char_pattern(int value) {
    if (value < 0 || value > 127) return {};
    const unsigned bits = static_cast<unsigned>(value) | (std::popcount(static_cast<unsigned>(value)) % 2 ? 0x80u : 0u);
    auto bit = [&](int i) { return (bits >> i) & 1u; };
    std::string pattern;
    for (int i = 0; i < 8;) {
        if (bit(i)) {
            pattern += "bs";
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < 8 && bit(j)) ++j;
        const int ones = j - i - 1;
        if (ones == 0) {
            pattern += "bbbs";
        } else if (ones == 1) {
            pattern += "bbbsss";
        } else {
            pattern += "bsss";
            for (int k = 0; k < ones - 2; ++k) pattern += "bs";
            pattern += "bsss";
        }
        i = j + 1;
    }
    return pattern;
}

std::string CCtrlBarcode_Telepen::to_numeric(CBarcode_Telepen& o) {
    if (o.encodable_text.size() % 2 == 1) o.encodable_text.insert(o.encodable_text.begin(), '0');
    std::string s;
    for (std::size_t i = 0; i + 1 < o.encodable_text.size(); i += 2) {
        const int pair = (o.encodable_text[i] - '0') * 10 + (o.encodable_text[i + 1] - '0');
        s += static_cast<char>(pair_to_char(pair));
    }
    return s;
}

// The standard check: 127 less the sum modulo 127, a multiple of 127 giving 0; the sum is that of
// the characters the symbol carries.
int CCtrlBarcode_Telepen::calc_check(const std::string& text) {
    int sum = 0;
    for (char c : text) {
        const int v = static_cast<unsigned char>(c);
        if (v <= 127) sum += v;
    }
    return (127 - sum % 127) % 127;
}

std::vector<std::string> CCtrlBarcode_Telepen::symbol_patterns(CBarcode_Telepen& o) {
    std::vector<std::string> patterns;
    if (o.start_char == CBarcode_Telepen::kStart) patterns.push_back(get_char_pattern(CBarcode_Telepen::kStart));
    const std::string s = o.numeric_mode == 0 ? CBarcodeBase::symbol_text(o.encodable_text) : to_numeric(o);
    for (char c : s) {
        std::string p = get_char_pattern(static_cast<unsigned char>(c));
        if (!p.empty()) patterns.push_back(std::move(p));
    }
    const int k = calc_check(s);
    patterns.push_back(get_char_pattern(k));
    if (o.readable_option1 == 0) o.encodable_text += static_cast<char>(k);
    if (o.stop_char == CBarcode_Telepen::kStop) patterns.push_back(get_char_pattern(CBarcode_Telepen::kStop));
    return patterns;
}

int CCtrlBarcode_Telepen::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xC70, [&] {
        const auto& o = barcode_cast<CBarcode_Telepen>(object, 0xE4000137u);
        *answer =
            o.numeric_mode == 0 && o.start_char == CBarcode_Telepen::kStart && o.stop_char == CBarcode_Telepen::kStop;
    });
    return 0;
}

void CCtrlBarcode_Telepen::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC71, [&] {
        auto& o = barcode_cast<CBarcode_Telepen>(object, 0xE4000137u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE80002ACu);
        o.data_text = o.encodable_text = "abcdefg";
        o.type_index = 19;
        o.narrow_width_mm = 0.1;
        o.ratio = 3.0;
        o.bar_height_mm = 4.0;
        o.narrow_width = zoom * 10 * 0.1;
        o.wide_width = 3.0 * o.narrow_width;
        o.bar_height = units::trunc(zoom * 10 * 4.0 + 0.5);
        o.start_char = CBarcode_Telepen::kStart;
        o.stop_char = CBarcode_Telepen::kStop;
        o.readable_position = CBarcodeBase::kAbove;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "(?->?-]?-]?]-?000111222333";
        o.template_on = 0;
        o.readable_font.face_name = "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91";
    });
}

void CCtrlBarcode_Telepen::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_Telepen>(dc, object, zoom, 0xE4000137u, 0xC72,
                                  [&](CBarcode_Telepen& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_Telepen::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Telepen>(object, step, id, dx, dy, zoom, 0xE4000138u);
}

void CCtrlBarcode_Telepen::encode_and_draw(CBarcode_Telepen& o, double) {
    const double module = in_device_units(o.narrow_width), height = in_device_units(o.bar_height);
    for (const std::string& pattern : symbol_patterns(o)) paint_modules(o, pattern, module, height);
}

} // namespace zelmark
