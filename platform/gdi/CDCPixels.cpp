#include "platform/gdi/CDC.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/gdi/CDCPrivate.h"

namespace platform {

using namespace gdi_detail;

bool DCImpl::direct_pixels = true;

void CDC::SetDirectPixels(bool on) { Impl::direct_pixels = on; }

namespace {

// The common part of two rectangles, empty when they do not meet (inline: once per fill).
QRect meet(const QRect& a, const QRect& b) {
    return QRect(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                 QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
}

bool rgb32(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

// What a raster operation does to a monochrome pixel for a pen bit: clear, set, keep or invert.
enum class BitOp { Clear, Set, Keep, Invert };

// The ROP2 codes are their truth tables plus one: bit (pen * 2 + destination) of code - 1 is the
// result. False: not a ROP2 code.
bool bit_op(int rop2, bool pen, BitOp* op) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return false;
    const int table = rop2 - 1, shift = pen ? 2 : 0;
    const bool when0 = (table >> shift) & 1, when1 = (table >> (shift + 1)) & 1;
    *op = when0 == when1 ? (when0 ? BitOp::Set : BitOp::Clear) : (when1 ? BitOp::Keep : BitOp::Invert);
    return true;
}

template <BitOp op> inline void apply_op(uchar* at, uchar mask) {
    if constexpr (op == BitOp::Clear) *at &= uchar(~mask);
    else if constexpr (op == BitOp::Set) *at |= mask;
    else if constexpr (op == BitOp::Invert) *at ^= mask;
}

void apply(uchar* at, uchar mask, BitOp op) {
    switch (op) {
    case BitOp::Clear: apply_op<BitOp::Clear>(at, mask); break;
    case BitOp::Set: apply_op<BitOp::Set>(at, mask); break;
    case BitOp::Invert: apply_op<BitOp::Invert>(at, mask); break;
    case BitOp::Keep: break;
    }
}

// Columns l..r (inclusive, inside the image) of `rows` rows from `row` on, in a Format_Mono
// image, row by row.
template <BitOp op> void mono_rows(uchar* row, qsizetype stride, int rows, int l, int r) {
    const int first = l >> 3, last = r >> 3;
    const uchar head = uchar(0xFFu >> (l & 7)), tail = uchar(0xFFu << (7 - (r & 7)));
    if (first == last) {
        for (int y = 0; y < rows; ++y, row += stride) apply_op<op>(row + first, head & tail);
        return;
    }
    for (int y = 0; y < rows; ++y, row += stride) {
        apply_op<op>(row + first, head);
        for (int at = first + 1; at < last; ++at) apply_op<op>(row + at, 0xFF);
        apply_op<op>(row + last, tail);
    }
}

void mono_rect(uchar* bits, qsizetype stride, int width, int l, int t, int r, int b, BitOp op) {
    uchar* row = bits + t * stride;
    const int rows = b - t + 1;
    if (l == 0 && r == width - 1 && (op == BitOp::Set || op == BitOp::Clear)) {
        // Whole rows: one run, the padding at the row ends included.
        std::memset(row, op == BitOp::Set ? 0xFF : 0x00, std::size_t(stride) * std::size_t(rows));
        return;
    }
    switch (op) {
    case BitOp::Clear: mono_rows<BitOp::Clear>(row, stride, rows, l, r); break;
    case BitOp::Set: mono_rows<BitOp::Set>(row, stride, rows, l, r); break;
    case BitOp::Invert: mono_rows<BitOp::Invert>(row, stride, rows, l, r); break;
    case BitOp::Keep: break;
    }
}

// Ors (set, clear) or xors (invert) the bits of columns l..r into a row mask.
void mask_span(uchar* mask, int l, int r, BitOp op) {
    const int first = l >> 3, last = r >> 3;
    const uchar head = uchar(0xFFu >> (l & 7)), tail = uchar(0xFFu << (7 - (r & 7)));
    auto put = [&](int at, uchar bits) {
        if (op == BitOp::Invert) mask[at] ^= bits;
        else mask[at] |= bits;
    };
    if (first == last) {
        put(first, head & tail);
        return;
    }
    put(first, head);
    for (int at = first + 1; at < last; ++at) put(at, 0xFF);
    put(last, tail);
}

// `n` bytes of the mask over the row; whole words as far as `room` bytes (the mask is zero past
// its spans, so words that reach past them change nothing).
template <BitOp op> void apply_mask(uchar* row, const uchar* mask, int n, int room) {
    int k = 0;
    for (; k < n && k + 8 <= room; k += 8) {
        std::uint64_t d, m;
        std::memcpy(&d, row + k, 8);
        std::memcpy(&m, mask + k, 8);
        if constexpr (op == BitOp::Set) d |= m;
        else if constexpr (op == BitOp::Clear) d &= ~m;
        else d ^= m;
        std::memcpy(row + k, &d, 8);
    }
    for (; k < n; ++k) apply_op<op>(row + k, mask[k]);
}

// The colour into the pixels of `rows` 32-bit rows from `row` on that a row mask of one bit a
// pixel selects (bit k of byte n: pixel 8 * n + k), over the blocks from..to of 16 pixels; the
// rows hold `width` pixels, and the mask no bit past them. A block is walked down every row
// before the next: its mask is worked out once.
using MaskedFill = void (*)(QRgb* row, qsizetype stride, int rows, const uchar* bits, int from, int to, int width,
                            QRgb colour);

// Block j of 16 pixels of such a mask.
inline unsigned block(const uchar* bits, int j) { return bits[2 * j] | unsigned(bits[2 * j + 1]) << 8; }

void masked_fill_plain(QRgb* row, qsizetype stride, int rows, const uchar* bits, int from, int to, int, QRgb colour) {
    for (int j = from; j <= to; ++j)
        for (unsigned m = block(bits, j); m != 0;) {
            // Each run of set bits: every row filled from its first pixel to its last.
            const int a = __builtin_ctz(m), n = __builtin_ctz(~(m >> a));
            QRgb* at = row + 16 * j + a;
            for (int y = 0; y < rows; ++y, at += stride) std::fill_n(at, n, colour);
            m &= ~(((1u << n) - 1) << a);
        }
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void masked_fill_avx2(QRgb* row, qsizetype stride, int rows, const uchar* bits,
                                                      int from, int to, int width, QRgb colour) {
    const __m256i c = _mm256_set1_epi32(int(colour));
    const __m256i lanes = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    for (int j = 2 * from; j <= 2 * to + 1; ++j) {
        const unsigned m = bits[j];
        if (m == 0) continue;
        QRgb* at = row + 8 * j;
        if (8 * j + 8 > width) {
            // The block reaches past the row: pixel by pixel.
            for (int y = 0; y < rows; ++y, at += stride)
                for (int i = 0; i < 8; ++i)
                    if (m >> i & 1) at[i] = colour;
            continue;
        }
        if (m == 0xFFu) {
            for (int y = 0; y < rows; ++y, at += stride) _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), c);
            continue;
        }
        const __m256i sel = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(m)), lanes), lanes);
        for (int y = 0; y < rows; ++y, at += stride) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_blendv_epi8(d, c, sel));
        }
    }
}

