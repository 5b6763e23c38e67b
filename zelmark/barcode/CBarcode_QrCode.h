#pragma once
// QR Code, the base of Micro QR Code: the error-correction level, the module matrix of the last
// encoding and the symbol's box.
#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/encoders/CModuleMatrix.h"

namespace zelmark {

class CBarcode_QrCode : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_QrCode)
public:
    CBarcode_QrCode();
    ~CBarcode_QrCode() override;

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    int error_level = 0;  // 1 L, 0 M, 3 Q, 2 H
    CModuleMatrix matrix;
    int size = 0;
    int pixel_size = 0;
    platform::CPoint corners[4];
    std::string error_text;
};

} // namespace zelmark
