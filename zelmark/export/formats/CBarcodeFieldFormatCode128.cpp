/*
 * Sets Code 128's type index and keyword and passes code_set on unchanged as the option string.
 */
#include "zelmark/export/formats/CBarcodeFieldFormatCode128.h"

namespace zelmark {

CBarcodeFieldFormatCode128::CBarcodeFieldFormatCode128() {
    type_index = kTypeIndex;
    type_keyword = "CODE128";
}

CBarcodeFieldFormatCode128::~CBarcodeFieldFormatCode128() = default;

std::string CBarcodeFieldFormatCode128::get_special() const { return code_set; }

} // namespace zelmark
