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
inline constexpr std::array<SymbolSize, kSquareCount + kRectangleCount> kSizes = {{
    {10, 10, 8, 8, 3, 5, 1},          {12, 12, 10, 10, 5, 7, 1},        {14, 14, 12, 12, 8, 10, 1},
    {16, 16, 14, 14, 12, 12, 1},      {18, 18, 16, 16, 18, 14, 1},      {20, 20, 18, 18, 22, 18, 1},
    {22, 22, 20, 20, 30, 20, 1},      {24, 24, 22, 22, 36, 24, 1},      {26, 26, 24, 24, 44, 28, 1},
    {32, 32, 14, 14, 62, 36, 1},      {36, 36, 16, 16, 86, 42, 1},      {40, 40, 18, 18, 114, 48, 1},
    {44, 44, 20, 20, 144, 56, 1},     {48, 48, 22, 22, 174, 68, 1},     {52, 52, 24, 24, 204, 84, 2},
    {64, 64, 14, 14, 280, 112, 2},    {72, 72, 16, 16, 368, 144, 4},    {80, 80, 18, 18, 456, 192, 4},
    {88, 88, 20, 20, 576, 224, 4},    {96, 96, 22, 22, 696, 272, 4},    {104, 104, 24, 24, 816, 336, 6},
    {120, 120, 18, 18, 1050, 408, 6}, {132, 132, 20, 20, 1304, 496, 8}, {144, 144, 22, 22, 1558, 620, 10},
    {8, 18, 6, 16, 5, 7, 1},          {8, 32, 6, 14, 10, 11, 1},        {12, 26, 10, 24, 16, 14, 1},
    {12, 36, 10, 16, 22, 18, 1},      {16, 36, 14, 16, 32, 24, 1},      {16, 48, 14, 22, 49, 28, 1},
}};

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

// The symbol of the data and error codewords, placed into `matrix` (resized to the symbol); a size
// that is not one of kSizes leaves `matrix` empty.
void place(const SymbolSize& size, const std::uint8_t* codewords, CModuleMatrix& matrix);

enum class Failure { none, no_data, unsupported_size, too_long_for_size, too_long };

// The symbol of the bytes: columns = rows = 0 the smallest square (square) or rectangle (not
// square) that holds them, otherwise exactly columns x rows modules. An `eci` of 0 to 126 is
// written first as its ECI designator (codeword 241 and the number plus 1).
Failure encode(std::string_view bytes, int columns, int rows, bool square, CModuleMatrix& matrix, int eci = -1);

} // namespace zelmark::encoders::datamatrix
