#include "zelmark/barcode/encoders/QrCodeModel2.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zelmark::qrcode {

namespace {

// Error-correction codewords of a block and blocks of a symbol, by level (L, M, Q, H) and version.
constexpr std::int8_t kEccPerBlock[4][41] = {
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr std::int8_t kBlocks[4][41] = {
    {-1, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8,  9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

bool alphanumeric(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '$' || c == '%' || c == '*' ||
           c == '+' || c == '-' || c == '.' || c == '/' || c == ':';
}

// Modules of a symbol that hold codewords and remainder bits.
int raw_modules(int version) {
    int n = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        n -= (25 * align - 10) * align - 55;
        if (version >= 7) n -= 36;
    }
    return n;
}

// GF(256) with x^8 + x^4 + x^3 + x^2 + 1.
struct Field {
    std::array<std::uint8_t, 256> log{};
    std::array<std::uint8_t, 512> exp{};
    constexpr Field() {
        int v = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = exp[i + 255] = static_cast<std::uint8_t>(v);
            log[v] = static_cast<std::uint8_t>(i);
            v <<= 1;
            if (v & 0x100) v ^= 0x11D;
        }
    }
    constexpr std::uint8_t mul(std::uint8_t a, std::uint8_t b) const {
        return a == 0 || b == 0 ? 0 : exp[log[a] + log[b]];
    }
};
constexpr Field kField;

// The generator polynomials of every degree up to 30 without their leading term, the highest
// power first: the roots are 2^0 .. 2^(degree - 1).
struct Generators {
    std::array<std::array<std::uint8_t, 30>, 31> g{};
    constexpr Generators() {
        for (int d = 1; d <= 30; ++d) {
            std::array<std::uint8_t, 30> r{};
            r[d - 1] = 1;
            std::uint8_t root = 1;
            for (int i = 0; i < d; ++i) {
                for (int j = 0; j < d; ++j) {
                    r[j] = kField.mul(r[j], root);
                    if (j + 1 < d) r[j] ^= r[j + 1];
                }
                root = kField.mul(root, 2);
            }
            g[d] = r;
        }
    }
};
constexpr Generators kGenerators;

// Whether mask m darkens (flips) the module in column x, row y; every mask repeats every 12
// columns and rows.
constexpr bool mask_flips(int m, int x, int y) {
    switch (m) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

constexpr int kWords = 3; // a row of up to 177 modules
using Line = std::array<std::uint64_t, kWords>;

// Each mask's flips along a line of 192 modules, for the line's index modulo 12: across a row
// (bit x of row y) and down a column (bit y of column x).
struct MaskLines {
    std::array<std::array<Line, 12>, 8> rows{}, columns{};
    constexpr MaskLines() {
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < 12; ++k)
                for (int i = 0; i < kWords * 64; ++i) {
                    if (mask_flips(m, i % 12, k)) rows[m][k][i / 64] |= std::uint64_t(1) << (i % 64);
                    if (mask_flips(m, k, i % 12)) columns[m][k][i / 64] |= std::uint64_t(1) << (i % 64);
                }
    }
};
constexpr MaskLines kMaskLines;

std::uint32_t format_bits(int level, int mask) {
    const std::uint32_t data = static_cast<std::uint32_t>(level << 3 | mask);
    std::uint32_t rem = data;
    for (int i = 0; i < 10; ++i) rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    return (data << 10 | rem) ^ 0x5412;
}

// The places of the 15 format bits, both copies: (x, y) of bit i.
void format_places(int w, int i, int xy[2][2]) {
    if (i < 8) {
        xy[0][0] = 8, xy[0][1] = i < 6 ? i : i + 1;
        xy[1][0] = w - 1 - i, xy[1][1] = 8;
    } else {
        xy[0][0] = i == 8 ? 7 : 14 - i, xy[0][1] = 8;
        xy[1][0] = 8, xy[1][1] = w - 15 + i;
    }
}

// Runs of one line of modules as libqrencode counts them: light and dark in turn from a light one,
// -1 standing for an empty light run before a dark first module.
int runs(const Line& line, int w, int* out) {
    int n = 0;
    if (line[0] & 1) out[n++] = -1;
    int start = 0;
    for (int k = 0; k < kWords && k * 64 < w - 1; ++k) {
        const std::uint64_t next = (line[k] >> 1) | (k + 1 < kWords ? line[k + 1] << 63 : 0);
        std::uint64_t t = line[k] ^ next;
        const int last = w - 2 - k * 64; // transitions after modules 0 .. w - 2
        if (last < 63) t &= (std::uint64_t(2) << last) - 1;
        while (t) {
            const int x = k * 64 + std::countr_zero(t);
            out[n++] = x + 1 - start;
            start = x + 1;
            t &= t - 1;
        }
    }
    out[n++] = w - start;
    return n;
}

// Runs of five or more, and dark 1:1:3:1:1 patterns with four light modules (or the edge) on
// one side, libqrencode's way.
int runs_penalty(const int* run, int n) {
    int demerit = 0;
    for (int i = 0; i < n; ++i) {
        if (run[i] >= 5) demerit += 3 + (run[i] - 5);
        if ((i & 1) && i >= 3 && i < n - 2 && run[i] % 3 == 0) {
            const int f = run[i] / 3;
            if (run[i - 2] == f && run[i - 1] == f && run[i + 1] == f && run[i + 2] == f) {
                if (i == 3 || run[i - 3] >= 4 * f) demerit += 40;
                else if (i + 4 >= n || run[i + 3] >= 4 * f) demerit += 40;
            }
        }
    }
    return demerit;
}

void set_bit(Line& line, int i, bool on) {
    const std::uint64_t bit = std::uint64_t(1) << (i % 64);
    if (on) line[i / 64] |= bit;
    else line[i / 64] &= ~bit;
}

} // namespace

bool one_byte_segment(std::string_view bytes) {
    bool other = false;
    int run = 0, digits = 0;
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0) return false;
        if (!alphanumeric(c)) {
            other = true;
            run = digits = 0;
            continue;
        }
        digits = c >= '0' && c <= '9' ? digits + 1 : 0;
        if (++run > 4 || digits > 2) return false;
    }
    return other;
}

