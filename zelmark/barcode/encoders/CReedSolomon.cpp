/*
 * Builds the bars of a customer barcode as a string of digits '0' to '3', one per bar, in one of
 * three fixed layouts. Each public encode call passes its layout and its text or numeric choice to
 * build, which fills a Writer from left to right through the character tables n_bars and c_bars.
 * The parity comes after the data fields because parity_of reads the finished bars back, three to
 * a GF(64) symbol. The first failing field ends the work, and its error number goes out with the
 * bars written so far.
 */
#include "zelmark/barcode/encoders/CReedSolomon.h"

#include <cstdint>

namespace zelmark {

namespace {

constexpr std::string_view kStartStop = "13";

// GF(64) with the field polynomial x^6 + x + 1.
const std::array<std::array<std::uint8_t, 64>, 64>& multiplication() {
    // Shift-and-add multiplication: x doubles with each bit of b, and a result reaching bit 6 is
    // folded back by 0x43, the field polynomial, so it stays below 64. For 32 times 2, x becomes
    // 64, then 64 ^ 67 = 3.
    static const auto table = [] {
        std::array<std::array<std::uint8_t, 64>, 64> t{};
        for (int a = 0; a < 64; ++a)
            for (int b = 0; b < 64; ++b) {
                int p = 0, x = a;
                for (int bit = 0; bit < 6; ++bit) {
                    if (b & (1 << bit)) p ^= x;
                    x <<= 1;
                    if (x & 0x40) x ^= 0x43;
                }
                t[a][b] = static_cast<std::uint8_t>(p);
            }
        return t;
    }();
    return table;
}

// Generator coefficients from the constant term up (the x^4 coefficient is 1).
constexpr int kGenerator[5] = {48, 17, 29, 30, 1};

// Positions count from 1. The data bars run from 3 to the bar before parity, and their number must
// divide by three, since parity_of reads them as triples: 24 - 3 = 21 bars give 7 symbols in the
// 37-bar layout.
struct Layout {
    int bars;
    int info_end; // last bar of the customer information field (0 = none)
    int filler;   // the filler bar (0 = none)
    int parity;   // first parity bar
};

// Twelve parity bars and two stop bars end each layout, so bars must equal parity + 13, as in 24 +
// 13 = 37.
constexpr Layout kStandard{37, 0, 23, 24};
constexpr Layout kC2{52, 38, 0, 39};
constexpr Layout kC3{67, 53, 53, 54};

// Bars are written at 1-based positions.
class Writer {
public:
    explicit Writer(int bars) : bars_(static_cast<std::size_t>(bars), ' ') {}
    std::string& bars() { return bars_; }
    char& at(int position) { return bars_[static_cast<std::size_t>(position - 1)]; }

    // Copies bars into first..last; a character other than '0'..'3' gives a blank and error 4; the
    // rest of the range becomes '3'.
    int copy(std::string_view bars, int first, int last) {
        if (first < 1 || last > static_cast<int>(bars_.size()) || first > last) return CReedSolomon::kBadRange;
        int error = CReedSolomon::kOk;
        int pos = first;
        for (char b : bars) {
            // Bars beyond the range are dropped without an error.
            if (pos > last) break;
            if (b >= '0' && b <= '3') {
                at(pos++) = b;
            } else {
                at(pos++) = ' ';
                error = CReedSolomon::kBadCharacter;
            }
        }
        for (; pos <= last; ++pos) at(pos) = '3';
        return error;
    }

    // An N field that must be filled exactly by the text's first characters.
    int n_field(std::string_view text, int first, int last) {
        if (first < 1 || last > static_cast<int>(bars_.size()) || first > last) return CReedSolomon::kBadRange;
        int error = CReedSolomon::kOk;
        int pos = first;
        for (char c : text) {
            // Characters beyond the field are ignored, while a short text leaves pos before last +
            // 1 and fails below: bars 3 to 6 take two characters, so "1" stops at 5 and gives
            // kBadRange.
            if (pos + 1 > last) break;
            const std::string_view n = CReedSolomon::n_bars(c);
            at(pos) = n.empty() ? ' ' : n[0];
            at(pos + 1) = n.empty() ? ' ' : n[1];
            if (n.empty()) error = CReedSolomon::kBadCharacter;
            pos += 2;
        }
        if (pos != last + 1) return CReedSolomon::kBadRange;
        return error;
    }

