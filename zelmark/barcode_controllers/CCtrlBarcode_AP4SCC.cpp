#include "zelmark/barcode_controllers/CCtrlBarcode_AP4SCC.h"

#include "zelmark/barcode/encoders/CReedSolomon.h"

namespace zelmark {

namespace {

constexpr std::size_t kSorting = CBarcode_AP4SCC::kSortingLength;

// Bar values '0'-'3' as the painter's elements, each followed by a gap.
std::string elements(std::string_view bars) {
    static constexpr char kKinds[4] = {'c', 'a', 'd', 't'};
    std::string pattern;
    for (char b : bars) {
        pattern += kKinds[b - '0'];
        pattern += 's';
    }
    return pattern;
}

bool all_digits(const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

} // namespace

const char* CCtrlBarcode_AP4SCC::format_code(int format) {
    switch (format) {
    case CBarcode_AP4SCC::kStandard:
    case CBarcode_AP4SCC::kStandardAlso: return "11";
    case CBarcode_AP4SCC::kCustomer2: return "59";
    case CBarcode_AP4SCC::kCustomer3: return "62";
    case CBarcode_AP4SCC::kReplyPaid: return "45";
    default: return "";
    }
}

std::string CCtrlBarcode_AP4SCC::get_n_pattern(char c) { return elements(CReedSolomon::n_bars(c)); }

std::string CCtrlBarcode_AP4SCC::get_c_pattern(char c) { return elements(CReedSolomon::c_bars(c)); }

std::string CCtrlBarcode_AP4SCC::get_parity_pattern(int symbol) {
    if (symbol < 0 || symbol > 63) return {};
    const char bars[3] = {static_cast<char>('0' + symbol / 16), static_cast<char>('0' + symbol / 4 % 4),
                          static_cast<char>('0' + symbol % 4)};
    return elements(std::string_view(bars, 3));
}

void CCtrlBarcode_AP4SCC::customer_patterns(CBarcode_AP4SCC& o, std::size_t n_length, std::size_t c_length,
                                            bool filler_after_n, std::vector<std::string>* patterns) {
    std::string& text = o.encodable_text;
    if (text.size() <= kSorting) {
        numeric_info = 0;
        for (std::size_t i = 0; i < c_length; ++i) {
            patterns->push_back(get_c_pattern('z'));
            bar_source_text += 'z';
        }
        patterns->push_back(kFiller);
        return;
    }
    if (all_digits(text, kSorting)) {
        numeric_info = 1;
        text.resize(kSorting + n_length, ' ');
        for (std::size_t i = kSorting; i < text.size(); ++i) patterns->push_back(get_n_pattern(text[i]));
        bar_source_text = text;
        if (filler_after_n) patterns->push_back(kFiller);
        return;
    }
    if (text.size() > kSorting + c_length) text.resize(kSorting + c_length);
    numeric_info = 0;
    for (std::size_t i = kSorting; i < text.size(); ++i) patterns->push_back(get_c_pattern(text[i]));
    for (std::size_t painted = text.size() - kSorting; painted < c_length; ++painted) {
        patterns->push_back(get_c_pattern('z'));
        bar_source_text += 'z';
    }
    if (text.size() == kSorting + c_length) bar_source_text = text;
    patterns->push_back(kFiller);
}

void CCtrlBarcode_AP4SCC::calc_parity(int* out, CBarcode_AP4SCC& o) {
    const std::string& source = bar_source_text;
    auto tail = [&](std::size_t n) { return source.size() >= n ? source.substr(source.size() - n) : source; };
    const std::string sorting = source.substr(0, kSorting);
    CApBars bars;
    switch (o.format) {
    case CBarcode_AP4SCC::kStandard:
    case CBarcode_AP4SCC::kStandardAlso:
    case CBarcode_AP4SCC::kReplyPaid:
        bars = CReedSolomon::encode_standard(format_code(o.format), o.encodable_text);
        break;
    case CBarcode_AP4SCC::kCustomer2:
        bars = numeric_info == 1 ? CReedSolomon::encode_c2_numeric("59", sorting, tail(8))
                                 : CReedSolomon::encode_c2_text("59", sorting, tail(5));
        break;
    case CBarcode_AP4SCC::kCustomer3:
        bars = numeric_info == 1 ? CReedSolomon::encode_c3_numeric("62", sorting, tail(15))
                                 : CReedSolomon::encode_c3_text("62", sorting, tail(10));
        break;
    default:
        // An unknown format has no bar string.
        for (int i = 0; i < 4; ++i) out[i] = 0;
        return;
    }
    const std::array<int, 4> p = CReedSolomon::add_parity(bars.bars);
    for (int i = 0; i < 4; ++i) out[i] = p[static_cast<std::size_t>(i)];
    o.encodable_text = format_code(o.format) + o.encodable_text;
}

std::vector<std::string> CCtrlBarcode_AP4SCC::symbol_patterns(CBarcode_AP4SCC& o) {
    std::vector<std::string> patterns;
    // An unknown format has no layout: no bars and no readable text.
    const std::string code = format_code(o.format);
    if (code.empty()) return patterns;
    bar_source_text = o.encodable_text;
    patterns.push_back(kStartBars);
    patterns.push_back(get_n_pattern(code[0]) + get_n_pattern(code[1]));
    for (std::size_t i = 0; i < kSorting && i < o.encodable_text.size(); ++i)
        patterns.push_back(get_n_pattern(o.encodable_text[i]));
    switch (o.format) {
    case CBarcode_AP4SCC::kCustomer2: customer_patterns(o, 8, 5, false, &patterns); break;
    case CBarcode_AP4SCC::kCustomer3: customer_patterns(o, 15, 10, true, &patterns); break;
    default: patterns.push_back(kFiller); break;
    }
    int p[4] = {};
    calc_parity(p, o);
    for (int i = 3; i >= 0; --i) patterns.push_back(get_parity_pattern(p[i]));
    if (o.readable_option1 != 1)
        for (int i = 3; i >= 0; --i) o.encodable_text += "  " + std::to_string(p[i]);
    patterns.push_back(kStopBars);
    return patterns;
}

void CCtrlBarcode_AP4SCC::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xCBC, [&] {
        auto& o = barcode_cast<CBarcode_AP4SCC>(object, 0xE40000E9u);
        init_four_state(o, dc, x, y, zoom);
        o.type_index = 0;
    });
}

void CCtrlBarcode_AP4SCC::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_linear<CBarcode_AP4SCC>(dc, object, zoom, 0xE40000E9u, 0xCBD,
                                 [&](CBarcode_AP4SCC& o) { encode_and_draw(o, zoom); });
}

void CCtrlBarcode_AP4SCC::encode_and_draw(CBarcode_AP4SCC& o, double) { draw_patterns(symbol_patterns(o), o); }

} // namespace zelmark
