#include "zelmark/export/formats/CBarcodeFieldFormatCode93.h"

namespace zelmark {

CBarcodeFieldFormatCode93::CBarcodeFieldFormatCode93() {
    type_index = kTypeIndex;
    type_keyword = "CODE93";
}

CBarcodeFieldFormatCode93::~CBarcodeFieldFormatCode93() = default;

} // namespace zelmark