__attribute__((target("avx512f"))) void masked_fill_avx512(QRgb* row, qsizetype stride, int rows, const uchar* bits,
                                                           int from, int to, int, QRgb colour) {
    // A masked store writes only the selected pixels and reads none.
    const __m512i c = _mm512_set1_epi32(int(colour));
    for (int j = from; j <= to; ++j) {
        const __mmask16 m = __mmask16(block(bits, j));
        if (m == 0) continue;
        QRgb* at = row + 16 * j;
        for (int y = 0; y < rows; ++y, at += stride) _mm512_mask_storeu_epi32(at, m, c);
    }
}
#endif

// `count` 32-bit pixels from `at` on set to the colour.
using PixelFill = void (*)(QRgb* at, qsizetype count, QRgb colour);

void pixel_fill_plain(QRgb* at, qsizetype count, QRgb colour) { std::fill_n(at, count, colour); }

#if defined(__x86_64__)
__attribute__((target("avx2"))) void pixel_fill_avx2(QRgb* at, qsizetype count, QRgb colour) {
    const __m256i c = _mm256_set1_epi32(int(colour));
    qsizetype k = 0;
    for (; k + 32 <= count; k += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k + 8), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k + 16), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k + 24), c);
    }
    for (; k + 8 <= count; k += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + k), c);
    std::fill(at + k, at + count, colour);
}

__attribute__((target("avx512f"))) void pixel_fill_avx512(QRgb* at, qsizetype count, QRgb colour) {
    // Up to a cache line's start with a masked store, then whole lines.
    const __m512i c = _mm512_set1_epi32(int(colour));
    const qsizetype head =
        std::min<qsizetype>(count, qsizetype((64 - (reinterpret_cast<std::uintptr_t>(at) & 63)) & 63) / 4);
    if (head > 0) _mm512_mask_storeu_epi32(at, __mmask16((1u << head) - 1), c);
    qsizetype k = head;
    for (; k + 64 <= count; k += 64) {
        _mm512_store_si512(at + k, c);
        _mm512_store_si512(at + k + 16, c);
        _mm512_store_si512(at + k + 32, c);
        _mm512_store_si512(at + k + 48, c);
    }
    for (; k + 16 <= count; k += 16) _mm512_store_si512(at + k, c);
    if (k < count) _mm512_mask_storeu_epi32(at + k, __mmask16((1u << (count - k)) - 1), c);
}
#endif

// The widest vectors the processor has, in bits.
int vector_bits_supported() {
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return 512;
    if (__builtin_cpu_supports("avx2")) return 256;
#endif
    return 0;
}

MaskedFill masked_fill_for(int bits) {
#if defined(__x86_64__)
    if (bits >= 512) return masked_fill_avx512;
    if (bits >= 256) return masked_fill_avx2;
#endif
    (void)bits;
    return masked_fill_plain;
}

PixelFill pixel_fill_for(int bits) {
#if defined(__x86_64__)
    if (bits >= 512) return pixel_fill_avx512;
    if (bits >= 256) return pixel_fill_avx2;
#endif
    (void)bits;
    return pixel_fill_plain;
}

const int widest_vector_bits = vector_bits_supported();
// The ways the processor runs fastest, chosen once.
MaskedFill masked_fill = masked_fill_for(widest_vector_bits);
PixelFill pixel_fill = pixel_fill_for(widest_vector_bits);

static_assert(std::endian::native == std::endian::little, "row masks are read and written as words");

