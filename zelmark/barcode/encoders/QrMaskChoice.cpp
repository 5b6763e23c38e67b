#include "zelmark/barcode/encoders/QrMaskChoice.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zelmark::qrmask {

namespace {

constexpr int kMaxWidth = 177;
constexpr int kMasks = 8;
constexpr int kPeriod = 12; // every mask pattern repeats every 12 rows and every 12 columns
// A line's modules stand kPad bits up in its words: the eight modules before a line and the 21
// after it read as light, as the finder-like rule sees them.
constexpr int kPad = 8;
constexpr int kAfter = 21;
constexpr int kMaxWords = (kMaxWidth + kPad + kAfter + 63) / 64;

// One row or column of modules: module i is bit (i + kPad) % 64 of word (i + kPad) / 64.
using Line = std::array<std::uint64_t, kMaxWords>;

constexpr std::uint64_t kOne = 1;

// Whether mask `mask` changes the module in row `y`, column `x`.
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

void set(Line& line, int i) { line[(i + kPad) / 64] |= kOne << ((i + kPad) % 64); }
void clear(Line& line, int i) { line[(i + kPad) / 64] &= ~(kOne << ((i + kPad) % 64)); }
bool test(const Line& line, int i) { return (line[(i + kPad) / 64] >> ((i + kPad) % 64)) & 1; }

// The eight bytes, 1 or 0, of the bits of a byte, bit 0 first, as a little-endian word.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> t{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i)
            if ((b >> i) & 1) t[static_cast<std::size_t>(b)] |= kOne << (8 * i);
    return t;
}();

// Each mask's changes along a row (rows[m][y % 12]) and down a column (columns[m][x % 12]).
struct Patterns {
    Line rows[kMasks][kPeriod] = {};
    Line columns[kMasks][kPeriod] = {};
};

const Patterns& patterns() {
    static const Patterns p = [] {
        Patterns t;
        for (int m = 0; m < kMasks; ++m)
            for (int r = 0; r < kPeriod; ++r)
                for (int i = 0; i < kMaxWidth; ++i) {
                    if (flips(m, r, i)) set(t.rows[m][r], i);
                    if (flips(m, i, r)) set(t.columns[m][r], i);
                }
        return t;
    }();
    return p;
}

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

// Set bits in `v`, without the call std::popcount makes for a processor that may lack the instruction.
int bit_count(std::uint64_t v) {
    v -= (v >> 1) & 0x5555555555555555u;
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((v * 0x0101010101010101u) >> 56);
}

// The same for the few bits that mark runs and patterns.
int few_bits(std::uint64_t v) {
    int n = 0;
    for (; v != 0; v &= v - 1) ++n;
    return n;
}

// Lines of NW words: bit p of the result is bit p + k (shr) or p - k (shl) of `a`, 0 < k < 64.
template <int NW> struct Bits {
    std::uint64_t w[NW];

    static Bits of(const Line& line) {
        Bits b;
        for (int i = 0; i < NW; ++i) b.w[i] = line[i];
        return b;
    }
    Bits shr(int k) const {
        Bits r;
        for (int i = 0; i < NW; ++i) r.w[i] = (w[i] >> k) | (i + 1 < NW ? w[i + 1] << (64 - k) : 0);
        return r;
    }
    Bits shl(int k) const {
        Bits r;
        for (int i = 0; i < NW; ++i) r.w[i] = (w[i] << k) | (i > 0 ? w[i - 1] >> (64 - k) : 0);
        return r;
    }
    Bits operator&(const Bits& o) const {
        Bits r;
        for (int i = 0; i < NW; ++i) r.w[i] = w[i] & o.w[i];
        return r;
    }
    Bits operator|(const Bits& o) const {
        Bits r;
        for (int i = 0; i < NW; ++i) r.w[i] = w[i] | o.w[i];
        return r;
    }
    Bits operator~() const {
        Bits r;
        for (int i = 0; i < NW; ++i) r.w[i] = ~w[i];
        return r;
    }
    bool any() const {
        std::uint64_t a = 0;
        for (int i = 0; i < NW; ++i) a |= w[i];
        return a != 0;
    }
    int count() const {
        int n = 0;
        for (int i = 0; i < NW; ++i) n += bit_count(w[i]);
        return n;
    }
    int count_few() const {
        int n = 0;
        for (int i = 0; i < NW; ++i) n += few_bits(w[i]);
        return n;
    }
};

