#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"

#include <algorithm>

namespace zelmark {

namespace {

// Bar and space widths of the values 0-106, bar first (eleven modules; the stop thirteen).
constexpr const char* kWidths[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

constexpr char kShiftByte = static_cast<char>(198);
constexpr char kCodeCByte = static_cast<char>(199);
constexpr char kCodeBByte = static_cast<char>(200);
constexpr char kCodeAByte = static_cast<char>(201);

} // namespace

const std::string& CCtrlBarcode_Code128::get_pattern(int value) {
    static const std::vector<std::string> patterns = [] {
        std::vector<std::string> t(kStop + 2);
        for (int v = 0; v <= kStop; ++v) {
            bool bar = true;
            for (const char* w = kWidths[v]; *w; ++w, bar = !bar)
                t[v].append(static_cast<std::size_t>(*w - '0'), bar ? 'b' : 's');
        }
        return t;
    }();
    return value >= 0 && value <= kStop ? patterns[value] : patterns[kStop + 1];
}

int CCtrlBarcode_Code128::value_in_set(int set, unsigned char b) {
    if (b >= 195 && b <= 206) return b - 100;
    if (set == kSetA) {
        if (b <= 31) return b + 64;
        if (b <= 95) return b - 32;
        return -1;
    }
    if (b >= 32 && b <= 126) return b - 32;
    return -1;
}

int CCtrlBarcode_Code128::count_digits_from(const std::string& text, std::size_t i) {
    return static_cast<int>(
        std::count_if(text.begin() + static_cast<std::ptrdiff_t>(std::min(i, text.size())), text.end(), is_digit));
}

int CCtrlBarcode_Code128::find_first_control(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<signed char>(text[i]) < 32) return static_cast<int>(i); // bytes of 128 and above are negative
    return -1;
}

int CCtrlBarcode_Code128::find_first_lower(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<signed char>(text[i]) >= 97) return static_cast<int>(i);
    return -1;
}

int CCtrlBarcode_Code128::choose_start(int mode, const std::string& text) {
    if (text.empty()) return 0;
    const bool four_digits = text.size() >= 4 && std::all_of(text.begin(), text.begin() + 4, is_digit);
    switch (mode) {
    case CBarcode_Code128::kSetA: return kStartA;
    case CBarcode_Code128::kSetB: return kStartB;
    case CBarcode_Code128::kSetC: return kStartC;
    case CBarcode_Code128::kAuto: {
        if (four_digits || (text.size() == 2 && is_digit(text[0]) && is_digit(text[1]))) return kStartC;
        const int control = find_first_control(text);
        if (control < 0) return kStartB;
        return find_first_lower(text) > control ? kStartA : kStartB;
    }
    case CBarcode_Code128::kAutoA:
        if (four_digits) return kStartC;
        return text[0] >= 97 ? kStartB : kStartA;
    default: return 0;
    }
}

int CCtrlBarcode_Code128::build_message(int set, int mode, const std::string& text, std::string* message,
                                        std::string* marked) {
    message->clear();
    if (mode >= CBarcode_Code128::kSetA && mode <= CBarcode_Code128::kSetC) {
        *message = text;
        *marked += text;
        return 0;
    }
    if (mode != CBarcode_Code128::kAuto && mode != CBarcode_Code128::kAutoA) return 1;
    bool shift = false;
    std::size_t i = 0;
    auto starts_even_digits = [&](std::size_t at) {
        return at + 3 < text.size() &&
               std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at),
                           text.begin() + static_cast<std::ptrdiff_t>(at + 4), is_digit) &&
               count_digits_from(text, at) % 2 == 0;
    };
    while (i < text.size()) {
        const char ch = text[i];
        const bool has_next = i + 1 < text.size();
        char code = 0;
        const char* marker = "";
        if (set == kSetA || set == kSetB) {
            auto in_own = set == kSetA ? in_set_a : in_set_b;
            auto in_other = set == kSetA ? in_set_b : in_set_a;
            if (in_own(ch)) {
                if (starts_even_digits(i)) {
                    code = kCodeCByte, marker = "&D", set = kSetC;
                } else {
                    *message += ch;
                    *marked += ch;
                    if (shift) set = set == kSetA ? kSetB : kSetA, shift = false;
                    ++i;
                }
            } else if (in_other(ch)) {
                if (has_next && !in_other(text[i + 1])) {
                    code = kShiftByte, marker = "&C", shift = true;
                } else if (set == kSetA) {
                    code = kCodeBByte, marker = "&E";
                } else {
                    code = kCodeAByte, marker = "&F";
                }
                set = set == kSetA ? kSetB : kSetA;
            } else {
                ++i; // no code set carries it
            }
        } else {
            if (has_next && is_digit(ch) && is_digit(text[i + 1])) {
                *message += text.substr(i, 2);
                *marked += text.substr(i, 2);
                i += 2;
            } else if (mode == CBarcode_Code128::kAuto ? in_set_b(ch) : !in_set_a(ch)) {
                code = kCodeBByte, marker = "&E", set = kSetB;
            } else {
                code = kCodeAByte, marker = "&F", set = kSetA;
            }
        }
        if (code) {
            *message += code;
            *marked += marker;
        }
    }
    return 0;
}