std::optional<CModuleMatrix> encode_bytes(std::string_view bytes, int level) {
    static constexpr int kRow[4] = {1, 0, 3, 2}; // the tables' row of each indicator
    if (level < 0 || level > 3) return std::nullopt;
    const int row = kRow[level];
    const std::size_t n = bytes.size();

    // The smallest version that holds mode, count and bytes.
    int version = 0, data_words = 0;
    for (int v = 1; v <= 40; ++v) {
        const std::size_t bits = 4 + (v < 10 ? 8 : 16) + 8 * n;
        const int capacity = raw_modules(v) / 8 - kEccPerBlock[row][v] * kBlocks[row][v];
        if ((v >= 10 || n <= 255) && bits <= std::size_t(capacity) * 8) {
            version = v, data_words = capacity;
            break;
        }
    }
    if (version == 0) return std::nullopt;

    // Data codewords: byte mode, the count, the bytes, the terminator and the pad codewords.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(data_words), 0);
    {
        std::size_t bit = 0;
        auto put = [&](std::uint32_t value, int length) {
            for (int i = length - 1; i >= 0; --i, ++bit)
                if ((value >> i) & 1) data[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
        };
        put(4, 4);
        put(static_cast<std::uint32_t>(n), version < 10 ? 8 : 16);
        for (const char c : bytes) put(static_cast<unsigned char>(c), 8);
        // The terminator and the zeros up to a whole codeword are zero already.
        std::size_t used = (bit + 7) / 8;
        for (std::uint8_t pad = 0xEC; used < data.size(); ++used, pad ^= 0xEC ^ 0x11) data[used] = pad;
    }

    // Blocks with their error correction, interleaved.
    const int blocks = kBlocks[row][version], ecc = kEccPerBlock[row][version];
    const int raw_words = raw_modules(version) / 8;
    const int short_blocks = blocks - raw_words % blocks, short_data = raw_words / blocks - ecc;
    const std::uint8_t* gen = kGenerators.g[ecc].data();
    std::vector<std::uint8_t> ecc_words(static_cast<std::size_t>(blocks * ecc));
    std::vector<int> block_start(static_cast<std::size_t>(blocks) + 1);
    for (int b = 0, at = 0; b < blocks; ++b) {
        block_start[b] = at;
        const int len = short_data + (b >= short_blocks);
        std::uint8_t* rem = ecc_words.data() + static_cast<std::size_t>(b) * ecc;
        for (int i = 0; i < len; ++i) {
            const std::uint8_t factor = data[at + i] ^ rem[0];
            for (int j = 0; j + 1 < ecc; ++j) rem[j] = rem[j + 1];
            rem[ecc - 1] = 0;
            if (factor)
                for (int j = 0; j < ecc; ++j) rem[j] ^= kField.mul(gen[j], factor);
        }
        at += len;
    }
    std::vector<std::uint8_t> words;
    words.reserve(static_cast<std::size_t>(raw_words));
    for (int i = 0; i <= short_data; ++i)
        for (int b = 0; b < blocks; ++b)
            if (i < short_data || b >= short_blocks) words.push_back(data[block_start[b] + i]);
    for (int i = 0; i < ecc; ++i)
        for (int b = 0; b < blocks; ++b) words.push_back(ecc_words[static_cast<std::size_t>(b) * ecc + i]);

    // The function patterns, then the codewords in their zigzag.
    const int w = 4 * version + 17;
    std::vector<std::uint8_t> dark(static_cast<std::size_t>(w) * w), function(dark.size());
    auto fix = [&](int x, int y, bool on) {
        dark[static_cast<std::size_t>(y) * w + x] = on;
        function[static_cast<std::size_t>(y) * w + x] = 1;
    };
    for (int i = 0; i < w; ++i) fix(6, i, i % 2 == 0), fix(i, 6, i % 2 == 0);
    for (const auto& [cx, cy] : {std::pair{3, 3}, std::pair{w - 4, 3}, std::pair{3, w - 4}})
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = cx + dx, y = cy + dy, d = std::max(std::abs(dx), std::abs(dy));
                if (x >= 0 && x < w && y >= 0 && y < w) fix(x, y, d != 2 && d != 4);
            }
    if (version >= 2) {
        const int count = version / 7 + 2;
        const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
        std::vector<int> at(static_cast<std::size_t>(count));
        at[0] = 6;
        for (int i = count - 1, p = w - 7; i >= 1; --i, p -= step) at[i] = p;
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < count; ++j) {
                if ((i == 0 && j == 0) || (i == 0 && j == count - 1) || (i == count - 1 && j == 0)) continue;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx)
                        fix(at[i] + dx, at[j] + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
            }
    }
    for (int i = 0; i < 15; ++i) {
        int xy[2][2];
        format_places(w, i, xy);
        fix(xy[0][0], xy[0][1], false), fix(xy[1][0], xy[1][1], false);
    }
    fix(8, w - 8, true);
    if (version >= 7) {
        std::uint32_t rem = static_cast<std::uint32_t>(version);
        for (int i = 0; i < 12; ++i) rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        const std::uint32_t bits = static_cast<std::uint32_t>(version) << 12 | rem;
        for (int i = 0; i < 18; ++i) {
            const bool on = (bits >> i) & 1;
            const int a = w - 11 + i % 3, b = i / 3;
            fix(a, b, on), fix(b, a, on);
        }
    }
    {
        std::size_t bit = 0;
        const std::size_t total = words.size() * 8;
        for (int right = w - 1; right >= 1; right -= 2) {
            if (right == 6) right = 5;
            const bool upward = ((right + 1) & 2) == 0;
            for (int vert = 0; vert < w; ++vert)
                for (int j = 0; j < 2; ++j) {
                    const int x = right - j, y = upward ? w - 1 - vert : vert;
                    const std::size_t at = static_cast<std::size_t>(y) * w + x;
                    if (function[at] || bit >= total) continue;
                    dark[at] = (words[bit / 8] >> (7 - bit % 8)) & 1;
                    ++bit;
                }
        }
    }

    // Rows and columns as bits, and the mask libqrencode chooses: the least demerit, the first
    // of equals.
    std::vector<Line> data_rows(static_cast<std::size_t>(w)), data_columns(data_rows.size()),
        fixed_rows(data_rows.size()), fixed_columns(data_rows.size());
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            if (dark[at]) set_bit(data_rows[y], x, true), set_bit(data_columns[x], y, true);
            if (function[at]) set_bit(fixed_rows[y], x, true), set_bit(fixed_columns[x], y, true);
        }
    Line valid{};
    for (int i = 0; i < w; ++i) set_bit(valid, i, true);
    std::vector<Line> rows(data_rows.size()), columns(data_rows.size());
    const int words_used = (w + 63) / 64;
    auto apply = [&](int m) {
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < words_used; ++k) {
                rows[i][k] = (data_rows[i][k] ^ (kMaskLines.rows[m][i % 12][k] & ~fixed_rows[i][k])) & valid[k];
                columns[i][k] =
                    (data_columns[i][k] ^ (kMaskLines.columns[m][i % 12][k] & ~fixed_columns[i][k])) & valid[k];
            }
        const std::uint32_t format = format_bits(level, m);
        for (int i = 0; i < 15; ++i) {
            const bool on = (format >> i) & 1;
            int xy[2][2];
            format_places(w, i, xy);
            for (const auto& p : xy) set_bit(rows[p[1]], p[0], on), set_bit(columns[p[0]], p[1], on);
        }
    };
    Line pair_valid{}; // blocks of two columns x, x + 1
    for (int i = 0; i + 1 < w; ++i) set_bit(pair_valid, i, true);
    std::vector<int> run(static_cast<std::size_t>(w) + 2);
    int best = 0, least = 0;
    for (int m = 0; m < 8; ++m) {
        apply(m);
        int blacks = 0;
        for (const Line& r : rows)
            for (int k = 0; k < words_used; ++k) blacks += std::popcount(r[k]);
        const int w2 = w * w;
        const int ratio = (200 * blacks + w2) / w2 / 2;
        int demerit = std::abs(ratio - 50) / 5 * 10;
        for (int y = 1; y < w; ++y) {
            const Line& a = rows[y - 1];
            const Line& b = rows[y];
            for (int k = 0; k < words_used; ++k) {
                const std::uint64_t a1 = (a[k] >> 1) | (k + 1 < kWords ? a[k + 1] << 63 : 0);
                const std::uint64_t b1 = (b[k] >> 1) | (k + 1 < kWords ? b[k + 1] << 63 : 0);
                const std::uint64_t same = (a[k] & b[k] & a1 & b1) | ~(a[k] | b[k] | a1 | b1);
                demerit += 3 * std::popcount(same & pair_valid[k]);
            }
        }
        for (int i = 0; i < w; ++i) {
            demerit += runs_penalty(run.data(), runs(rows[i], w, run.data()));
            demerit += runs_penalty(run.data(), runs(columns[i], w, run.data()));
        }
        if (m == 0 || demerit < least) best = m, least = demerit;
    }
    apply(best);
    CModuleMatrix matrix(w, w);
    for (int y = 0; y < w; ++y) {
        std::uint8_t* out = matrix.row(y);
        for (int x = 0; x < w; ++x) out[x] = (rows[y][x / 64] >> (x % 64)) & 1;
    }
    return matrix;
}

} // namespace zelmark::qrcode