// The runs of one line, light and dark in turn with the dark ones at odd places (a line that
// starts dark starts with a placeholder): penalty 3 for a run of five, one more for each further
// module; 40 for dark runs f:f:3f:f:f between light runs of f with a light run of 4f (or the
// line's end) on one side.
int runs_penalty(const Line& line, int width) {
    int run[kMaxWidth + 2];
    int n = 0;
    bool dark = test(line, 0);
    if (dark) run[n++] = -1;
    int length = 1;
    for (int i = 1; i < width; ++i) {
        if (test(line, i) == dark) {
            ++length;
            continue;
        }
        run[n++] = length;
        length = 1;
        dark = !dark;
    }
    run[n++] = length;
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

// Per line and mask: the parts of the penalty as bit operations on whole lines.
template <int NW> struct Scorer {
    int width;
    Bits<NW> inside; // the line's modules

    // Bit p of the result: module p + K (K < 0: before p) of colour `c`.
    template <int K> static Bits<NW> at(const Bits<NW>& c) {
        if constexpr (K == 0) return c;
        else if constexpr (K > 0) return c.shr(K);
        else return c.shl(-K);
    }
    // Modules p + From to p + To all of colour `c`.
    template <int From, int To> static Bits<NW> all(const Bits<NW>& c) {
        if constexpr (From == To) return at<From>(c);
        else return at<From>(c) & all<From + 1, To>(c);
    }

    // Dark runs F:F:3F:F:F from module p on, between light runs of F (with a light module before
    // and after), with four times F light modules before or after.
    template <int F> static int finder_like(const Bits<NW>& dark, const Bits<NW>& light) {
        const Bits<NW> core = at<-1>(light) & all<0, F - 1>(dark) & all<F, 2 * F - 1>(light) &
                              all<2 * F, 5 * F - 1>(dark) & all<5 * F, 6 * F - 1>(light) & all<6 * F, 7 * F - 1>(dark) &
                              at<7 * F>(light);
        if (!core.any()) return 0;
        return (core & (all<-4 * F, -2>(light) | all<7 * F + 1, 11 * F - 1>(light))).count_few();
    }

    // Penalty of the runs of five or more of colour `c`: a run of r holds r - 4 windows of five
    // and scores 2 more.
    static int long_runs(const Bits<NW>& c) {
        const Bits<NW> two = c & c.shr(1);
        const Bits<NW> five = two & two.shr(2) & c.shr(4);
        if (!five.any()) return 0;
        return five.count_few() + 2 * (five & ~five.shl(1)).count_few();
    }

    // Runs of one colour and finder-like patterns, as runs_penalty scores them.
    int line_penalty(const Line& line) const {
        const Bits<NW> dark = Bits<NW>::of(line);
        const Bits<NW> light = ~dark; // light outside the line too
        int penalty = long_runs(dark) + long_runs(light & inside);
        // F:F:3F:F:F for F = 1 and 2; a dark run of nine or more may open a larger one: those
        // lines run by run.
        const Bits<NW> three = dark & dark.shr(1) & dark.shr(2);
        const Bits<NW> six = three & three.shr(3);
        if (six.any()) {
            if ((six & three.shr(6)).any()) return runs_penalty(line, width);
            penalty += 40 * finder_like<2>(dark, light);
        }
        return penalty + 40 * finder_like<1>(dark, light);
    }

    // Penalty 3 for each 2 x 2 block of one colour.
    int block_penalty(const Line* rows) const {
        int blocks = 0;
        for (int y = 1; y < width; ++y) {
            const Bits<NW> a = Bits<NW>::of(rows[y]), b = Bits<NW>::of(rows[y - 1]);
            const Bits<NW> dark = a & b, light = ~(a | b) & inside;
            blocks += ((dark & dark.shl(1)) | (light & light.shl(1))).count();
        }
        return 3 * blocks;
    }
};

// A width x width matrix of bits, line i bit j in word j / 64 of bits[i].
struct Plane {
    static constexpr int kWords = (kMaxWidth + 63) / 64;
    std::uint64_t bits[kWords * 64][kWords];

    void clear(int width) {
        for (int i = 0; i < (width + 63) / 64 * 64; ++i)
            for (std::uint64_t& w : bits[i]) w = 0;
    }
    // Line i bit j becomes line j bit i, 64 x 64 blocks at a time.
    void transpose(int words) {
        for (int by = 0; by < words; ++by)
            for (int bx = by; bx < words; ++bx) {
                std::uint64_t a[64], b[64];
                for (int k = 0; k < 64; ++k) a[k] = bits[by * 64 + k][bx], b[k] = bits[bx * 64 + k][by];
                transpose64(a);
                if (bx != by) transpose64(b);
                for (int k = 0; k < 64; ++k) {
                    bits[bx * 64 + k][by] = a[k];
                    if (bx != by) bits[by * 64 + k][bx] = b[k];
                }
            }
    }
    // Bit j of a[i] becomes bit i of a[j]: halves, quarters... of the block swapped across.
    static void transpose64(std::uint64_t* a) {
        std::uint64_t m = 0x00000000ffffffffu;
        for (int j = 32; j != 0; j >>= 1, m ^= m << j)
            for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
                const std::uint64_t t = ((a[k] >> j) ^ a[k | j]) & m;
                a[k] ^= t << j;
                a[k | j] ^= t;
            }
    }
};

