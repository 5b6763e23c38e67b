#include "zelmark/export/formats/CBarcodeFieldFormatTelepen.h"

namespace zelmark {

CBarcodeFieldFormatTelepen::CBarcodeFieldFormatTelepen() {
    type_index = kTypeIndex;
    type_keyword = "TELEPEN";
}

CBarcodeFieldFormatTelepen::~CBarcodeFieldFormatTelepen() = default;

std::string CBarcodeFieldFormatTelepen::get_special() const {
    return start_text + stop_text + check_text + flag(option_flag_b) + flag(option_flag_a) + mode_text;
}

} // namespace zelmark
