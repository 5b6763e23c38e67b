#include "zelmark/export/formats/CBarcodeFieldFormatMSI.h"

namespace zelmark {

CBarcodeFieldFormatMSI::CBarcodeFieldFormatMSI() {
    type_index = kTypeIndex;
    type_keyword = "MSIPLESSEY";
}

CBarcodeFieldFormatMSI::~CBarcodeFieldFormatMSI() = default;

std::string CBarcodeFieldFormatMSI::get_special() const { return check_scheme + flag(option_flag_b); }

} // namespace zelmark
