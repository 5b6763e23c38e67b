#include "zelmark/export/formats/CBarcodeFieldFormatRM4SCC.h"

namespace zelmark {

CBarcodeFieldFormatRM4SCC::CBarcodeFieldFormatRM4SCC() {
    type_index = kTypeIndex;
    type_keyword = "RM4SCC";
}

CBarcodeFieldFormatRM4SCC::~CBarcodeFieldFormatRM4SCC() = default;

} // namespace zelmark
