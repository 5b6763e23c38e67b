#include "zelmark/export/formats/CBarcodeFieldFormatUPCE.h"

namespace zelmark {

CBarcodeFieldFormatUPCE::CBarcodeFieldFormatUPCE() {
    type_index = kTypeIndex;
    type_keyword = "UPCE";
    native_readable = 1;
}

CBarcodeFieldFormatUPCE::~CBarcodeFieldFormatUPCE() = default;

std::string CBarcodeFieldFormatUPCE::get_special() const { return variant_text; }

} // namespace zelmark
