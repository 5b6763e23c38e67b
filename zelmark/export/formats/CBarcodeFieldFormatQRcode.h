#pragma once
// Printer field format: QR Code.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatQRcode : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 17;

    CBarcodeFieldFormatQRcode();
    ~CBarcodeFieldFormatQRcode() override;
    std::string get_special() const override;

    char qr_model_char = 0;
    char qr_mask_char = 0;
    char qr_ecc_char = 0;
    char qr_mode_char = 0;
};

} // namespace zelmark
