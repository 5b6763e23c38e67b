#include "zelmark/export/formats/CBarcodeFieldFormatI2of5.h"

#include "platform/text/Text.h"

namespace zelmark {

CBarcodeFieldFormatI2of5::CBarcodeFieldFormatI2of5() {
    type_index = kTypeIndex;
    type_keyword = "I2OF5";
}

CBarcodeFieldFormatI2of5::~CBarcodeFieldFormatI2of5() = default;

std::string CBarcodeFieldFormatI2of5::get_special() const {
    const char* bearer = bearer_style == 1   ? "BORDERSTYLE_BSUPANDDOWN"
                         : bearer_style == 2 ? "BORDERSTYLE_BSRECTANGEL"
                                             : "BORDERSTYLE_NONOFBORDER";
    return std::string(check_mode == "UnChecked" ? "0" : "1") + flag(option_flag_b) + bearer +
           platform::text::format("%.2d", bearer_margin) + platform::text::format("%.2d", bearer_thickness);
}

} // namespace zelmark
