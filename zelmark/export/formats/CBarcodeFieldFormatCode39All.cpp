#include "zelmark/export/formats/CBarcodeFieldFormatCode39All.h"

namespace zelmark {

CBarcodeFieldFormatCode39All::CBarcodeFieldFormatCode39All() {
    type_index = kTypeIndex;
    type_keyword = "CODE39ALLASCII";
}

CBarcodeFieldFormatCode39All::~CBarcodeFieldFormatCode39All() = default;

std::string CBarcodeFieldFormatCode39All::get_special() const {
    return ascii_start_char + ascii_stop_char + flag(option_flag_a) + flag(option_flag_b) + ascii_check_mode;
}

} // namespace zelmark
