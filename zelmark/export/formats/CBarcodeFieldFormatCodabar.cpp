/*
 * Sets Codabar's type index and keyword and builds its option string: start "a", stop "b" and a
 * set flag give "ab1".
 */
#include "zelmark/export/formats/CBarcodeFieldFormatCodabar.h"

namespace zelmark {

CBarcodeFieldFormatCodabar::CBarcodeFieldFormatCodabar() {
    type_index = kTypeIndex;
    type_keyword = "CODABAR";
}

CBarcodeFieldFormatCodabar::~CBarcodeFieldFormatCodabar() = default;

std::string CBarcodeFieldFormatCodabar::get_special() const { return start_char + stop_char + flag(option_flag_b); }

} // namespace zelmark