// Columns x0..x1 (inclusive, inside the row) of one monochrome row: a single 64-bit word where the
// span lies within eight bytes that the row holds, else byte by byte.
template <BitOp op> inline void mono_span(uchar* row, qsizetype stride, int x0, int x1) {
    const int first = x0 >> 3;
    const int off = x0 & 7, end = x1 - first * 8; // bit offsets in the word, MSB first
    if (end < 64 && first + 8 <= stride) {
        const std::uint64_t m = __builtin_bswap64((~std::uint64_t(0) >> off) & (~std::uint64_t(0) << (63 - end)));
        std::uint64_t d;
        std::memcpy(&d, row + first, 8);
        if constexpr (op == BitOp::Set) d |= m;
        else d &= ~m;
        std::memcpy(row + first, &d, 8);
        return;
    }
    mono_rows<op>(row, stride, 1, x0, x1);
}

// Row masks of one bit a pixel, eight pixels a byte: the first pixel of a byte in its high bit
// (msb, as a monochrome row) or in its low bit. They are built a 64-bit word at a time, in a
// register while the spans stay in one word: pixel p of a word is bit 63 - p (msb; the word is
// stored with its bytes swapped) or bit p.
template <bool msb> inline std::uint64_t word_bits(int a, int b) {
    const std::uint64_t all = ~std::uint64_t(0);
    return msb ? (all >> a) & (all << (63 - b)) : (all << a) & (all >> (63 - b));
}

template <bool msb> inline void or_word(uchar* mask, int w, std::uint64_t bits) {
    std::uint64_t d;
    std::memcpy(&d, mask + 8 * w, 8);
    d |= msb ? __builtin_bswap64(bits) : bits;
    std::memcpy(mask + 8 * w, &d, 8);
}

// Rectangles gathered by their rows: up to kRowGroups sets of rows at once, each with its own
// row mask, so that bars of a few heights in any order are stored a group at a time.
constexpr int kRowGroups = 4;
// Rectangles of fewer rows than this, and other rows than the group being built, are stored at
// once when groups have changed more often than there are groups.
constexpr int kStoredRows = 32;
struct RowGroup {
    int top, bottom; // rows, inclusive
    int l, r;        // the columns its spans reach, inclusive
    int word;        // the word of its mask being built, in `bits`
    std::uint64_t bits;
};

// Every rectangle, shifted and clipped to `area`, into the mask of its rows, or stored at once by
// `store(l, t, r, b)` (inclusive); `put(group, mask)` stores a group and zeroes its mask's words. Every rectangle is
// stored alike, so the order groups are stored in changes nothing. `masks` holds kRowGroups masks of `bytes` each,
// whole words.
template <bool msb, class Put, class Store>
void gather_rects(const CRect* rects, int count, const QRect& area, std::int64_t dx, std::int64_t dy, uchar* masks,
                  std::size_t bytes, Put&& put, Store&& store) {
    RowGroup groups[kRowGroups];
    int used = 0, at = -1, changes = 0;
    // The group rectangles go into, kept apart from `groups` while in use.
    RowGroup g{0, -1, 0, 0, 0, 0};
    uchar* mask = masks;
    const int area_l = area.left(), area_r = area.right(), area_t = area.top(), area_b = area.bottom();
    auto put_all = [&] {
        if (at >= 0) groups[at] = g;
        for (int k = 0; k < used; ++k) {
            uchar* m = masks + std::size_t(k) * bytes;
            or_word<msb>(m, groups[k].word, groups[k].bits);
            put(groups[k], m);
        }
        used = 0, at = -1;
        g.top = 0, g.bottom = -1;
    };
    // The logical rows of the rectangle that chose the group last: rectangles of the same give
    // the same device rows.
    int same_top = 0, same_bottom = 0;
    for (int i = 0; i < count; ++i) {
        const CRect& c = rects[i];
        const int x1 = int(c.left + dx), x2 = int(c.right + dx);
        if (c.top == same_top && c.bottom == same_bottom && at >= 0) {
            // A bar like the last: inside the area and the word being built, as most are.
            const int l = x1, r = x2 - 1, base = g.word << 6;
            if (l <= r && l >= area_l && r <= area_r && l >= base && r < base + 64) [[likely]] {
                g.bits |= word_bits<msb>(l - base, r - base);
                g.l = std::min(g.l, l), g.r = std::max(g.r, r);
                continue;
            }
        }
        const int y1 = int(c.top + dy), y2 = int(c.bottom + dy);
        const int l = std::max(std::min(x1, x2), area_l), r = std::min(std::max(x1, x2) - 1, area_r);
        const int t = std::max(std::min(y1, y2), area_t), b = std::min(std::max(y1, y2) - 1, area_b);
        if (l > r || t > b) continue;
        if (t != g.top || b != g.bottom) [[unlikely]] {
            if (changes > kRowGroups && b - t < kStoredRows) {
                // Once groups change often (bars of several heights in turn), a short rectangle
                // of other rows costs less stored at once than a change of group.
                store(l, t, r, b);
                continue;
            }
            ++changes;
            if (at >= 0) groups[at] = g, at = -1;
            int k = 0;
            while (k < used && (groups[k].top != t || groups[k].bottom != b)) ++k;
            if (k == used) {
                if (used == kRowGroups) put_all(), k = 0;
                groups[k] = {t, b, l, r, l >> 6, 0};
                used = k + 1;
            }
            at = k;
            g = groups[at];
            mask = masks + std::size_t(at) * bytes;
        }
        same_top = c.top, same_bottom = c.bottom;
        g.l = std::min(g.l, l), g.r = std::max(g.r, r);
        const int w = l >> 6, last = r >> 6;
        if (w != g.word) {
            or_word<msb>(mask, g.word, g.bits);
            g.word = w, g.bits = 0;
        }
        if (last == w) [[likely]] {
            g.bits |= word_bits<msb>(l & 63, r & 63);
            continue;
        }
        // Across words: the first and the whole ones stored, the last kept.
        or_word<msb>(mask, w, g.bits | word_bits<msb>(l & 63, 63));
        for (int k = w + 1; k < last; ++k) or_word<msb>(mask, k, ~std::uint64_t(0));
        g.word = last, g.bits = word_bits<msb>(0, r & 63);
    }
    put_all();
}