template <class Emit> void CCtrlBarcode_Code128::walk_message(int set, const std::string& message, Emit&& emit) {
    bool shift = false;
    std::size_t i = 0;
    while (i < message.size()) {
        const auto b = static_cast<unsigned char>(message[i]);
        if (set == kSetC) {
            if (b == 201) {
                emit(kCodeA), set = kSetA, ++i;
            } else if (b == 200) {
                emit(kCodeB), set = kSetB, ++i;
            } else if (b == 202) {
                emit(kFnc1), ++i;
            } else if (i + 1 < message.size()) {
                emit((message[i] - '0') * 10 + (message[i + 1] - '0')), i += 2;
            } else {
                emit(message[i] - '0'), ++i;
            }
            continue;
        }
        const int v = value_in_set(set, b);
        if (v >= 0) emit(v);
        ++i;
        if (shift) set = set == kSetA ? kSetB : kSetA, shift = false;
        if (set == kSetA) {
            if (v == kCodeB) set = kSetB;
            else if (v == kCodeC) set = kSetC;
        } else {
            if (v == kCodeA) set = kSetA;
            else if (v == kCodeC) set = kSetC;
        }
        if (v == kShift) set = set == kSetA ? kSetB : kSetA, shift = true;
    }
}

int CCtrlBarcode_Code128::calc_check(int set, const std::string& message) {
    int sum = set == kSetA ? kStartA : set == kSetB ? kStartB : kStartC, weight = 1;
    walk_message(set, message, [&](int v) { sum += weight++ * v; });
    return sum % 103;
}

CCtrlBarcode_Code128::Encoding CCtrlBarcode_Code128::encode(int mode, const std::string& symbol_text) {
    Encoding e;
    // DEL has no value in set B: it is left out, so that what is counted, painted and checked
    // is the same.
    std::string text = symbol_text;
    if (mode != CBarcode_Code128::kSetA && mode != CBarcode_Code128::kSetC) std::erase(text, '\x7F');
    const int start = choose_start(mode, text);
    if (start == kStartA) e.marked = "A";
    else if (start == kStartB) e.marked = "B";
    else if (start == kStartC) e.marked = "C";
    if (start == 0) return e;
    const int set = start == kStartA ? kSetA : start == kStartB ? kSetB : kSetC;
    std::string message;
    if (build_message(set, mode, text, &message, &e.marked) != 0) return e;
    e.values.push_back(start);
    walk_message(set, message, [&](int v) { e.values.push_back(v); });
    e.count = static_cast<int>(e.values.size()) - 1;
    e.values.push_back(calc_check(set, message));
    e.values.push_back(kStop);
    return e;
}

void CCtrlBarcode_Code128::set_target_dc(platform::CDC*, int, CDrawBase*) {}

void CCtrlBarcode_Code128::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xC30, [&] {
        auto& o = barcode_cast<CBarcode_Code128>(object, 0xE40000EEu);
        init_common(o, dc, x, y, zoom, "12345678", 0xE8000282u);
        o.data_text = "12345";
        o.encodable_text.clear();
        o.type_index = 5;
        o.narrow_width_mm = 2 * o.dot_size_mm;
        o.ratio = 1.0;
        o.bar_height_mm = 4.0;
        o.code_set_mode = CBarcode_Code128::kAuto;
        o.readable_position = CBarcodeBase::kBelow;
        o.readable_align = CBarcodeBase::kAlignCentre;
        o.readable_template = "(?)??~~123";
        o.template_on = 0;
        o.readable_font.back_color = 0xFFFFFF;
    });
}

void CCtrlBarcode_Code128::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_Code128>(dc, object, zoom, 0xE40000EEu, 0xC31,
                                  [&](CBarcode_Code128& o) { encode_and_draw(o, zoom); });
}

int CCtrlBarcode_Code128::place_pasted_object(CDrawBase* object, CCommand* step, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Code128>(object, step, id, dx, dy, zoom, 0xE40000F3u);
}

void CCtrlBarcode_Code128::encode_and_draw(CBarcode_Code128& o, double) {
    const Encoding e = encode(o.code_set_mode, CBarcodeBase::symbol_text(o.encodable_text));
    o.code_set_sequence = e.marked;
    if (e.values.empty()) return;
    o.work_text.clear();
    o.symbol_char_count = e.count;
    o.symbol_width = units::trunc((11 * e.count + 35) * o.narrow_width);
    const double module = in_device_units(o.narrow_width), height = in_device_units(o.bar_height);
    for (int v : e.values) paint_modules(o, get_pattern(v), module, height);
}

} // namespace zelmark
