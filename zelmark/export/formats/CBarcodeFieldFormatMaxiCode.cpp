#include "zelmark/export/formats/CBarcodeFieldFormatMaxiCode.h"

namespace zelmark {

CBarcodeFieldFormatMaxiCode::CBarcodeFieldFormatMaxiCode() {
    type_index = kTypeIndex;
    type_keyword = "MaxiCode";
}

CBarcodeFieldFormatMaxiCode::~CBarcodeFieldFormatMaxiCode() = default;

std::string CBarcodeFieldFormatMaxiCode::get_special() const { return mode_text; }

} // namespace zelmark