template <BitOp op> void apply_rows(uchar* row, qsizetype stride, int rows, const uchar* mask, int n, int room) {
    for (int y = 0; y < rows; ++y, row += stride) apply_mask<op>(row, mask, n, room);
}

// The mask's bytes first..first + n - 1 over `rows` rows from `row` (a row's start). Rows of
// whole 32-bit words are walked a word at a time from the word boundary before `first` to the
// one after its last byte (the mask is zero past its spans, and those words lie in the row), the
// mask's words read once for all the rows.
template <BitOp op> void apply_rows_at(uchar* row, qsizetype stride, int rows, const uchar* mask, int first, int n) {
    constexpr int kMaxWords = 32;
    const int from = first & ~3, to = (first + n + 3) & ~3;
    if (stride % 4 != 0 || to > stride || to - from > 8 * kMaxWords) {
        apply_rows<op>(row + first, stride, rows, mask + first, n, int(stride) - first);
        return;
    }
    const int words = (to - from) / 8;
    const bool half = (to - from) % 8 != 0;
    std::uint64_t m[kMaxWords];
    std::memcpy(m, mask + from, std::size_t(words) * 8);
    std::uint32_t last = 0;
    if (half) std::memcpy(&last, mask + from + 8 * words, 4);
    auto apply = [](auto d, auto w) {
        if constexpr (op == BitOp::Set) return d | w;
        else if constexpr (op == BitOp::Clear) return d & ~w;
        else return d ^ w;
    };
    // `n` words and the half word a row, the common widths of a symbol unrolled.
    auto walk = [&](auto words_now) {
        const int count = words_now();
        for (uchar* at = row + from; rows > 0; --rows, at += stride) {
            for (int k = 0; k < count; ++k) {
                std::uint64_t d;
                std::memcpy(&d, at + 8 * k, 8);
                d = apply(d, m[k]);
                std::memcpy(at + 8 * k, &d, 8);
            }
            if (half) {
                std::uint32_t d;
                std::memcpy(&d, at + 8 * count, 4);
                d = apply(d, last);
                std::memcpy(at + 8 * count, &d, 4);
            }
        }
    };
    switch (words) {
    case 0: walk([] { return 0; }); break;
    case 1: walk([] { return 1; }); break;
    case 2: walk([] { return 2; }); break;
    case 3: walk([] { return 3; }); break;
    case 4: walk([] { return 4; }); break;
    default: walk([words] { return words; }); break;
    }
}

// Columns l..r of rows t..b (inclusive, inside the image) of a 32-bit image set to the colour.
// A narrow run is a store or two of fixed size a row (overlapping where the run is shorter).
inline void store_rows(uchar* bits, qsizetype stride, int l, int t, int r, int b, QRgb colour) {
    uchar* row = bits + t * stride + l * qsizetype(sizeof(QRgb));
    const int n = r - l + 1;
    if (n == 1) {
        for (; t <= b; ++t, row += stride) std::memcpy(row, &colour, 4);
    } else if (n == 2) {
        const std::uint64_t two = std::uint64_t(colour) * 0x100000001ull;
        for (; t <= b; ++t, row += stride) std::memcpy(row, &two, 8);
    } else if (n <= 4) {
        const std::uint64_t two = std::uint64_t(colour) * 0x100000001ull;
        const qsizetype last = qsizetype(n - 2) * 4;
        for (; t <= b; ++t, row += stride) {
            std::memcpy(row, &two, 8);
            std::memcpy(row + last, &two, 8);
        }
    } else if (n <= 8) {
        const std::uint64_t two = std::uint64_t(colour) * 0x100000001ull;
        std::uint64_t four[2] = {two, two};
        const qsizetype last = qsizetype(n - 4) * 4;
        for (; t <= b; ++t, row += stride) {
            std::memcpy(row, four, 16);
            std::memcpy(row + last, four, 16);
        }
    } else {
        for (; t <= b; ++t, row += stride) pixel_fill(reinterpret_cast<QRgb*>(row), n, colour);
    }
}

// Whether the rectangles are filled for less each on its own than gathered into row masks: the
// rows the rectangles have in all, against twice the blocks of 16 pixels times the rows that the
// masks of each run of rectangles of the same rows are walked over (a row of a narrow rectangle is
// one plain store, a block's row a masked one that costs about two; bars of a few heights in turn
// with few bars to a block, as the 4-state codes have, are stored on their own). A run is taken
// to reach from its first rectangle to its last, and a first run that is dense already decides:
// only the cost is estimated, the pixels are the same either way.
bool sparse_rects(const CRect* rects, int count) {
    std::int64_t own = 0, masked = 0;
    int i = 0;
    while (i < count) {
        const CRect& first = rects[i];
        int j = i + 1;
        while (j < count && rects[j].top == first.top && rects[j].bottom == first.bottom) ++j;
        const CRect& last = rects[j - 1];
        const std::int64_t rows = std::abs(std::int64_t(first.bottom) - first.top);
        const std::int64_t l = std::min({first.left, first.right, last.left, last.right});
        const std::int64_t r = std::max({first.left, first.right, last.left, last.right});
        own += rows * (j - i);
        masked += rows * ((r >> 4) - (l >> 4) + 1);
        if (i == 0 && own > 2 * masked) return false;
        i = j;
    }
    return own <= 2 * masked;
}

} // namespace

