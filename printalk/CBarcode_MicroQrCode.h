#pragma once
// Micro QR Code: always drawn by Glyphcast.
#include "printalk/CBarcode_QrCode.h"

namespace printalk {

class CBarcode_MicroQrCode : public CBarcode_QrCode {
    DECLARE_DYNAMIC(CBarcode_MicroQrCode)
public:
    CBarcode_MicroQrCode() = default;
    ~CBarcode_MicroQrCode() override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
};

} // namespace printalk
