#pragma once
// Our own QR Code (model 2) encoder for data that is one byte-mode segment: the same symbol module
// for module as libqrencode gives, which stays the encoder of every other text (its splitting into
// numeric, alphanumeric and byte segments) and of Micro QR Code.
#include "zelmark/barcode/encoders/CModuleMatrix.h"

#include <optional>
#include <string_view>

namespace zelmark::qrcode {

// Whether libqrencode's splitting of the string (no NUL, byte-mode hint, case kept) gives one
// byte-mode segment: the text holds a character outside the alphanumeric set, no run of
// alphanumeric characters longer than four and no run of digits longer than two. Switching to
// another mode then always costs more bits than it saves, wherever the run stands.
bool one_byte_segment(std::string_view bytes);

// The smallest symbol of the bytes as one byte-mode segment at the level (the two-bit indicator:
// 1 L, 0 M, 3 Q, 2 H), masked with libqrencode's choice of mask; empty when the bytes do not fit
// in version 40 or the level is not one of the four.
std::optional<CModuleMatrix> encode_bytes(std::string_view bytes, int level);

} // namespace zelmark::qrcode