void DCImpl::flush() const {
    if (!batch.active) return;
    batch.active = false;
    if (!image || image->isNull() || image->format() != QImage::Format_Mono) return;
    const qsizetype stride = image->bytesPerLine();
    uchar* row = image->bits() + batch.top * stride + batch.first;
    uchar* mask = batch.mask.data() + batch.first;
    const int n = batch.last - batch.first + 1, rows = batch.bottom - batch.top + 1;
    const int room = int(stride) - batch.first;
    switch (BitOp(batch.op)) {
    case BitOp::Set: apply_rows<BitOp::Set>(row, stride, rows, mask, n, room); break;
    case BitOp::Clear: apply_rows<BitOp::Clear>(row, stride, rows, mask, n, room); break;
    case BitOp::Invert: apply_rows<BitOp::Invert>(row, stride, rows, mask, n, room); break;
    case BitOp::Keep: break;
    }
    std::fill_n(mask, n, uchar(0));
}

int CDC::SetVectorBits(int bits) {
    bits = std::min(bits, widest_vector_bits);
    bits = bits >= 512 ? 512 : bits >= 256 ? 256 : 0;
    masked_fill = masked_fill_for(bits);
    pixel_fill = pixel_fill_for(bits);
    return bits;
}

bool DCImpl::own_pixels() const {
    // Pixels written straight into our own image; a shared image is left to the painter, which
    // holds the image's bits.
    if (!direct_pixels || ext_painter || !image || image->isNull() || !image->isDetached()) return false;
    if (target != Target::Image && target != Target::Memory) return false;
    return rgb32(image->format()) || image->format() == QImage::Format_Mono;
}

bool DCImpl::store_rect(const QRect& r, QRgb colour, int rop2) {
    if (!own_pixels()) return false;
    const QRect bounds = image->rect();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    if (image->format() == QImage::Format_Mono) {
        // Monochrome: every raster operation, with a pen of black or white.
        const QRgb rgb = colour & 0xFFFFFF;
        if (rgb != 0 && rgb != 0xFFFFFF) return false;
        BitOp op;
        if (!bit_op(rop2, rgb != 0, &op)) return false;
        if (op == BitOp::Keep) return true;
        const bool gather = target == Target::Memory;
        auto store = [&](const QRect& area) {
            const QRect a = meet(area, bounds);
            if (a.isEmpty()) return;
            const bool whole = a.left() == 0 && a.right() == bounds.right();
            if (!gather || whole) {
                flush();
                mono_rect(bits, stride, bounds.width(), a.left(), a.top(), a.right(), a.bottom(), op);
                return;
            }
            if (batch.active && (batch.top != a.top() || batch.bottom != a.bottom() || batch.op != int(op))) flush();
            if (!batch.active) {
                if (batch.mask.size() != std::size_t(stride)) batch.mask.assign(std::size_t(stride), 0);
                batch.active = true;
                batch.top = a.top(), batch.bottom = a.bottom(), batch.op = int(op);
                batch.first = a.left() >> 3, batch.last = a.right() >> 3;
            }
            batch.first = std::min(batch.first, a.left() >> 3);
            batch.last = std::max(batch.last, a.right() >> 3);
            mask_span(batch.mask.data(), a.left(), a.right(), op);
        };
        if (!s.has_clip) store(r);
        else
            for (const QRect& c : s.clip) store(c.intersected(r));
        return true;
    }
    // 32 bits: an opaque copy stores its colour as the painter would.
    if (rop2 != R2_COPYPEN || qAlpha(colour) != 255) return false;
    auto fill = [&](uchar* at, qsizetype count) { pixel_fill(reinterpret_cast<QRgb*>(at), count, colour); };
    auto store = [&](const QRect& area) {
        const QRect a = meet(area, bounds);
        if (a.isEmpty()) return;
        uchar* row = bits + a.top() * stride + a.left() * qsizetype(sizeof(QRgb));
        // Whole rows with no padding between them are one run.
        if (a.width() == bounds.width() && stride == a.width() * qsizetype(sizeof(QRgb))) {
            fill(row, qsizetype(a.width()) * a.height());
            return;
        }
        for (int y = a.top(); y <= a.bottom(); ++y, row += stride) fill(row, a.width());
    };
    if (!s.has_clip) store(r);
    else
        for (const QRect& c : s.clip) store(c.intersected(r));
    return true;
}

