#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC5digit.h"

#include "platform/text/CBase64.h"

namespace zelmark {

CBarcodeFieldFormatEANUPC5digit::CBarcodeFieldFormatEANUPC5digit() {
    type_index = kTypeIndex;
    type_keyword = "EANUPC5DIGIT";
}

CBarcodeFieldFormatEANUPC5digit::~CBarcodeFieldFormatEANUPC5digit() = default;

std::string CBarcodeFieldFormatEANUPC5digit::get_special() const {
    return platform::text::CBase64::encode(main_object_name);
}

} // namespace zelmark
