/*
 * Hands encoding to the QR Code class with the micro flag set, under a type index of its own.
 */
#include "zelmark/barcode/CBarcode_MicroQrCode.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_MicroQrCode, CBarcode_QrCode, 1u)

CBarcode_MicroQrCode::CBarcode_MicroQrCode() { type_index = symbology::kMicroQr; }

int CBarcode_MicroQrCode::encode(int level, const CLabelContext* label) { return encode_symbol(level, true, label); }

} // namespace zelmark
