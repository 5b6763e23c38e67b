#include "zelmark/barcode/encoders/CPdf417Encoder.h"

#include "zelmark/barcode/encoders/Pdf417Clusters.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace zelmark {

namespace {

constexpr int kPrime = 929;
constexpr int kTextLatch = 900;
constexpr int kByteLatch = 901;
constexpr int kByteLatch6 = 924;
constexpr int kByteShift = 913;
constexpr int kPad = 900;
constexpr int kEciCharacterSet = 927;

constexpr std::uint32_t kStartPattern = 0x1fea8; // 17 modules: 8 1 1 1 1 1 1 3
constexpr std::uint32_t kStopPattern = 0x3fa29;  // 18 modules: 7 1 1 3 1 1 1 2 1

enum SubMode : std::uint8_t { kAlpha, kLower, kMixed, kPunct, kNone };

// Text compaction codes.
constexpr int kLowerLatchOrAlphaShift = 27;
constexpr int kMixedLatchOrAlphaLatch = 28;
constexpr int kPunctShift = 29;

struct TextEntry {
    SubMode mode = kNone;
    std::uint8_t value = 0;
};

// The sub-mode and value of each character that text compaction takes.
const std::array<TextEntry, 128>& text_table() {
    static const std::array<TextEntry, 128> table = [] {
        std::array<TextEntry, 128> t;
        t.fill(TextEntry{kNone, 0});
        for (int i = 0; i < 26; ++i) {
            t['A' + i] = {kAlpha, static_cast<std::uint8_t>(i)};
            t['a' + i] = {kLower, static_cast<std::uint8_t>(i)};
        }
        for (int i = 0; i < 10; ++i) t['0' + i] = {kMixed, static_cast<std::uint8_t>(i)};
        const char* mixed = " &,:#-.$/+%*=^";
        const std::uint8_t mixed_values[] = {26, 10, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
        for (int i = 0; mixed[i]; ++i) t[static_cast<unsigned char>(mixed[i])] = {kMixed, mixed_values[i]};
        const char* punct = ";<>@[\\]_`~!\"|()?{}'";
        const std::uint8_t punct_values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 21, 23, 24, 25, 26, 27, 28};
        for (int i = 0; punct[i]; ++i) t[static_cast<unsigned char>(punct[i])] = {kPunct, punct_values[i]};
        t['\r'] = {kMixed, 11};
        t['\t'] = {kMixed, 12};
        t['\n'] = {kPunct, 15};
        return t;
    }();
    return table;
}

bool is_lead_byte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Coefficients g0 .. g(k-1) of the generator (x - 3)(x - 3^2)...(x - 3^k) over GF(929), k = 2^(level+1).
const std::vector<int>& generator(int level) {
    static const std::array<std::vector<int>, 9> tables = [] {
        std::array<std::vector<int>, 9> all;
        for (int l = 0; l <= 8; ++l) {
            const int k = 2 << l;
            std::vector<int> g{1}; // g[i] = coefficient of x^i
            int root = 1;
            for (int i = 1; i <= k; ++i) {
                root = root * 3 % kPrime;
                std::vector<int> next(g.size() + 1, 0);
                for (std::size_t j = 0; j < g.size(); ++j) {
                    next[j + 1] = (next[j + 1] + g[j]) % kPrime;
                    next[j] = (next[j] + (kPrime - root) * g[j]) % kPrime;
                }
                g = std::move(next);
            }
            g.pop_back(); // the leading 1
            all[l] = std::move(g);
        }
        return all;
    }();
    return tables[level];
}

} // namespace

namespace {

bool in_table(const std::array<TextEntry, 128>& table, unsigned char c) { return c < 128 && table[c].mode != kNone; }

// The sub-modes text compaction is in; a latch to text compaction starts in Alpha.
struct TextState {
    SubMode mode = kAlpha; // the current sub-mode
    SubMode back = kAlpha; // the sub-mode that an alpha shift returns to
};

// Appends the text compaction values of the bytes from `i` on, up to the first one outside the
// table, going on from `state` (a byte shifted out between two characters leaves it as it is).
// The index of that byte, or the size.
std::size_t text_run(std::string_view bytes, std::size_t i, TextState& state, std::vector<int>& values) {
    const auto& table = text_table();
    SubMode mode = state.mode;
    SubMode back = state.back;
    for (; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 128 || table[c].mode == kNone) break;
        const TextEntry e = table[c];
        if (back == kLower && mode == kAlpha) mode = kLower; // end of a one-character alpha shift
        if (e.mode == mode) {
            values.push_back(e.value);
        } else if (e.mode == kPunct) {
            values.push_back(kPunctShift);
            values.push_back(e.value);
        } else if (e.mode == kMixed) {
            values.push_back(kMixedLatchOrAlphaLatch);
            values.push_back(e.value);
            mode = kMixed;
        } else if (e.mode == kLower) {
            values.push_back(kLowerLatchOrAlphaShift);
            values.push_back(e.value);
            mode = kLower;
            back = kLower;
        } else { // alpha
            if (mode == kLower) values.push_back(kLowerLatchOrAlphaShift);
            if (mode == kMixed) {
                values.push_back(kMixedLatchOrAlphaLatch);
                back = kAlpha;
            }
            values.push_back(e.value);
            mode = kAlpha;
        }
    }
    state = {mode, back};
    return i;
}

