#include "zelmark/export/formats/CBarcodeFieldFormatJP4SCC.h"

namespace zelmark {

CBarcodeFieldFormatJP4SCC::CBarcodeFieldFormatJP4SCC() {
    type_index = kTypeIndex;
    type_keyword = "JP4SCC";
}

CBarcodeFieldFormatJP4SCC::~CBarcodeFieldFormatJP4SCC() = default;

} // namespace zelmark