bool DCImpl::store_rects(const CRect* rects, int count, QRgb colour) {
    QRect area;
    if (!straight_area(colour, &area)) return false;
    const bool mono_image = image->format() == QImage::Format_Mono;
    BitOp op = BitOp::Keep;
    if (mono_image) bit_op(R2_COPYPEN, (colour & 0xFFFFFF) != 0, &op);
    if (area.isEmpty()) return true;
    const std::int64_t dx = std::int64_t(s.vp_org.x()) - s.win_org.x();
    const std::int64_t dy = std::int64_t(s.vp_org.y()) - s.win_org.y();
    const int width = image->width();
    const std::size_t bytes = std::size_t(width + 63) / 64 * 8;
    if (row_masks.size() < bytes * kRowGroups) row_masks.assign(bytes * kRowGroups, 0);
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    if (mono_image) {
        auto put = [&](const RowGroup& g, uchar* mask) {
            uchar* row = bits + g.top * stride;
            const int rows = g.bottom - g.top + 1, first = g.l >> 3, n = (g.r >> 3) - first + 1;
            if (op == BitOp::Set) apply_rows_at<BitOp::Set>(row, stride, rows, mask, first, n);
            else apply_rows_at<BitOp::Clear>(row, stride, rows, mask, first, n);
            std::fill(mask + 8 * (g.l >> 6), mask + 8 * (g.r >> 6) + 8, uchar(0));
        };
        auto store = [&](int l, int t, int r, int b) {
            uchar* row = bits + t * stride;
            if (stride < 8 || r - l > 56) {
                if (op == BitOp::Set) mono_rows<BitOp::Set>(row, stride, b - t + 1, l, r);
                else mono_rows<BitOp::Clear>(row, stride, b - t + 1, l, r);
                return;
            }
            // One word a row, moved back from the end of a row that has no eight bytes left.
            const qsizetype byte = std::min<qsizetype>(l >> 3, stride - 8);
            const int off = int(l - 8 * byte), end = int(r - 8 * byte);
            const std::uint64_t m = word_bits<true>(off, end), w = __builtin_bswap64(m);
            for (row += byte; t <= b; ++t, row += stride) {
                std::uint64_t d;
                std::memcpy(&d, row, 8);
                d = op == BitOp::Set ? d | w : d & ~w;
                std::memcpy(row, &d, 8);
            }
        };
        gather_rects<true>(rects, count, area, dx, dy, row_masks.data(), bytes, put, store);
        return true;
    }
    auto put = [&](const RowGroup& g, uchar* mask) {
        masked_fill(reinterpret_cast<QRgb*>(bits + g.top * stride), stride / 4, g.bottom - g.top + 1, mask, g.l >> 4,
                    g.r >> 4, width, colour);
        std::fill(mask + 8 * (g.l >> 6), mask + 8 * (g.r >> 6) + 8, uchar(0));
    };
    auto store = [&](int l, int t, int r, int b) { store_rows(bits, stride, l, t, r, b, colour); };
    if (sparse_rects(rects, count)) {
        // Each rectangle on its own, clipped to the area.
        for (int i = 0; i < count; ++i) {
            const CRect& c = rects[i];
            const auto x1 = c.left + dx, x2 = c.right + dx, y1 = c.top + dy, y2 = c.bottom + dy;
            const int l = int(std::max<std::int64_t>(std::min(x1, x2), area.left()));
            const int r = int(std::min<std::int64_t>(std::max(x1, x2) - 1, area.right()));
            const int t = int(std::max<std::int64_t>(std::min(y1, y2), area.top()));
            const int b = int(std::min<std::int64_t>(std::max(y1, y2) - 1, area.bottom()));
            if (l <= r && t <= b) store(l, t, r, b);
        }
        return true;
    }
    gather_rects<false>(rects, count, area, dx, dy, row_masks.data(), bytes, put, store);
    return true;
}

