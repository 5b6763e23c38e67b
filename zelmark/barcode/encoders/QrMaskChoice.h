#pragma once
// The mask of a QR Code symbol: of the eight mask patterns, the one whose symbol scores the least
// penalty (runs of one colour, 2 x 2 blocks, finder-like patterns, dark/light balance, weighed as
// libqrencode weighs them, so a symbol keeps the mask libqrencode would give it), applied with its
// format information. Rows and columns are scored as bit words.
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark::qrmask {

// `frame`: a symbol of width x width modules (21 to 177) in libqrencode's layout, row by row (bit
// 0 dark, bit 7 a function module), drawn with mask 0 and its format information. `level_bits`:
// the two-bit error-correction indicator of the format information. Writes the symbol with its
// best mask to `out` (1 = dark) and returns that mask.
int apply_best_mask(const unsigned char* frame, int width, int level_bits, CModuleMatrix& out);

// The 15 bits of format information for the error-correction indicator and mask, BCH coded and
// masked, bit 14 first.
int format_bits(int level_bits, int mask);

} // namespace zelmark::qrmask
