#include "zelmark/barcode_controllers/CCtrlBarcode_Code93.h"

namespace zelmark {

namespace {

// Bar and space widths of the symbol characters 0-47, bar first (nine modules each).
constexpr const char* kWidths[48] = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211", "141111",
    "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212", "112311", "122112",
    "132111", "111123", "111222", "111321", "121122", "131121", "212112", "212211", "211122", "211221",
    "221121", "222111", "112122", "112221", "122121", "123111", "121131", "311112", "311211", "321111",
    "112131", "113121", "211131", "121221", "312111", "311121", "122211", "111141",
};

} // namespace

const std::string& CCtrlBarcode_Code93::get_pattern(int value) {
    static const std::vector<std::string> patterns = [] {
        std::vector<std::string> t(kStop + 2);
        for (int v = 0; v < kStop; ++v) {
            bool bar = true;
            for (const char* w = kWidths[v]; *w; ++w, bar = !bar)
                t[v].append(static_cast<std::size_t>(*w - '0'), bar ? 'b' : 's');
        }
        t[kStop] = t[kStart] + "b";
        return t;
    }();
    return value >= 0 && value <= kStop ? patterns[value] : patterns[kStop + 1];
}

void CCtrlBarcode_Code93::draw_checks(const std::vector<int>& values, int* c, int* k) {
    int sum_c = 0, sum_k = 0, weight_c = 1, weight_k = 2;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        sum_c += weight_c * *it;
        sum_k += weight_k * *it;
        weight_c = weight_c == 20 ? 1 : weight_c + 1;
        weight_k = weight_k == 15 ? 1 : weight_k + 1;
    }
    *c = sum_c % 47;
    *k = (sum_k + *c) % 47;
}

std::vector<int> CCtrlBarcode_Code93::symbol_values(const std::string& data) {
    std::vector<int> data_values;
    for (char ch : data) {
        const int code = static_cast<unsigned char>(ch);
        if (code > 127) continue;
        int first = -1, second = -1;
        CBarcode_Code93::get_full_ascii_pair(code, &first, &second);
        data_values.push_back(first);
        if (second != -1) data_values.push_back(second);
    }
    int c = 0, k = 0;
    draw_checks(data_values, &c, &k);
    std::vector<int> values;
    values.reserve(data_values.size() + 4);
    values.push_back(kStart);
    values.insert(values.end(), data_values.begin(), data_values.end());
    values.push_back(c);
    values.push_back(k);
    values.push_back(kStop);
    return values;
}

void CCtrlBarcode_Code93::set_target_dc(platform::CDC* dc, int, CDrawBase* object) {
    CGlobal::guard(0xC20, [&] { barcode_cast<CBarcode_Code93>(object, 0xE40000C5u).draw_dc = dc; });
}

void CCtrlBarcode_Code93::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC21, [&] {
        auto& o = barcode_cast<CBarcode_Code93>(object, 0xE40000C6u);
        init_common(o, dc, x, y, zoom, "12345678", 0xE800024Bu);
        o.data_text = "123456789";
        o.type_index = 4;
        o.narrow_width_mm = 2 * o.dot_size_mm;
        o.bar_height_mm = 4.0;
        o.readable_position = CBarcodeBase::kBelow;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "??????000111222333";
        o.template_on = 0;
        o.readable_font.back_color = 0xFFFFFF;
    });
}

void CCtrlBarcode_Code93::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_Code93>(dc, object, zoom, 0xE40000C6u, 0xC22,
                                 [&](CBarcode_Code93& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_Code93::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Code93>(object, step, id, dx, dy, zoom, 0xE40000C7u);
}

void CCtrlBarcode_Code93::encode_and_draw(CBarcode_Code93& o, double) {
    o.work_text = o.encodable_text;
    const double module = in_device_units(o.narrow_width), height = in_device_units(o.bar_height);
    for (int value : symbol_values(CBarcodeBase::symbol_text(o.data_text)))
        paint_modules(o, get_pattern(value), module, height);
}

} // namespace zelmark