    // A C field: characters while three bars still fit, the rest of the field trackers.
    int c_field(std::string_view text, int first, int last) {
        if (first < 1 || last > static_cast<int>(bars_.size()) || first > last) return CReedSolomon::kBadRange;
        int error = CReedSolomon::kOk;
        int pos = first;
        for (char c : text) {
            // A character must fit whole, so bars 23 to 38 take five characters and leave bar 38
            // as a tracker.
            if (pos + 2 > last) break;
            const std::string_view t = CReedSolomon::c_bars(c);
            for (int i = 0; i < 3; ++i) at(pos + i) = t.empty() ? ' ' : t[static_cast<std::size_t>(i)];
            if (t.empty()) error = CReedSolomon::kBadCharacter;
            pos += 3;
        }
        for (; pos <= last; ++pos) at(pos) = '3';
        return error;
    }

private:
    std::string bars_;
};

// Reads three bars as base-4 digits, the first the most significant: "213" is 2 * 16 + 1 * 4 + 3 =
// 39. A bar outside '0' to '3' sets bad and makes the whole triple 0; bad is not cleared here, so
// one flag gathers the result of several calls.
int symbol_of(std::string_view triple, bool& bad) {
    int v = 0;
    for (char b : triple) {
        if (b < '0' || b > '3') {
            bad = true;
            return 0;
        }
        v = v * 4 + (b - '0');
    }
    return v;
}

// Divides the data, taken as a polynomial with the first triple at the highest degree, by the
// generator and keeps the remainder in a shift register of four symbols. The generator's roots are
// the powers 1 to 4 of the element 2, so its coefficients depend on the field polynomial.
std::array<int, 4> parity_of(std::string_view bars, int data_triples, bool& bad) {
    const auto& mul = multiplication();
    std::array<int, 4> p{}; // p[i] = coefficient of x^i of the remainder
    for (int t = 0; t < data_triples; ++t) {
        // The offset of 2 skips the start bars, which the parity does not cover.
        const int s = symbol_of(bars.substr(2 + 3 * static_cast<std::size_t>(t), 3), bad);
        const int feedback = s ^ p[3];
        // Runs downwards so that p[i - 1] still holds its value from before this step; p[0] is
        // replaced last.
        for (int i = 3; i > 0; --i) p[i] = p[i - 1] ^ mul[feedback][kGenerator[i]];
        p[0] = mul[feedback][kGenerator[0]];
    }
    return p;
}

CApBars build(const Layout& layout, std::string_view code, std::string_view sorting_code, std::string_view info,
              bool numeric) {
    Writer w(layout.bars);
    CApBars out;
    // Moves the bars out of the Writer, so it has to be the last step of a build.
    auto done = [&](int error) {
        out.bars = std::move(w.bars());
        out.error = error;
        return out;
    };
    if (int e = w.copy(kStartStop, 1, 2)) return done(e);
    // A short text and an unknown character are both reported under the number of the field.
    if (w.n_field(code, 3, 6)) return done(CReedSolomon::kBadFormatCode);
    if (w.n_field(sorting_code, 7, 22)) return done(CReedSolomon::kBadSortingCode);
    if (layout.info_end) {
        // Numeric fields take two bars a character and need an even range. With a filler they end
        // one bar early: 23 to 52 holds 15 characters and bar 53 is the filler. Text runs on to
        // 53, ten characters and one tracker.
        const int last = layout.filler ? (numeric ? layout.info_end - 1 : layout.info_end) : layout.info_end;
        const int e = numeric ? w.n_field(info, 23, last) : w.c_field(info, 23, last);
        if (e) return done(CReedSolomon::kBadCustomerInfo);
    }
    // Text in the 67-bar layout has already filled this bar through c_field. The 37-bar layout has
    // no information field and needs the tracker to complete its seventh triple.
    if (layout.filler && (layout.info_end == 0 || numeric)) {
        if (int e = w.copy("3", layout.filler, layout.filler)) return done(e);
    }
    bool bad = false;
    const std::array<int, 4> p = parity_of(w.bars(), (layout.parity - 3) / 3, bad);
    // p[3] goes first, and each symbol is split into base-4 digits from the top: 48 is 110000 in
    // binary and becomes "300".
    std::string parity;
    for (int i = 3; i >= 0; --i)
        for (int shift = 4; shift >= 0; shift -= 2)
            parity += static_cast<char>('0' + ((p[static_cast<std::size_t>(i)] >> shift) & 3));
    if (int e = w.copy(parity, layout.parity, layout.parity + 11)) return done(e);
    if (int e = w.copy(kStartStop, layout.bars - 1, layout.bars)) return done(e);
    return done(bad ? CReedSolomon::kBadCharacter : CReedSolomon::kOk);
}

} // namespace

// The digits count upwards in base 3. The views point to string literals, so they stay valid after
// the call.
std::string_view CReedSolomon::n_bars(char c) {
    static constexpr std::string_view digits[10] = {"00", "01", "02", "10", "11", "12", "20", "21", "22", "30"};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == ' ') return "33";
    return {};
}

