#include "zelmark/barcode/encoders/PostalEncoder.h"

#include <algorithm>

#include "zelmark/barcode/encoders/CReedSolomon.h"

namespace zelmark::encoders {

// ---- POSTNET ----

namespace postnet {

namespace {
constexpr std::array<std::string_view, 10> kDigits = {"btbtststst", "stststbtbt", "ststbtstbt", "ststbtbtst",
                                                      "stbtststbt", "stbtstbtst", "stbtbtstst", "btstststbt",
                                                      "btststbtst", "btstbtstst"};
static_assert(kDigits.size() == 10, "one pattern per digit");
} // namespace

std::string_view digit_pattern(char c) {
    return c >= '0' && c <= '9' ? kDigits[static_cast<std::size_t>(c - '0')] : std::string_view();
}

int check_digit(std::string_view text) {
    int sum = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') sum += c - '0';
    return (10 - sum % 10) % 10;
}

Symbol encode(std::string_view digits) {
    Symbol s;
    s.pattern.elements.reserve((digits.size() + 1) * 10 + 3);
    s.pattern.add(kStart);
    for (char c : digits) s.pattern.add(digit_pattern(c));
    s.check = static_cast<char>('0' + check_digit(digits));
    s.pattern.add(digit_pattern(s.check));
    s.pattern.add(kStop);
    return s;
}

} // namespace postnet

// ---- Royal Mail and KIX ----

namespace royalmail {

namespace {

// The eight elements of every grid character, generated from its row and column: the two bars (of
// four, 1-based) that reach up for the row value 1-6 and down for the column value.
constexpr std::array<std::array<int, 2>, 7> kReaching = {{{0, 0}, {3, 4}, {2, 4}, {2, 3}, {1, 4}, {1, 3}, {1, 2}}};

constexpr std::array<std::array<char, 8>, 36> kPatterns = [] {
    std::array<std::array<char, 8>, 36> t{};
    for (std::size_t index = 0; index < t.size(); ++index) {
        const int top = static_cast<int>(index) / 6 + 1, bottom = static_cast<int>(index) % 6 + 1;
        auto reaches = [](int value, int bar) {
            return kReaching[static_cast<std::size_t>(value)][0] == bar ||
                   kReaching[static_cast<std::size_t>(value)][1] == bar;
        };
        for (int bar = 1; bar <= 4; ++bar) {
            const bool up = reaches(top, bar), down = reaches(bottom, bar);
            t[index][2 * (bar - 1)] = 's';
            t[index][2 * (bar - 1) + 1] = up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
        }
    }
    return t;
}();
static_assert(kGrid.size() == 36, "a 6 x 6 grid");

// The grid index of each byte, -1 for a byte outside the grid.
constexpr std::array<signed char, 256> kIndex = [] {
    std::array<signed char, 256> t{};
    t.fill(-1);
    for (std::size_t i = 0; i < kGrid.size(); ++i)
        t[static_cast<unsigned char>(kGrid[i])] = static_cast<signed char>(i);
    return t;
}();

} // namespace

std::string_view char_pattern(char c) {
    const int at = kIndex[static_cast<unsigned char>(c)];
    return at < 0 ? std::string_view() : std::string_view(kPatterns[static_cast<std::size_t>(at)].data(), 8);
}

namespace {

// What each grid character adds to the check sums: the weights 4, 2, 1 of its first three bars
// that reach up (top) and down (bottom).
struct CheckWeights {
    int top, bottom;
};
constexpr std::array<CheckWeights, 36> kCheckWeights = [] {
    std::array<CheckWeights, 36> t{};
    constexpr int kWeights[3] = {4, 2, 1};
    for (std::size_t index = 0; index < t.size(); ++index)
        for (std::size_t i = 0; i < 3; ++i) {
            const char bar = kPatterns[index][2 * i + 1];
            if (bar == 'a' || bar == 'c') t[index].top += kWeights[i];
            if (bar == 'd' || bar == 'c') t[index].bottom += kWeights[i];
        }
    return t;
}();

} // namespace

char check_character(std::string_view text) {
    int top = 0, bottom = 0;
    for (char c : text) {
        const int at = kIndex[static_cast<unsigned char>(c)];
        if (at < 0) continue;
        top += kCheckWeights[static_cast<std::size_t>(at)].top;
        bottom += kCheckWeights[static_cast<std::size_t>(at)].bottom;
    }
    const int row = top % 6 == 0 ? 6 : top % 6, column = bottom % 6 == 0 ? 6 : bottom % 6;
    return kGrid[static_cast<std::size_t>((row - 1) * 6 + column - 1)];
}

Symbol encode(std::string_view text) {
    Symbol s;
    s.check = encode(text, &s.pattern);
    return s;
}

char encode(std::string_view text, LinearPattern* out) {
    LinearPattern& p = *out;
    p.clear();
    p.elements.reserve((text.size() + 1) * 8 + 3);
    p.parts.reserve(text.size() + 3);
    p.add(kStart);
    for (char c : text) p.add(char_pattern(c));
    const char check = check_character(text);
    p.add(char_pattern(check));
    p.add(kStop);
    return check;
}

} // namespace royalmail

namespace kix {

LinearPattern encode(std::string_view text) {
    LinearPattern p;
    p.elements.reserve(text.size() * 8);
    for (char c : text) p.add(royalmail::char_pattern(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c));
    return p;
}

} // namespace kix

// ---- Japan Post ----

namespace japanpost {

namespace {

// The bars of the values 0-18: the digits, the hyphen (10) and the control codes CC1-CC8.
constexpr std::array<std::string_view, 19> kBars = {"ctt", "cct", "cda", "dca", "cad", "ctc", "dac",
                                                    "acd", "adc", "tcc", "tct", "dat", "dta", "adt",
                                                    "tda", "atd", "tad", "ttc", "ccc"};
static_assert(kBars.size() == 19, "the digits, the hyphen and CC1-CC8");
constexpr int kHyphen = 10;
constexpr int kPad = 14; // CC4

std::string value_pattern(int value) {
    std::string pattern;
    for (char b : kBars[static_cast<std::size_t>(value)]) {
        pattern += 's';
        pattern += b;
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

std::string char_pattern(char c) {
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

std::string check_pattern(char code) {
    if (code >= '0' && code <= '9') return value_pattern(code - '0');
    if (code >= 'A' && code <= 'I') return value_pattern(kHyphen + code - 'A');
    return {};
}

int char_value(char c) {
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

char check_code(std::string_view text) {
    int sum = 0;
    for (char c : text) sum += char_value(c);
    const int value = (19 - sum % 19) % 19;
    return value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + value - kHyphen);
}

Symbol encode(std::string_view text) {
    Symbol s;
    s.pattern.elements.reserve((text.size() + 1) * 12 + 14);
    s.pattern.add(kStart);
    for (char c : text) s.pattern.add(char_pattern(c));
    s.check = check_code(text);
    s.pattern.add(check_pattern(s.check));
    s.pattern.add(kStop);
    return s;
}

} // namespace japanpost

// ---- Australia Post ----

namespace auspost {

namespace {

// Bar values '0'-'3' as elements, each followed by a gap.
std::string elements(std::string_view bars) {
    static constexpr char kKinds[4] = {'c', 'a', 'd', 't'};
    std::string pattern;
    for (char b : bars) {
        pattern += kKinds[b - '0'];
        pattern += 's';
    }
    return pattern;
}

bool all_digits(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The customer information field of `n_length` N or `c_length` C characters. `source` gets the
// text whose parity the symbol carries: with 'z' fillers for a text field that is not full.
void customer(Symbol& s, std::string& source, std::size_t n_length, std::size_t c_length, bool filler_after_n) {
    std::string& text = s.text;
    if (text.size() <= kSortingLength) {
        s.numeric_info = false;
        for (std::size_t i = 0; i < c_length; ++i) {
            s.pattern.add(c_pattern('z'));
            source += 'z';
        }
        s.pattern.add(kFiller);
        return;
    }
    if (all_digits(text, kSortingLength)) {
        s.numeric_info = true;
        text.resize(kSortingLength + n_length, ' ');
        for (std::size_t i = kSortingLength; i < text.size(); ++i) s.pattern.add(n_pattern(text[i]));
        source = text;
        if (filler_after_n) s.pattern.add(kFiller);
        return;
    }
    if (text.size() > kSortingLength + c_length) text.resize(kSortingLength + c_length);
    s.numeric_info = false;
    for (std::size_t i = kSortingLength; i < text.size(); ++i) s.pattern.add(c_pattern(text[i]));
    for (std::size_t painted = text.size() - kSortingLength; painted < c_length; ++painted) {
        s.pattern.add(c_pattern('z'));
        source += 'z';
    }
    if (text.size() == kSortingLength + c_length) source = text;
    s.pattern.add(kFiller);
}

} // namespace

std::string_view format_code(int format) {
    switch (format) {
    case kStandard:
    case kStandardAlso: return "11";
    case kCustomer2: return "59";
    case kCustomer3: return "62";
    case kReplyPaid: return "45";
    default: return "";
    }
}

std::string n_pattern(char c) { return elements(CReedSolomon::n_bars(c)); }

std::string c_pattern(char c) { return elements(CReedSolomon::c_bars(c)); }

std::string parity_pattern(int symbol) {
    if (symbol < 0 || symbol > 63) return {};
    const char bars[3] = {static_cast<char>('0' + symbol / 16), static_cast<char>('0' + symbol / 4 % 4),
                          static_cast<char>('0' + symbol % 4)};
    return elements(std::string_view(bars, 3));
}

Symbol encode(int format, std::string_view filtered) {
    Symbol s;
    s.text = std::string(filtered);
    const std::string_view code = format_code(format);
    if (code.empty()) return s;
    std::string source = s.text;
    s.pattern.add(kStart);
    s.pattern.add(n_pattern(code[0]) + n_pattern(code[1]));
    for (std::size_t i = 0; i < kSortingLength && i < s.text.size(); ++i) s.pattern.add(n_pattern(s.text[i]));
    switch (format) {
    case kCustomer2: customer(s, source, 8, 5, false); break;
    case kCustomer3: customer(s, source, 15, 10, true); break;
    default: s.pattern.add(kFiller); break;
    }
    auto tail = [&](std::size_t n) {
        return source.size() >= n ? std::string_view(source).substr(source.size() - n) : std::string_view(source);
    };
    const std::string_view sorting = std::string_view(source).substr(0, std::min(source.size(), kSortingLength));
    CApBars bars;
    switch (format) {
    case kCustomer2:
        bars = s.numeric_info ? CReedSolomon::encode_c2_numeric("59", sorting, tail(8))
                              : CReedSolomon::encode_c2_text("59", sorting, tail(5));
        break;
    case kCustomer3:
        bars = s.numeric_info ? CReedSolomon::encode_c3_numeric("62", sorting, tail(15))
                              : CReedSolomon::encode_c3_text("62", sorting, tail(10));
        break;
    default: bars = CReedSolomon::encode_standard(code, s.text); break;
    }
    s.parity = CReedSolomon::add_parity(bars.bars);
    for (int i = 3; i >= 0; --i) s.pattern.add(parity_pattern(s.parity[static_cast<std::size_t>(i)]));
    s.pattern.add(kStop);
    return s;
}

} // namespace auspost

} // namespace zelmark::encoders
