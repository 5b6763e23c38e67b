#include "zelmark/export/formats/CBarcodeFieldFormatKIX4SCC.h"

namespace zelmark {

CBarcodeFieldFormatKIX4SCC::CBarcodeFieldFormatKIX4SCC() {
    type_index = kTypeIndex;
    type_keyword = "KIX4SCC";
}

CBarcodeFieldFormatKIX4SCC::~CBarcodeFieldFormatKIX4SCC() = default;

} // namespace zelmark
