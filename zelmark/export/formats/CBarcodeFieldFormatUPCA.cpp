#include "zelmark/export/formats/CBarcodeFieldFormatUPCA.h"

namespace zelmark {

CBarcodeFieldFormatUPCA::CBarcodeFieldFormatUPCA() {
    type_index = kTypeIndex;
    type_keyword = "UPCA";
    native_readable = 1;
}

CBarcodeFieldFormatUPCA::~CBarcodeFieldFormatUPCA() = default;

std::string CBarcodeFieldFormatUPCA::get_special() const { return variant_text; }

} // namespace zelmark