std::string_view CReedSolomon::c_bars(char c) {
    // Upper-case letters count in base 3 from 000; '0' is 222 and '1' to '9' continue from 300.
    static const auto table = [] {
        // A zero first character marks an unused entry, since stored bars are the characters '0'
        // to '3'.
        std::array<std::array<char, 4>, 128> t{};
        auto put = [&](char ch, int a, int b, int d) {
            t[static_cast<unsigned char>(ch)] = {static_cast<char>('0' + a), static_cast<char>('0' + b),
                                                 static_cast<char>('0' + d), 0};
        };
        // For 'Z', i is 25 = 2 * 9 + 2 * 3 + 1, which gives "221".
        for (int i = 0; i < 26; ++i) put(static_cast<char>('A' + i), i / 9, i / 3 % 3, i % 3);
        put('0', 2, 2, 2);
        for (int i = 0; i < 9; ++i) put(static_cast<char>('1' + i), 3, i / 3, i % 3);
        put(' ', 0, 0, 3);
        put('#', 0, 1, 3);
        static constexpr const char* lower[26] = {"023", "030", "031", "032", "033", "103", "113", "123", "130",
                                                  "131", "132", "133", "203", "213", "223", "230", "231", "232",
                                                  "233", "303", "313", "323", "330", "331", "332", "333"};
        for (int i = 0; i < 26; ++i)
            put(static_cast<char>('a' + i), lower[i][0] - '0', lower[i][1] - '0', lower[i][2] - '0');
        return t;
    }();
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 128 || table[u][0] == 0) return {};
    return std::string_view(table[u].data(), 3);
}

CApBars CReedSolomon::encode_standard(std::string_view code, std::string_view sorting_code) {
    return build(kStandard, code, sorting_code, {}, true);
}

CApBars CReedSolomon::encode_c2_numeric(std::string_view code, std::string_view sorting_code, std::string_view info) {
    return build(kC2, code, sorting_code, info, true);
}

CApBars CReedSolomon::encode_c2_text(std::string_view code, std::string_view sorting_code, std::string_view info) {
    return build(kC2, code, sorting_code, info, false);
}

CApBars CReedSolomon::encode_c3_numeric(std::string_view code, std::string_view sorting_code, std::string_view info) {
    return build(kC3, code, sorting_code, info, true);
}

CApBars CReedSolomon::encode_c3_text(std::string_view code, std::string_view sorting_code, std::string_view info) {
    return build(kC3, code, sorting_code, info, false);
}

// The counts equal (parity - 3) / 3 of the matching Layout, so both must change together. Another
// length gives four zeros.
std::array<int, 4> CReedSolomon::add_parity(std::string_view bars) {
    int data_triples = 0;
    switch (bars.size()) {
    case 37: data_triples = 7; break;
    case 52: data_triples = 12; break;
    case 67: data_triples = 17; break;
    default: return {};
    }
    bool bad = false;
    return parity_of(bars, data_triples, bad);
}

} // namespace zelmark