bool DCImpl::store_stamps(const CRect* rects, int count, const CPoint* places, int places_count, QRgb colour) {
    QRect area;
    if (!straight_area(colour, &area)) return false;
    const bool mono_image = image->format() == QImage::Format_Mono;
    BitOp op = BitOp::Keep;
    if (mono_image) bit_op(R2_COPYPEN, (colour & 0xFFFFFF) != 0, &op);
    if (area.isEmpty() || count <= 0 || places_count <= 0) return true;

    // The figure row by row: the union of its rectangles on each row as spans, inclusive, in
    // rows top..bottom relative to a place.
    int top = 0, bottom = -1, left = 0, right = -1;
    for (int i = 0; i < count; ++i) {
        const CRect& c = rects[i];
        if (c.left == c.right || c.top == c.bottom) continue;
        const int t = std::min(c.top, c.bottom), b = std::max(c.top, c.bottom) - 1;
        const int l = std::min(c.left, c.right), r = std::max(c.left, c.right) - 1;
        if (bottom < top) top = t, bottom = b, left = l, right = r;
        else top = std::min(top, t), bottom = std::max(bottom, b), left = std::min(left, l), right = std::max(right, r);
    }
    if (bottom < top) return true;
    stamp_spans.clear();
    row_spans.assign(1, 0);
    for (int y = top; y <= bottom; ++y) {
        const std::size_t from = stamp_spans.size();
        for (int i = 0; i < count; ++i) {
            const CRect& c = rects[i];
            if (c.left == c.right || y < std::min(c.top, c.bottom) || y >= std::max(c.top, c.bottom)) continue;
            stamp_spans.emplace_back(std::min(c.left, c.right), std::max(c.left, c.right) - 1);
        }
        std::sort(stamp_spans.begin() + std::ptrdiff_t(from), stamp_spans.end());
        std::size_t kept = from;
        for (std::size_t k = from; k < stamp_spans.size(); ++k) {
            if (kept > from && stamp_spans[k].first <= stamp_spans[kept - 1].second + 1)
                stamp_spans[kept - 1].second = std::max(stamp_spans[kept - 1].second, stamp_spans[k].second);
            else stamp_spans[kept++] = stamp_spans[k];
        }
        stamp_spans.resize(kept);
        row_spans.push_back(int(kept));
    }

    const std::int64_t dx = std::int64_t(s.vp_org.x()) - s.win_org.x();
    const std::int64_t dy = std::int64_t(s.vp_org.y()) - s.win_org.y();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const bool white = (colour & 0xFFFFFF) == 0xFFFFFF;
    auto span = [&](uchar* row, int x0, int x1) {
        if (op == BitOp::Set) mono_span<BitOp::Set>(row, stride, x0, x1);
        else if (op == BitOp::Clear) mono_span<BitOp::Clear>(row, stride, x0, x1);
        else if (white) std::memset(row + x0 * qsizetype(sizeof(QRgb)), 0xFF, std::size_t(x1 - x0 + 1) * sizeof(QRgb));
        else std::fill_n(reinterpret_cast<QRgb*>(row) + x0, x1 - x0 + 1, colour);
    };
    const int rows = bottom - top + 1;
    // A monochrome figure of no more than 57 columns: each of its rows one word of bits, MSB first,
    // for each bit offset of its left column in a byte; a place inside the area is then one word
    // a row (the word moved back from the end of a row that has no eight bytes left).
    const bool words = mono_image && right - left < 57 && stride >= 8;
    if (words) {
        stamp_words.assign(std::size_t(8) * std::size_t(rows), 0);
        for (int shift = 0; shift < 8; ++shift)
            for (int i = 0; i < rows; ++i) {
                std::uint64_t m = 0;
                for (int n = row_spans[i]; n < row_spans[i + 1]; ++n) {
                    const int a = shift + stamp_spans[n].first - left, b = shift + stamp_spans[n].second - left;
                    m |= (~std::uint64_t(0) >> a) & (~std::uint64_t(0) << (63 - b));
                }
                stamp_words[std::size_t(shift) * rows + i] = m;
            }
    }
    for (int k = 0; k < places_count; ++k) {
        const std::int64_t px = places[k].x + dx, py = places[k].y + dy;
        const std::int64_t fl = px + left, fr = px + right, ft = py + top, fb = py + bottom;
        if (fr < area.left() || fl > area.right() || fb < area.top() || ft > area.bottom()) continue;
        const bool inside = fl >= area.left() && fr <= area.right() && ft >= area.top() && fb <= area.bottom();
        if (inside && words) {
            const qsizetype byte = std::min<qsizetype>(fl >> 3, stride - 8);
            const int back = int((fl >> 3) - byte) * 8;
            const std::uint64_t* m = stamp_words.data() + std::size_t(fl & 7) * rows;
            uchar* at = bits + ft * stride + byte;
            for (int i = 0; i < rows; ++i, at += stride) {
                std::uint64_t d;
                std::memcpy(&d, at, 8);
                const std::uint64_t w = __builtin_bswap64(m[i] >> back);
                d = op == BitOp::Set ? d | w : d & ~w;
                std::memcpy(at, &d, 8);
            }
            continue;
        }
        uchar* row = bits + ft * stride;
        for (int i = 0; i < rows; ++i, row += stride) {
            if (!inside && (ft + i < area.top() || ft + i > area.bottom())) continue;
            for (int n = row_spans[i]; n < row_spans[i + 1]; ++n) {
                std::int64_t x0 = px + stamp_spans[n].first, x1 = px + stamp_spans[n].second;
                if (!inside) {
                    x0 = std::max<std::int64_t>(x0, area.left()), x1 = std::min<std::int64_t>(x1, area.right());
                    if (x0 > x1) continue;
                }
                span(row, int(x0), int(x1));
            }
        }
    }
    return true;
}

bool DCImpl::store_rings(int x, int y, const int* radii, int count, int pen_width, QRgb colour) {
    QRect area;
    if (!straight_area(colour, &area)) return false;
    const bool mono_image = image->format() == QImage::Format_Mono;
    BitOp op = BitOp::Keep;
    if (mono_image) bit_op(R2_COPYPEN, (colour & 0xFFFFFF) != 0, &op);
    if (area.isEmpty()) return true;
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const bool white = (colour & 0xFFFFFF) == 0xFFFFFF;
    auto span = [&](int row, double x0, double x1) {
        // Pixels whose centres lie in (x0, x1), clipped.
        const double first = std::max(std::floor(x0 - 0.5) + 1, double(area.left()));
        const double last = std::min(std::ceil(x1 - 0.5) - 1, double(area.right()));
        if (first > last) return;
        uchar* at = bits + row * stride;
        const int l = int(first), r = int(last);
        if (op == BitOp::Set) mono_rows<BitOp::Set>(at, stride, 1, l, r);
        else if (op == BitOp::Clear) mono_rows<BitOp::Clear>(at, stride, 1, l, r);
        else if (white) std::memset(at + l * qsizetype(sizeof(QRgb)), 0xFF, std::size_t(r - l + 1) * sizeof(QRgb));
        else std::fill_n(reinterpret_cast<QRgb*>(at) + l, r - l + 1, colour);
    };
    const int w = std::max(1, pen_width);
    for (int k = 0; k < count; ++k) {
        // The device box of the ellipse, the right and bottom edges outside, and the figure the
        // pen covers as box_shape makes it: a wide pen centred on the one-pixel outline.
        const QRect R = dev_rect(x - radii[k], y - radii[k], x + radii[k], y + radii[k]);
        if (R.isEmpty()) continue;
        QRect F = R;
        if (w > 1)
            F = QRect(QPoint(R.left() - w / 2, R.top() - w / 2),
                      QPoint(R.right() + (w - 1) / 2, R.bottom() + (w - 1) / 2));
        const QRectF outer(F.x(), F.y(), F.width(), F.height());
        const QRectF inner = outer.adjusted(w, w, -w, -w);
        const bool hole = inner.width() > 0 && inner.height() > 0;
        // Half the width of an ellipse at a row's pixel centres; negative outside it.
        auto half = [](const QRectF& e, double yc) {
            const double b = e.height() / 2, v = (yc - e.center().y()) / b, t = 1 - v * v;
            return t > 0 ? e.width() / 2 * std::sqrt(t) : -1.0;
        };
        const int from = std::max(F.top(), area.top()), to = std::min(F.bottom(), area.bottom());
        const double cx = outer.center().x();
        for (int row = from; row <= to; ++row) {
            const double yc = row + 0.5;
            const double a = half(outer, yc);
            if (a <= 0) continue;
            const double b = hole ? half(inner, yc) : -1.0;
            if (b <= 0) {
                span(row, cx - a, cx + a);
                continue;
            }
            span(row, cx - a, cx - b);
            span(row, cx + b, cx + a);
        }
    }
    return true;
}

