#include "zelmark/export/formats/CBarcodeFieldFormatMicroQRcode.h"

#include "zelmark/export/formats/FieldFormatText.h"

namespace zelmark {

CBarcodeFieldFormatMicroQRcode::CBarcodeFieldFormatMicroQRcode() {
    type_index = kTypeIndex;
    type_keyword = "MicroQr";
}

CBarcodeFieldFormatMicroQRcode::~CBarcodeFieldFormatMicroQRcode() = default;

std::string CBarcodeFieldFormatMicroQRcode::get_special() const {
    return qr_characters(qr_model_char, qr_ecc_char, qr_mask_char, qr_mode_char);
}

} // namespace zelmark
