#pragma once
// Data Matrix ECC 200 (ISO/IEC 16022): ASCII encodation (digit pairs, upper shift for bytes above
// 127, randomised padding), Reed-Solomon error correction over GF(256) in interleaved blocks, the
// module placement of the mapping matrix and the finder and alignment patterns of the data
// regions. Pure functions; the matrix's row 0 is the top row (the finder's solid edges are the
// left column and the bottom row).
#include "zelmark/barcode/encoders/CModuleMatrix.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zelmark::encoders::datamatrix {

struct SymbolSize {
    int rows, columns;               // of the whole symbol, in modules
    int region_rows, region_columns; // of one data region, without its finder and alignment edges
    int data_words, error_words;     // of the whole symbol
    int blocks;                      // interleaved Reed-Solomon blocks
};

inline constexpr int kSquareCount = 24;
inline constexpr int kRectangleCount = 6;
// The squares from 10 x 10 to 144 x 144, then the rectangles from 8 x 18 to 16 x 48.
extern const std::array<SymbolSize, kSquareCount + kRectangleCount> kSizes;

inline constexpr int kMaxDataWords = 1558;
inline constexpr int kMaxCodewords = 1558 + 620;

// The size of columns x rows modules, or nullptr.
const SymbolSize* find_size(int columns, int rows);

// The ASCII codewords of the bytes into out (at most `capacity` of them): each pair of digits as
// one, a byte above 127 as upper shift and the byte less 128, any other byte plus 1. The number of
// codewords, or -1 when they would be more than `capacity`.
int encode_ascii(std::string_view bytes, std::uint8_t* out, int capacity);

// The smallest size of the shape (square or rectangle) that holds `count` data codewords, or nullptr.
const SymbolSize* smallest_size(int count, bool square);

// Fills codewords[count, data_words) with the pad character, then its randomised form.
void pad(const SymbolSize& size, std::uint8_t* codewords, int count);

// Writes the error codewords after the data codewords, the blocks interleaved.
void add_error_correction(const SymbolSize& size, std::uint8_t* codewords);

// The symbol of the data and error codewords, placed into `matrix` (resized to the symbol).
void place(const SymbolSize& size, const std::uint8_t* codewords, CModuleMatrix& matrix);

enum class Failure { none, no_data, unsupported_size, too_long_for_size, too_long };

// The symbol of the bytes: columns = rows = 0 the smallest square (square) or rectangle (not
// square) that holds them, otherwise exactly columns x rows modules.
Failure encode(std::string_view bytes, int columns, int rows, bool square, CModuleMatrix& matrix);

} // namespace zelmark::encoders::datamatrix
