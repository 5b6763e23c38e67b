#include "zelmark/export/formats/CBarcodeFieldFormatEAN13.h"

namespace zelmark {

CBarcodeFieldFormatEAN13::CBarcodeFieldFormatEAN13() {
    type_index = kTypeIndex;
    type_keyword = "EAN13";
    native_readable = 1;
}

CBarcodeFieldFormatEAN13::~CBarcodeFieldFormatEAN13() = default;

std::string CBarcodeFieldFormatEAN13::get_special() const { return addon_kind; }

} // namespace zelmark
