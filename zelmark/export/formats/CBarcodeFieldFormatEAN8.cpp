#include "zelmark/export/formats/CBarcodeFieldFormatEAN8.h"

namespace zelmark {

CBarcodeFieldFormatEAN8::CBarcodeFieldFormatEAN8() {
    type_index = kTypeIndex;
    type_keyword = "EAN8";
    native_readable = 1;
    addon_kind.clear();
}

CBarcodeFieldFormatEAN8::~CBarcodeFieldFormatEAN8() = default;

} // namespace zelmark