// The values paired into codewords; an odd count gets a final punctuation shift.
void pair_values(std::vector<int>& values, std::vector<int>& out) {
    if (values.size() % 2) values.push_back(kPunctShift);
    for (std::size_t i = 0; i < values.size(); i += 2) out.push_back(30 * values[i] + values[i + 1]);
    values.clear();
}

// Byte compaction of the bytes (after a 901 or 924 latch): each whole group of 6 bytes as five
// base-900 digits, most significant first, and each byte after the last group as one codeword.
void byte_codewords(std::string_view bytes, std::vector<int>& out) {
    std::size_t i = 0;
    for (; i + 6 <= bytes.size(); i += 6) {
        std::uint64_t v = 0;
        for (std::size_t j = 0; j < 6; ++j) v = (v << 8) | static_cast<unsigned char>(bytes[i + j]);
        int digits[5];
        for (int d = 4; d >= 0; --d) {
            digits[d] = static_cast<int>(v % 900);
            v /= 900;
        }
        out.insert(out.end(), digits, digits + 5);
    }
    for (; i < bytes.size(); ++i) out.push_back(static_cast<unsigned char>(bytes[i]));
}

int byte_latch(std::size_t count) { return count % 6 == 0 ? kByteLatch6 : kByteLatch; }

} // namespace

std::vector<int> CPdf417Encoder::text_values(std::string_view bytes) {
    std::vector<int> values;
    values.reserve(bytes.size() * 2);
    TextState state;
    for (std::size_t i = text_run(bytes, 0, state, values); i < bytes.size();
         i = text_run(bytes, i + 1, state, values)) {}
    return values;
}

std::vector<int> CPdf417Encoder::compact(std::string_view bytes) {
    std::vector<int> list;
    list.reserve(bytes.size() + 2);
    list.push_back(0); // the symbol length descriptor, below
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return is_lead_byte(static_cast<unsigned char>(c)); })) {
        list.push_back(byte_latch(bytes.size()));
        byte_codewords(bytes, list);
    } else {
        // Text compaction; a byte outside its table is shifted into byte compaction (913) alone,
        // and a run of them latched into it (901 or 924), text compaction latched again after it.
        const auto& table = text_table();
        auto byte_run_end = [&](std::size_t from) {
            while (from < bytes.size() && !in_table(table, static_cast<unsigned char>(bytes[from]))) ++from;
            return from;
        };
        std::vector<int> values;
        values.reserve(bytes.size() * 2);
        TextState state;
        const std::size_t first_run = byte_run_end(0);
        bool in_text = first_run < 2;
        list.push_back(in_text ? kTextLatch : byte_latch(first_run));
        std::size_t i = 0;
        while (i < bytes.size()) {
            if (in_table(table, static_cast<unsigned char>(bytes[i]))) {
                if (!in_text) {
                    list.push_back(kTextLatch);
                    state = TextState{};
                    in_text = true;
                }
                i = text_run(bytes, i, state, values);
                continue;
            }
            const std::size_t end = byte_run_end(i);
            pair_values(values, list);
            if (end - i == 1 && in_text) {
                list.push_back(kByteShift);
                list.push_back(static_cast<unsigned char>(bytes[i]));
            } else {
                if (in_text) list.push_back(byte_latch(end - i));
                byte_codewords(bytes.substr(i, end - i), list);
                in_text = false;
            }
            i = end;
        }
        pair_values(values, list);
    }
    list[0] = static_cast<int>(list.size());
    return list;
}

int CPdf417Encoder::automatic_level(int n) {
    if (n <= 40) return 2;
    if (n <= 160) return 3;
    if (n <= 320) return 4;
    if (n <= 863) return 5;
    return 7;
}

std::vector<int> CPdf417Encoder::error_correction(const std::vector<int>& data, int level) {
    const std::vector<int>& g = generator(level);
    const int k = static_cast<int>(g.size());
    // The remainders are left unreduced until the end: each step adds less than 929 x 929 to a
    // term, so 64 bits hold any symbol's sums, and only the term that gives the next factor is
    // reduced a step.
    std::vector<std::uint64_t> c(static_cast<std::size_t>(k), 0);
    constexpr std::uint64_t kSquare = std::uint64_t(kPrime) * kPrime;
    for (int d : data) {
        const std::uint64_t t = (static_cast<std::uint64_t>(d) + c[k - 1]) % kPrime;
        for (int j = k - 1; j >= 1; --j) c[j] = c[j - 1] + (kSquare - t * static_cast<std::uint64_t>(g[j]));
        c[0] = kSquare - t * static_cast<std::uint64_t>(g[0]);
    }
    std::vector<int> out(k);
    for (int j = 0; j < k; ++j) {
        const int r = static_cast<int>(c[j] % kPrime);
        out[k - 1 - j] = r ? kPrime - r : 0;
    }
    return out;
}

