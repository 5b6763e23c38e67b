#include "zelmark/export/formats/CBarcodeFieldFormatPostNet.h"

namespace zelmark {

CBarcodeFieldFormatPostNet::CBarcodeFieldFormatPostNet() {
    type_index = kTypeIndex;
    type_keyword = "POSTNET";
}

CBarcodeFieldFormatPostNet::~CBarcodeFieldFormatPostNet() = default;

std::string CBarcodeFieldFormatPostNet::get_special() const {
    return std::string(flag(option_flag_b)) + flag(hold_to_specification);
}

} // namespace zelmark
