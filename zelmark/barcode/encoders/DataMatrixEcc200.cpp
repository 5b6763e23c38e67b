#include "zelmark/barcode/encoders/DataMatrixEcc200.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace zelmark::encoders::datamatrix {

namespace {

constexpr int kPad = 129;
constexpr int kUpperShift = 235;
constexpr int kEci = 241;
constexpr int kMaxMapping = 132 * 132; // the mapping matrix of 144 x 144

// GF(256) with the field polynomial x^8 + x^5 + x^3 + x^2 + 1; exp is doubled so that a sum of two
// logarithms needs no reduction.
struct Field {
    std::array<std::uint8_t, 510> exp{};
    std::array<std::uint8_t, 256> log{};
};

constexpr Field make_field() {
    Field f;
    int x = 1;
    for (int i = 0; i < 255; ++i) {
        f.exp[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x);
        f.exp[static_cast<std::size_t>(i + 255)] = static_cast<std::uint8_t>(x);
        f.log[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(i);
        x <<= 1;
        if (x & 0x100) x ^= 0x12D;
    }
    return f;
}

constexpr Field kField = make_field();
static_assert(kField.exp.size() == 2 * 255 && kField.log.size() == 256);
static_assert(kField.exp[255] == 1 && kField.exp[8] == 0x2D);

// The lengths of one block's error codewords among the sizes.
constexpr std::array<int, 16> kErrorLengths = {5, 7, 10, 11, 12, 14, 18, 20, 24, 28, 36, 42, 48, 56, 62, 68};
constexpr int kMaxErrorLength = 68;

// The generator polynomial of n error codewords, (x + a)(x + a^2)...(x + a^n), as the logarithms
// of its coefficients from x^(n-1) down to x^0 (the x^n coefficient is 1).
struct Generators {
    std::array<std::array<std::uint8_t, kMaxErrorLength>, kErrorLengths.size()> log{};
    bool nonzero = true;
};

constexpr Generators make_generators() {
    Generators g;
    for (std::size_t k = 0; k < kErrorLengths.size(); ++k) {
        const int n = kErrorLengths[k];
        std::array<int, kMaxErrorLength + 1> poly{}; // poly[i] is the coefficient of x^i
        poly[0] = 1;
        for (int root = 1; root <= n; ++root) {
            const int a = kField.exp[static_cast<std::size_t>(root)];
            for (int i = root; i >= 0; --i) {
                int term = i > 0 ? poly[static_cast<std::size_t>(i - 1)] : 0;
                const int c = poly[static_cast<std::size_t>(i)];
                if (c != 0)
                    term ^= kField.exp[static_cast<std::size_t>(kField.log[static_cast<std::size_t>(c)] +
                                                                kField.log[static_cast<std::size_t>(a)])];
                poly[static_cast<std::size_t>(i)] = term;
            }
        }
        for (int j = 0; j < n; ++j) {
            const int c = poly[static_cast<std::size_t>(n - 1 - j)];
            if (c == 0) g.nonzero = false;
            g.log[k][static_cast<std::size_t>(j)] = kField.log[static_cast<std::size_t>(c)];
        }
    }
    return g;
}

constexpr Generators kGenerators = make_generators();
static_assert(kGenerators.nonzero, "every generator coefficient has a logarithm");
static_assert(kGenerators.log.size() == 16 && kGenerators.log[0].size() == kMaxErrorLength);

// Every size's codewords fill its mapping matrix, but for the four modules of the fixed corner
// pattern, and split evenly into blocks of a length that has a generator.
constexpr bool sizes_consistent() {
    for (const SymbolSize& s : kSizes) {
        const int across = s.columns / (s.region_columns + 2), down = s.rows / (s.region_rows + 2);
        if (across * (s.region_columns + 2) != s.columns || down * (s.region_rows + 2) != s.rows) return false;
        const int spare = across * s.region_columns * down * s.region_rows - 8 * (s.data_words + s.error_words);
        if (spare != 0 && spare != 4) return false;
        if (s.error_words % s.blocks != 0 || s.data_words > kMaxDataWords) return false;
        bool known = false;
        for (int n : kErrorLengths) known = known || n == s.error_words / s.blocks;
        if (!known || across * s.region_columns * down * s.region_rows > kMaxMapping) return false;
    }
    return true;
}
static_assert(kSizes.size() == 30 && sizes_consistent());
static_assert(kSizes[kSquareCount - 1].data_words + kSizes[kSquareCount - 1].error_words == kMaxCodewords);

const std::uint8_t* generator(int n) {
    for (std::size_t k = 0; k < kErrorLengths.size(); ++k)
        if (kErrorLengths[k] == n) return kGenerators.log[k].data();
    return nullptr;
}

// GCC cannot see the bound placements_inside() proves: it warns of writes before the matrix by the
// corner placements of a matrix narrower than any size's, which place() never makes.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

// The mapping matrix under placement: 0 not placed yet, 1 light, 2 dark. Checked, a module or a
// look outside the matrix, or a codeword past their count, is not made and outside() says so;
// unchecked (place()), nothing is checked: placements_inside() proves that no size of the table
// goes outside.
template <bool Checked> class Mapping {
public:
    constexpr Mapping(std::uint8_t* cells, int rows, int columns, const std::uint8_t* codewords, int words)
        : cells_(cells), rows_(rows), columns_(columns), codewords_(codewords), words_(words) {
        std::fill_n(cells_, static_cast<std::size_t>(rows) * columns, std::uint8_t{0});
    }

    constexpr bool outside() const { return outside_; }

    constexpr std::uint8_t& at(int row, int column) {
        if constexpr (Checked) {
            if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
                outside_ = true;
                return spare_;
            }
        }
        return cells_[row * columns_ + column];
    }

    // Bit 1 is the codeword's most significant bit.
    constexpr void module(int row, int column, int word, int bit) {
        if (row < 0) {
            row += rows_;
            column += 4 - ((rows_ + 4) % 8);
        }
        if (column < 0) {
            column += columns_;
            row += 4 - ((columns_ + 4) % 8);
        }
        if constexpr (Checked) {
            if (word < 0 || word >= words_) {
                outside_ = true;
                return;
            }
        }
        at(row, column) = static_cast<std::uint8_t>(((codewords_[word] >> (8 - bit)) & 1) + 1);
    }

    // The usual L-shaped placement of one codeword, its last bit at (row, column).
    constexpr void utah(int row, int column, int word) {
        module(row - 2, column - 2, word, 1);
        module(row - 2, column - 1, word, 2);
        module(row - 1, column - 2, word, 3);
        module(row - 1, column - 1, word, 4);
        module(row - 1, column, word, 5);
        module(row, column - 2, word, 6);
        module(row, column - 1, word, 7);
        module(row, column, word, 8);
    }

    constexpr void corner1(int word) {
        module(rows_ - 1, 0, word, 1);
        module(rows_ - 1, 1, word, 2);
        module(rows_ - 1, 2, word, 3);
        module(0, columns_ - 2, word, 4);
        module(0, columns_ - 1, word, 5);
        module(1, columns_ - 1, word, 6);
        module(2, columns_ - 1, word, 7);
        module(3, columns_ - 1, word, 8);
    }

    constexpr void corner2(int word) {
        module(rows_ - 3, 0, word, 1);
        module(rows_ - 2, 0, word, 2);
        module(rows_ - 1, 0, word, 3);
        module(0, columns_ - 4, word, 4);
        module(0, columns_ - 3, word, 5);
        module(0, columns_ - 2, word, 6);
        module(0, columns_ - 1, word, 7);
        module(1, columns_ - 1, word, 8);
    }

    constexpr void corner3(int word) {
        module(rows_ - 3, 0, word, 1);
        module(rows_ - 2, 0, word, 2);
        module(rows_ - 1, 0, word, 3);
        module(0, columns_ - 2, word, 4);
        module(0, columns_ - 1, word, 5);
        module(1, columns_ - 1, word, 6);
        module(2, columns_ - 1, word, 7);
        module(3, columns_ - 1, word, 8);
    }

    constexpr void corner4(int word) {
        module(rows_ - 1, 0, word, 1);
        module(rows_ - 1, columns_ - 1, word, 2);
        module(0, columns_ - 3, word, 3);
        module(0, columns_ - 2, word, 4);
        module(0, columns_ - 1, word, 5);
        module(1, columns_ - 3, word, 6);
        module(1, columns_ - 2, word, 7);
        module(1, columns_ - 1, word, 8);
    }

    // Every codeword along the diagonal sweeps, the corner cases where the sweeps meet the edges,
    // and the fixed pattern of the bottom-right corner when the codewords leave it free.
    constexpr void place_all() {
        const int nrow = rows_, ncol = columns_;
        int word = 0, row = 4, column = 0;
        do {
            if (row == nrow && column == 0) corner1(word++);
            if (row == nrow - 2 && column == 0 && ncol % 4 != 0) corner2(word++);
            if (row == nrow - 2 && column == 0 && ncol % 8 == 4) corner3(word++);
            if (row == nrow + 4 && column == 2 && ncol % 8 == 0) corner4(word++);
            do { // up and to the right
                if (row < nrow && column >= 0 && at(row, column) == 0) utah(row, column, word++);
                row -= 2;
                column += 2;
            } while (row >= 0 && column < ncol);
            row += 1;
            column += 3;
            do { // down and to the left
                if (row >= 0 && column < ncol && at(row, column) == 0) utah(row, column, word++);
                row += 2;
                column -= 2;
            } while (row < nrow && column >= 0);
            row += 3;
            column += 1;
        } while (row < nrow || column < ncol);
        if (at(nrow - 1, ncol - 1) == 0) {
            at(nrow - 1, ncol - 1) = 2;
            at(nrow - 2, ncol - 2) = 2;
            at(nrow - 1, ncol - 2) = 1;
            at(nrow - 2, ncol - 1) = 1;
        }
    }

private:
    std::uint8_t* cells_;
    int rows_, columns_;
    const std::uint8_t* codewords_;
    int words_;
    bool outside_ = false;
    std::uint8_t spare_ = 0; // what a look outside the matrix sees, checked
};

// The mapping matrix of a size: its data regions side by side, without their edges.
constexpr int mapping_rows(const SymbolSize& s) { return s.rows / (s.region_rows + 2) * s.region_rows; }
constexpr int mapping_columns(const SymbolSize& s) { return s.columns / (s.region_columns + 2) * s.region_columns; }

// Whether the placement of size `index` of the table, checked, stays inside its mapping matrix and
// its codewords, and fills the matrix.
constexpr bool placement_inside(std::size_t index) {
    const SymbolSize& s = kSizes[index];
    std::array<std::uint8_t, kMaxMapping> cells{};
    const std::array<std::uint8_t, kMaxCodewords> codewords{};
    const int rows = mapping_rows(s), columns = mapping_columns(s);
    Mapping<true> mapping(cells.data(), rows, columns, codewords.data(), s.data_words + s.error_words);
    mapping.place_all();
    if (mapping.outside()) return false;
    for (int i = 0; i < rows * columns; ++i)
        if (cells[static_cast<std::size_t>(i)] == 0) return false;
    return true;
}

// Every size's, each proven by a constant evaluation of its own (a compiler bounds the steps of
// one).
template <std::size_t... Index> constexpr bool placements_inside(std::index_sequence<Index...>) {
    return (std::bool_constant<placement_inside(Index)>::value && ...);
}
static_assert(placements_inside(std::make_index_sequence<kSizes.size()>()));

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace

const SymbolSize* find_size(int columns, int rows) {
    for (const SymbolSize& s : kSizes)
        if (s.columns == columns && s.rows == rows) return &s;
    return nullptr;
}

int encode_ascii(std::string_view bytes, std::uint8_t* out, int capacity) {
    int n = 0;
    const std::size_t length = bytes.size();
    for (std::size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool digit = b >= '0' && b <= '9';
        if (digit && i + 1 < length && bytes[i + 1] >= '0' && bytes[i + 1] <= '9') {
            if (n >= capacity) return -1;
            out[n++] = static_cast<std::uint8_t>(130 + 10 * (b - '0') + (bytes[i + 1] - '0'));
            ++i;
        } else if (b < 128) {
            if (n >= capacity) return -1;
            out[n++] = static_cast<std::uint8_t>(b + 1);
        } else {
            if (n + 2 > capacity) return -1;
            out[n++] = kUpperShift;
            out[n++] = static_cast<std::uint8_t>(b - 127);
        }
    }
    return n;
}

const SymbolSize* smallest_size(int count, bool square) {
    const int first = square ? 0 : kSquareCount;
    const int end = square ? kSquareCount : kSquareCount + kRectangleCount;
    for (int i = first; i < end; ++i)
        if (kSizes[static_cast<std::size_t>(i)].data_words >= count) return &kSizes[static_cast<std::size_t>(i)];
    return nullptr;
}

void pad(const SymbolSize& size, std::uint8_t* codewords, int count) {
    if (count < size.data_words) codewords[count++] = kPad;
    for (; count < size.data_words; ++count) {
        const int position = count + 1; // 1-based
        const int value = kPad + (149 * position) % 253 + 1;
        codewords[count] = static_cast<std::uint8_t>(value <= 254 ? value : value - 254);
    }
}

void add_error_correction(const SymbolSize& size, std::uint8_t* codewords) {
    const int blocks = size.blocks;
    const int n = size.error_words / blocks;
    const std::uint8_t* g = generator(n);
    std::array<std::uint8_t, kMaxErrorLength + 1> ecc{};
    for (int b = 0; b < blocks; ++b) {
        std::fill_n(ecc.begin(), n + 1, std::uint8_t{0});
        for (int i = b; i < size.data_words; i += blocks) {
            // ecc[0] is the highest term of the remainder; ecc[n] stays 0 for the shift.
            const int feedback = codewords[i] ^ ecc[0];
            if (feedback == 0) {
                std::memmove(ecc.data(), ecc.data() + 1, static_cast<std::size_t>(n));
                continue;
            }
            const int f = kField.log[static_cast<std::size_t>(feedback)];
            for (int k = 0; k < n; ++k)
                ecc[static_cast<std::size_t>(k)] =
                    ecc[static_cast<std::size_t>(k + 1)] ^ kField.exp[static_cast<std::size_t>(f + g[k])];
        }
        // The whole stream interleaves codeword i into block i % blocks: when the data words do
        // not divide evenly (144 x 144), the first error word belongs to the first block short of
        // a data word.
        const int first = size.data_words + (b + blocks - size.data_words % blocks) % blocks;
        for (int k = 0; k < n; ++k) codewords[first + k * blocks] = ecc[static_cast<std::size_t>(k)];
    }
}

void place(const SymbolSize& size, const std::uint8_t* codewords, CModuleMatrix& matrix) {
    // Only a size of the table is placed, unchecked: each one's placement is proven to stay inside
    // its matrix.
    const SymbolSize* known = find_size(size.columns, size.rows);
    if (!known || known->region_rows != size.region_rows || known->region_columns != size.region_columns) {
        matrix.reset(0, 0);
        return;
    }
    const int map_rows = mapping_rows(*known), map_columns = mapping_columns(*known);
    const int across = size.columns / (size.region_columns + 2);
    std::array<std::uint8_t, kMaxMapping> cells; // only map_rows x map_columns of it are used
    Mapping<false> mapping(cells.data(), map_rows, map_columns, codewords, known->data_words + known->error_words);
    mapping.place_all();

    matrix.reset(size.columns, size.rows);
    const int band = size.region_rows + 2, stripe = size.region_columns + 2;
    for (int r = 0; r < size.rows; ++r) {
        std::uint8_t* out = matrix.row(r);
        const int in_band = r % band;
        if (in_band == 0) { // alignment row: dark on even columns
            for (int c = 0; c < size.columns; c += 2) out[c] = 1;
            continue;
        }
        if (in_band == band - 1) { // solid row
            std::memset(out, 1, static_cast<std::size_t>(size.columns));
            continue;
        }
        const std::uint8_t* map = cells.data() + (r / band * size.region_rows + in_band - 1) * map_columns;
        const std::uint8_t right = (r & 1) ? 1 : 0; // alternating column, dark on odd rows
        for (int h = 0; h < across; ++h) {
            std::uint8_t* region = out + h * stripe;
            region[0] = 1;
            const std::uint8_t* m = map + h * size.region_columns;
            for (int c = 0; c < size.region_columns; ++c) region[c + 1] = static_cast<std::uint8_t>(m[c] >> 1);
            region[stripe - 1] = right;
        }
    }
}

Failure encode(std::string_view bytes, int columns, int rows, bool square, CModuleMatrix& matrix, int eci) {
    const SymbolSize* size = nullptr;
    if (columns != 0 || rows != 0) {
        size = find_size(columns, rows);
        if (!size) return Failure::unsupported_size;
    }
    if (bytes.empty()) return Failure::no_data;
    std::array<std::uint8_t, kMaxCodewords> codewords;
    const int capacity = size     ? size->data_words
                         : square ? kSizes[kSquareCount - 1].data_words
                                  : kSizes.back().data_words;
    int head = 0;
    if (eci >= 0 && eci <= 126) {
        codewords[0] = kEci;
        codewords[1] = static_cast<std::uint8_t>(eci + 1);
        head = 2;
    }
    const int data = capacity < head ? -1 : encode_ascii(bytes, codewords.data() + head, capacity - head);
    if (data < 0) return size ? Failure::too_long_for_size : Failure::too_long;
    const int count = head + data;
    if (!size) size = smallest_size(count, square);
    pad(*size, codewords.data(), count);
    add_error_correction(*size, codewords.data());
    place(*size, codewords.data(), matrix);
    return Failure::none;
}

} // namespace zelmark::encoders::datamatrix