int CPdf417Encoder::left_row_indicator(int r, int rows, int columns, int level) {
    const int q = 30 * (r / 3);
    switch (r % 3) {
    case 0: return q + (rows - 1) / 3;
    case 1: return q + 3 * level + (rows - 1) % 3;
    default: return q + columns - 1;
    }
}

int CPdf417Encoder::right_row_indicator(int r, int rows, int columns, int level) {
    const int q = 30 * (r / 3);
    switch (r % 3) {
    case 0: return q + columns - 1;
    case 1: return q + (rows - 1) / 3;
    default: return q + 3 * level + (rows - 1) % 3;
    }
}

namespace {

// The eight modules of a byte of a pattern, its highest bit first.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kModuleBytes = [] {
    std::array<std::array<std::uint8_t, 8>, 256> t{};
    for (int v = 0; v < 256; ++v)
        for (int i = 0; i < 8; ++i) t[v][i] = static_cast<std::uint8_t>((v >> (7 - i)) & 1);
    return t;
}();

} // namespace

CModuleMatrix CPdf417Encoder::build_matrix(const std::vector<int>& sequence, int rows, int columns, int level,
                                           bool truncated) {
    const int width = truncated ? 17 * (columns + 2) + 1 : 17 * (columns + 4) + 1;
    CModuleMatrix m(width, rows);
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t* cluster = kPdf417Clusters[r % 3];
        std::uint8_t* out = m.row(r);
        auto put = [&](std::uint32_t pattern, int modules) {
            int b = modules;
            for (; b >= 8; b -= 8, out += 8) std::memcpy(out, kModuleBytes[(pattern >> (b - 8)) & 0xFF].data(), 8);
            while (b > 0) *out++ = (pattern >> --b) & 1;
        };
        put(kStartPattern, 17);
        put(cluster[left_row_indicator(r, rows, columns, level) % kPrime], 17);
        for (int c = 0; c < columns; ++c) put(cluster[sequence[static_cast<std::size_t>(r) * columns + c]], 17);
        if (truncated) {
            put(1, 1);
        } else {
            put(cluster[right_row_indicator(r, rows, columns, level) % kPrime], 17);
            put(kStopPattern, 18);
        }
    }
    return m;
}

std::optional<CPdf417Symbol> CPdf417Encoder::encode(std::string_view text, const CPdf417Settings& settings) {
    error_text_.clear();
    const encoders::SymbolBytes data = encoders::symbol_bytes(text);
    if (data.bytes.size() > kMaxTextLength) {
        error_text_ = kOverCapacity;
        return std::nullopt;
    }
    CPdf417Symbol s;
    s.codewords = compact(data.bytes);
    if (data.eci != encoders::kEciNone) { // the character set's ECI before the data
        s.codewords.insert(s.codewords.begin() + 1, {kEciCharacterSet, data.eci});
        s.codewords[0] += 2;
    }
    const int n = static_cast<int>(s.codewords.size());
    s.security_level = settings.automatic_level ? automatic_level(n) : std::clamp(settings.security_level, 0, 8);
    const int e = 2 << s.security_level;
    int total = n + e;
    auto rows_for = [&](int columns) { return std::max(3, (total + columns - 1) / columns); };
    if (settings.automatic_columns) {
        s.columns = 1;
        s.rows = rows_for(s.columns);
        while (s.rows > kMaxRows) {
            ++s.columns;
            s.rows = rows_for(s.columns);
        }
        if (s.columns > kMaxColumns) {
            error_text_ = kOverCapacity;
            return std::nullopt;
        }
    } else {
        s.columns = std::max(1, settings.columns);
        s.rows = rows_for(s.columns);
        if (s.rows > kMaxRows) {
            error_text_ = kOverSetCapacity;
            return std::nullopt;
        }
    }
    s.rows = std::max(s.rows, settings.row_minimum);
    total = s.rows * s.columns;
    if (total > kMaxCodewords) {
        error_text_ = kOverCapacity;
        return std::nullopt;
    }
    const int pads = total - e - n;
    s.codewords.insert(s.codewords.end(), pads, kPad);
    s.codewords[0] += pads;
    s.sequence = s.codewords;
    const std::vector<int> ec = error_correction(s.codewords, s.security_level);
    s.sequence.insert(s.sequence.end(), ec.begin(), ec.end());
    s.truncated = settings.truncated;
    s.matrix = build_matrix(s.sequence, s.rows, s.columns, s.security_level, s.truncated);
    return s;
}

} // namespace zelmark