// Bit 0 of each of the eight bytes of `v`, byte i to bit i.
std::uint64_t gather_bits(std::uint64_t v) { return ((v & 0x0101010101010101u) * 0x0102040810204080u) >> 56; }

// A line of bit j at bit j + kPad.
Line padded(const Line& plain) {
    Line r{};
    for (int w = 0; w < kMaxWords; ++w)
        r[w] = (w < static_cast<int>(plain.size()) ? plain[w] << kPad : 0) | (w > 0 ? plain[w - 1] >> (64 - kPad) : 0);
    return r;
}

// The symbol's rows and columns with one mask and its format information.
struct Masked {
    Line rows[kMaxWidth];
    Line columns[kMaxWidth];
};

struct Symbol {
    int width = 0;
    int words = 0;
    // Dark function modules, and the data area with its unmasked modules, as rows and as
    // columns; the format information's modules are left out.
    Line fixed[kMaxWidth], area[kMaxWidth], data[kMaxWidth];
    Line fixed_t[kMaxWidth], area_t[kMaxWidth], data_t[kMaxWidth];
    std::array<FormatModule, 30> format{};

    // `function` and `dark`: room for the symbol's planes.
    void read(const unsigned char* frame, int w, Plane& function, Plane& dark) {
        width = w;
        words = (width + kPad + kAfter + 63) / 64;
        // Function modules (bit 7) and dark modules (bit 0), row by row and then column by
        // column, bit x of word x / 64.
        const int plane_words = (width + 63) / 64;
        function.clear(width);
        dark.clear(width);
        for (int y = 0; y < width; ++y) {
            const unsigned char* row = frame + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; x += 8) {
                std::uint64_t v = 0;
                std::memcpy(&v, row + x, static_cast<std::size_t>(std::min(8, width - x)));
                if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
                function.bits[y][x / 64] |= gather_bits(v >> 7) << (x % 64);
                dark.bits[y][x / 64] |= gather_bits(v) << (x % 64);
            }
        }
        split(function, dark, plane_words, fixed, area, data);
        function.transpose(plane_words);
        dark.transpose(plane_words);
        split(function, dark, plane_words, fixed_t, area_t, data_t);
        format = format_modules(width);
        for (const FormatModule& f : format) {
            clear(fixed[f.y], f.x);
            clear(fixed_t[f.x], f.y);
        }
    }

    // Lines i (rows, or columns after a transpose) of the planes as dark function modules and
    // the data area with mask 0 undone (it changed the modules where x + y is even).
    void split(const Plane& function, const Plane& dark, int plane_words, Line* fixed_out, Line* area_out,
               Line* data_out) const {
        const std::uint64_t inside_last = width % 64 == 0 ? ~std::uint64_t{0} : (kOne << (width % 64)) - 1;
        for (int i = 0; i < width; ++i) {
            Line f{}, a{}, d{};
            const std::uint64_t mask0 = i % 2 == 0 ? 0x5555555555555555u : 0xaaaaaaaaaaaaaaaau;
            for (int w = 0; w < plane_words; ++w) {
                const std::uint64_t fn = function.bits[i][w], dk = dark.bits[i][w];
                const std::uint64_t inside = w == plane_words - 1 ? inside_last : ~std::uint64_t{0};
                // Bit positions are even or odd alike in every word.
                f[w] = fn & dk;
                a[w] = ~fn & inside;
                d[w] = a[w] & (dk ^ mask0);
            }
            fixed_out[i] = padded(f);
            area_out[i] = padded(a);
            data_out[i] = padded(d);
        }
    }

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

