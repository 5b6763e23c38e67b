#include "zelmark/barcode/encoders/QrMaskChoice.h"

#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace zelmark::qrmask {

namespace {

constexpr int kMaxWidth = 177;
constexpr int kWords = 3; // 64-bit words of the widest line
constexpr int kMasks = 8;
constexpr int kPeriod = 12; // every mask pattern repeats every 12 rows and every 12 columns

// One row or column of modules: bit i of word i / 64 is module i.
using Line = std::array<std::uint64_t, kWords>;

// Whether mask `mask` darkens/lightens the module in row `y`, column `x`.
bool flips(int mask, int y, int x) {
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (y / 2 + x / 3) % 2 == 0;
    case 5: return (x * y) % 2 + (x * y) % 3 == 0;
    case 6: return ((x * y) % 2 + (x * y) % 3) % 2 == 0;
    default: return ((x * y) % 3 + (x + y) % 2) % 2 == 0;
    }
}

// Each mask's flips along a row (rows[m][y % 12], bit x) and down a column (columns[m][x % 12], bit y).
struct Patterns {
    Line rows[kMasks][kPeriod] = {};
    Line columns[kMasks][kPeriod] = {};
};

const Patterns& patterns() {
    static const Patterns p = [] {
        Patterns t;
        for (int m = 0; m < kMasks; ++m)
            for (int r = 0; r < kPeriod; ++r)
                for (int i = 0; i < kWords * 64; ++i) {
                    if (flips(m, r, i)) t.rows[m][r][i / 64] |= std::uint64_t{1} << (i % 64);
                    if (flips(m, i, r)) t.columns[m][r][i / 64] |= std::uint64_t{1} << (i % 64);
                }
        return t;
    }();
    return p;
}

void set(Line& line, int i) { line[i / 64] |= std::uint64_t{1} << (i % 64); }
void clear(Line& line, int i) { line[i / 64] &= ~(std::uint64_t{1} << (i % 64)); }
bool test(const Line& line, int i) { return (line[i / 64] >> (i % 64)) & 1; }

// The 30 modules of the two copies of the format information: column, row and bit (0 = least
// significant).
struct FormatModule {
    int x, y, bit;
};
std::array<FormatModule, 30> format_modules(int width) {
    std::array<FormatModule, 30> f{};
    int n = 0;
    for (int i = 0; i <= 5; ++i) f[n++] = {8, i, i};
    f[n++] = {8, 7, 6};
    f[n++] = {8, 8, 7};
    f[n++] = {7, 8, 8};
    for (int i = 9; i < 15; ++i) f[n++] = {14 - i, 8, i};
    for (int i = 0; i < 8; ++i) f[n++] = {width - 1 - i, 8, i};
    for (int i = 8; i < 15; ++i) f[n++] = {8, width - 15 + i, i};
    return f;
}

// The first module at or after `from` whose colour is not `dark`, or `width`.
int next_change(const Line& line, int from, bool dark, int words, int width) {
    int w = from / 64;
    std::uint64_t bits = (dark ? ~line[w] : line[w]) & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
        if (++w == words) return width;
        bits = dark ? ~line[w] : line[w];
    }
    const int at = w * 64 + std::countr_zero(bits);
    return at < width ? at : width;
}

// Runs of one colour (penalty 3 for five modules, one more for each further module) and
// finder-like dark runs 1:1:3:1:1 with a light run four times as wide on one side or the line's
// end. The runs alternate light and dark with the dark runs at odd places: a line that starts
// dark starts with a placeholder.
int line_penalty(const Line& line, int words, int width) {
    int run[kMaxWidth + 2];
    int n = 0;
    bool dark = line[0] & 1;
    if (dark) run[n++] = -1;
    for (int at = 0; at < width; dark = !dark) {
        const int next = next_change(line, at, dark, words, width);
        run[n++] = next - at;
        at = next;
    }
    int penalty = 0;
    for (int i = 0; i < n; ++i) {
        if (run[i] >= 5) penalty += 3 + run[i] - 5;
        if ((i & 1) && i >= 3 && i < n - 2 && run[i] % 3 == 0) {
            const int f = run[i] / 3;
            if (run[i - 2] == f && run[i - 1] == f && run[i + 1] == f && run[i + 2] == f &&
                (i == 3 || run[i - 3] >= 4 * f || i + 4 >= n || run[i + 3] >= 4 * f))
                penalty += 40;
        }
    }
    return penalty;
}

