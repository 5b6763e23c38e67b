#include "zelmark/export/formats/CBarcodeFieldFormatQRcode.h"

#include "zelmark/export/formats/FieldFormatText.h"

namespace zelmark {

CBarcodeFieldFormatQRcode::CBarcodeFieldFormatQRcode() {
    type_index = kTypeIndex;
    type_keyword = "QrCode";
}

CBarcodeFieldFormatQRcode::~CBarcodeFieldFormatQRcode() = default;

std::string CBarcodeFieldFormatQRcode::get_special() const {
    return qr_characters(qr_model_char, qr_ecc_char, qr_mask_char, qr_mode_char);
}

} // namespace zelmark
