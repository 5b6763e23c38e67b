#include "zelmark/export/formats/CBarcodeFieldFormatCode39.h"

namespace zelmark {

CBarcodeFieldFormatCode39::CBarcodeFieldFormatCode39() {
    type_index = kTypeIndex;
    type_keyword = "CODE39";
}

CBarcodeFieldFormatCode39::~CBarcodeFieldFormatCode39() = default;

std::string CBarcodeFieldFormatCode39::get_special() const {
    return start_char + stop_char + flag(option_flag_a) + flag(option_flag_b) + check_mode;
}

} // namespace zelmark
