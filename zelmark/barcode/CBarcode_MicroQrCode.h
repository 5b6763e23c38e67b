#pragma once
// Micro QR Code: the QR Code record, with no part of its own.
#include "zelmark/barcode/CBarcode_QrCode.h"

namespace zelmark {

class CBarcode_MicroQrCode : public CBarcode_QrCode {
    DECLARE_SERIAL(CBarcode_MicroQrCode)
public:
    CBarcode_MicroQrCode();

    int encode(int level, const CLabelContext* label = nullptr) override;

protected:
    bool micro() const override { return true; }
};

} // namespace zelmark
