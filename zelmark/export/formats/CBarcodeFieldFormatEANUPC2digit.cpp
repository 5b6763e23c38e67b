#include "zelmark/export/formats/CBarcodeFieldFormatEANUPC2digit.h"

#include "platform/text/CBase64.h"

namespace zelmark {

CBarcodeFieldFormatEANUPC2digit::CBarcodeFieldFormatEANUPC2digit() {
    type_index = kTypeIndex;
    type_keyword = "EANUPC2DIGIT";
}

CBarcodeFieldFormatEANUPC2digit::~CBarcodeFieldFormatEANUPC2digit() = default;

std::string CBarcodeFieldFormatEANUPC2digit::get_special() const {
    return platform::text::CBase64::encode(main_object_name);
}

} // namespace zelmark