bool DCImpl::straight_area(QRgb colour, QRect* area) {
    // Only a whole-pixel shift, as dev() takes it, and a clip of one rectangle or none.
    if (s.map_mode != MM_TEXT || (s.graphics_mode == GM_ADVANCED && s.world.type() != QTransform::TxNone)) return false;
    if ((s.has_clip && s.clip.rectCount() > 1) || !can_store(colour, R2_COPYPEN)) return false;
    flush();
    *area = image->rect();
    if (s.has_clip) *area &= s.clip.boundingRect();
    return true;
}

bool DCImpl::can_store(QRgb colour, int rop2) const {
    if (!own_pixels()) return false;
    if (image->format() == QImage::Format_Mono) {
        const QRgb rgb = colour & 0xFFFFFF;
        BitOp op;
        return (rgb == 0 || rgb == 0xFFFFFF) && bit_op(rop2, rgb != 0, &op);
    }
    return rop2 == R2_COPYPEN && qAlpha(colour) == 255;
}

bool DCImpl::store_points(const QPolygon& points, QRgb colour, int rop2) {
    if (!can_store(colour, rop2)) return false;
    flush();
    const bool mono_image = image->format() == QImage::Format_Mono;
    BitOp op = BitOp::Keep;
    if (mono_image) bit_op(rop2, (colour & 0xFFFFFF) != 0, &op);
    // A clip of one rectangle is tested as a rectangle.
    QRect area = image->rect();
    const bool one_rect = !s.has_clip || s.clip.rectCount() <= 1;
    if (s.has_clip) area &= s.clip.boundingRect();
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (const QPoint& q : points) {
        if (!area.contains(q) || (!one_rect && !s.clip.contains(q))) continue;
        uchar* row = bits + q.y() * stride;
        if (mono_image) apply(row + (q.x() >> 3), uchar(0x80u >> (q.x() & 7)), op);
        else reinterpret_cast<QRgb*>(row)[q.x()] = colour;
    }
    return true;
}

namespace {

// No pen and a solid brush of `c`, set only where the painter has other ones (a vector device
// writes its pen and brush again at every change).
void solid_fill(QPainter* p, QRgb c) {
    if (p->pen().style() != Qt::NoPen) p->setPen(Qt::NoPen);
    const QBrush& b = p->brush();
    if (b.style() != Qt::SolidPattern || b.color().rgba() != c) p->setBrush(QColor::fromRgba(c));
}

// Joins the boxes of one band that touch or overlap along it: of the same rows (top and bottom),
// or of the same columns (left and right).
void join_boxes(std::vector<QRect>& boxes, bool rows) {
    const auto band = [rows](const QRect& r) {
        return rows ? std::pair(r.top(), r.bottom()) : std::pair(r.left(), r.right());
    };
    const auto from = [rows](const QRect& r) { return rows ? r.left() : r.top(); };
    const auto to = [rows](const QRect& r) { return rows ? r.right() : r.bottom(); };
    std::sort(boxes.begin(), boxes.end(), [&](const QRect& a, const QRect& b) {
        return std::pair(band(a), from(a)) < std::pair(band(b), from(b));
    });
    std::size_t n = 0;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        QRect& last = boxes[n];
        const QRect& r = boxes[i];
        if (band(r) != band(last) || from(r) > to(last) + 1) boxes[++n] = r;
        else if (to(r) > to(last)) rows ? last.setRight(to(r)) : last.setBottom(to(r));
    }
    boxes.resize(n + 1);
}

} // namespace

bool DCImpl::fill_solid(const QRect& r, QRgb c, int rop2) {
    if (r.isEmpty()) return true;
    if (store_rect(r, c, rop2)) return true;
    QPainter* p = begin_draw(rop2);
    if (!p) return false;
    if (raster(p)) {
        p->fillRect(r, QColor(c));
    } else {
        solid_fill(p, c);
        p->drawRect(r);
    }
    return true;
}

bool DCImpl::fill_vector_rects(const CRect* rects, int count, QRgb colour) {
    QPainter* p = painter();
    if (!p || raster(p)) return false;
    joined.clear();
    for (int i = 0; i < count; ++i) {
        const QRect r = dev_rect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
        if (!r.isEmpty()) joined.push_back(r);
    }
    if (joined.empty()) return true;
    // Boxes of the same rows that touch or overlap become one, then boxes of the same columns.
    join_boxes(joined, true);
    join_boxes(joined, false);
    begin_draw(R2_COPYPEN);
    solid_fill(p, colour);
    p->drawRects(joined.data(), int(joined.size()));
    return true;
}

} // namespace platform
