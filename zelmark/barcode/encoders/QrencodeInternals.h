#pragma once
// Two functions libqrencode exports but does not declare, which the QR Code mask choice calls:
// the split of a text into modes as QRcode_encodeString splits it, and a symbol of a given mask
// (-1: libqrencode's own choice). The prototypes are those of libqrencode 4.0 and 4.1 (split.h,
// qrencode.c): the build accepts only those versions, the encoder calls the two only on a library
// that reports one of them, and the encoder tests check what the two do.
#include <qrencode.h>

extern "C" {
QRcode* QRcode_encodeMask(QRinput* input, int mask);
int Split_splitStringToQRinput(const char* string, QRinput* input, QRencodeMode hint, int casesensitive);
}

namespace zelmark::qrencode_internals {

// Whether libqrencode of this version (QRcode_APIVersion) has the two functions as declared here.
constexpr bool known_version(int major, int minor) { return major == 4 && (minor == 0 || minor == 1); }

} // namespace zelmark::qrencode_internals