template <int NW> int best_mask(const Symbol& s, int level_bits, Masked& m) {
    Scorer<NW> scorer{s.width, {}};
    Line inside{};
    for (int i = 0; i < s.width; ++i) set(inside, i);
    scorer.inside = Bits<NW>::of(inside);
    const int width = s.width;
    const int modules = width * width;
    int best = 0, least = INT_MAX;
    for (int k = 0; k < kMasks; ++k) {
        s.mask(k, level_bits, m);
        int dark = 0;
        for (int y = 0; y < width; ++y) dark += Bits<NW>::of(m.rows[y]).count();
        // Dark modules as a rounded percentage: 10 for every 5 away from 50.
        const int percent = (200 * dark + modules) / modules / 2;
        int penalty = std::abs(percent - 50) / 5 * 10;
        // Each part adds: stop as soon as this mask cannot be the best.
        penalty += scorer.block_penalty(m.rows);
        for (int i = 0; i < width && penalty < least; ++i)
            penalty += scorer.line_penalty(m.rows[i]) + scorer.line_penalty(m.columns[i]);
        if (penalty < least) {
            least = penalty;
            best = k;
        }
    }
    return best;
}

// Large for the stack of a worker thread: one per thread, kept.
struct Scratch {
    Symbol symbol;
    Masked masked;
    Plane function, dark;
};
[[gnu::noinline]] Scratch& thread_scratch() {
    thread_local Scratch scratch;
    return scratch;
}

} // namespace

int format_bits(int level_bits, int mask) {
    const int data = ((level_bits & 3) << 3) | (mask & 7);
    int rem = data << 10;
    for (int i = 14; i >= 10; --i)
        if ((rem >> i) & 1) rem ^= 0x537 << (i - 10);
    return ((data << 10) | rem) ^ 0x5412;
}

int apply_best_mask(const unsigned char* frame, int width, int level_bits, CModuleMatrix& out) {
    Scratch& scratch = thread_scratch();
    Symbol& s = scratch.symbol;
    Masked& m = scratch.masked;
    s.read(frame, width, scratch.function, scratch.dark);
    int best = 0;
    switch (s.words) {
    case 1: best = best_mask<1>(s, level_bits, m); break;
    case 2: best = best_mask<2>(s, level_bits, m); break;
    case 3: best = best_mask<3>(s, level_bits, m); break;
    default: best = best_mask<4>(s, level_bits, m); break;
    }
    s.mask(best, level_bits, m);
    out.reset(width, width);
    for (int y = 0; y < width; ++y) {
        std::uint8_t* row = out.row(y);
        const Line& line = m.rows[y];
        int x = 0;
        // Eight modules at a time: kPad is whole bytes, so they are one byte of a word.
        if constexpr (std::endian::native == std::endian::little)
            for (; x + 8 <= width; x += 8) {
                const int bit = x + kPad;
                const std::uint64_t bytes = kSpread[(line[bit / 64] >> (bit % 64)) & 0xFF];
                std::memcpy(row + x, &bytes, 8);
            }
        for (; x < width; ++x) row[x] = test(line, x) ? 1 : 0;
    }
    return best;
}

} // namespace zelmark::qrmask