// Penalty 3 for each 2 x 2 block of one colour.
int block_penalty(const Line* rows, int words, int width) {
    const int last_bits = width - 64 * (words - 1);
    const std::uint64_t last_mask = last_bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << last_bits) - 1;
    int blocks = 0;
    for (int y = 1; y < width; ++y) {
        std::uint64_t dark_carry = 0, light_carry = 0;
        for (int w = 0; w < words; ++w) {
            const std::uint64_t a = rows[y][w], b = rows[y - 1][w];
            const std::uint64_t dark = a & b, light = ~(a | b) & (w == words - 1 ? last_mask : ~std::uint64_t{0});
            // Bit x: modules x - 1 and x of both rows.
            blocks += std::popcount((dark & ((dark << 1) | dark_carry)) | (light & ((light << 1) | light_carry)));
            dark_carry = dark >> 63;
            light_carry = light >> 63;
        }
    }
    return 3 * blocks;
}

// The symbol's rows and columns with mask `mask` and its format information.
struct Masked {
    Line rows[kMaxWidth];
    Line columns[kMaxWidth];
};

struct Symbol {
    int width = 0;
    int words = 0;
    // Function modules (dark ones) and the data area (bits set) with its unmasked modules, as
    // rows and as columns; the format information's modules are left out of both.
    Line fixed[kMaxWidth], area[kMaxWidth], data[kMaxWidth];
    Line fixed_t[kMaxWidth], area_t[kMaxWidth], data_t[kMaxWidth];
    std::array<FormatModule, 30> format{};

    void mask(int m, int level_bits, Masked& out) const {
        const Patterns& p = patterns();
        for (int i = 0; i < width; ++i) {
            const Line& pr = p.rows[m][i % kPeriod];
            const Line& pc = p.columns[m][i % kPeriod];
            for (int w = 0; w < words; ++w) {
                out.rows[i][w] = fixed[i][w] | (area[i][w] & (data[i][w] ^ pr[w]));
                out.columns[i][w] = fixed_t[i][w] | (area_t[i][w] & (data_t[i][w] ^ pc[w]));
            }
        }
        const int bits = format_bits(level_bits, m);
        for (const FormatModule& f : format)
            if ((bits >> f.bit) & 1) {
                set(out.rows[f.y], f.x);
                set(out.columns[f.x], f.y);
            }
    }
};

} // namespace

int format_bits(int level_bits, int mask) {
    const int data = ((level_bits & 3) << 3) | (mask & 7);
    int rem = data << 10;
    for (int i = 14; i >= 10; --i)
        if ((rem >> i) & 1) rem ^= 0x537 << (i - 10);
    return ((data << 10) | rem) ^ 0x5412;
}

int apply_best_mask(const unsigned char* frame, int width, int level_bits, CModuleMatrix& out) {
    // Large for the stack of a worker thread: one per thread, kept.
    thread_local Symbol s;
    thread_local Masked m;
    s.width = width;
    s.words = (width + 63) / 64;
    for (int i = 0; i < width; ++i)
        s.fixed[i] = s.area[i] = s.data[i] = s.fixed_t[i] = s.area_t[i] = s.data_t[i] = Line{};
    const unsigned char* p = frame;
    for (int y = 0; y < width; ++y)
        for (int x = 0; x < width; ++x, ++p) {
            if (*p & 0x80) {
                if (*p & 1) {
                    set(s.fixed[y], x);
                    set(s.fixed_t[x], y);
                }
            } else {
                set(s.area[y], x);
                set(s.area_t[x], y);
                // Undo mask 0.
                if (((*p & 1) != 0) != ((x + y) % 2 == 0)) {
                    set(s.data[y], x);
                    set(s.data_t[x], y);
                }
            }
        }
    s.format = format_modules(width);
    for (const FormatModule& f : s.format) {
        clear(s.fixed[f.y], f.x);
        clear(s.fixed_t[f.x], f.y);
    }

    const int modules = width * width;
    int best = 0, least = INT_MAX;
    for (int k = 0; k < kMasks; ++k) {
        s.mask(k, level_bits, m);
        int dark = 0;
        for (int y = 0; y < width; ++y)
            for (int w = 0; w < s.words; ++w) dark += std::popcount(m.rows[y][w]);
        // Dark modules as a rounded percentage: 10 for every 5 away from 50.
        const int percent = (200 * dark + modules) / modules / 2;
        int penalty = std::abs(percent - 50) / 5 * 10;
        // Each part adds: stop as soon as this mask cannot be the best.
        penalty += block_penalty(m.rows, s.words, width);
        for (int i = 0; i < width && penalty < least; ++i)
            penalty += line_penalty(m.rows[i], s.words, width) + line_penalty(m.columns[i], s.words, width);
        if (penalty < least) {
            least = penalty;
            best = k;
        }
    }

    s.mask(best, level_bits, m);
    out.reset(width, width);
    for (int y = 0; y < width; ++y) {
        std::uint8_t* row = out.row(y);
        for (int x = 0; x < width; ++x) row[x] = test(m.rows[y], x) ? 1 : 0;
    }
    return best;
}

} // namespace zelmark::qrmask
