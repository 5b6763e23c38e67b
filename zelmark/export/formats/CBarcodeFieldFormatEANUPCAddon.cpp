#include "zelmark/export/formats/CBarcodeFieldFormatEANUPCAddon.h"

#include "platform/text/CBase64.h"

namespace zelmark {

CBarcodeFieldFormatEANUPCAddon::CBarcodeFieldFormatEANUPCAddon(int type, const char* keyword) {
    type_index = type;
    type_keyword = keyword;
}

CBarcodeFieldFormatEANUPCAddon::~CBarcodeFieldFormatEANUPCAddon() = default;

std::string CBarcodeFieldFormatEANUPCAddon::get_special() const {
    return platform::text::CBase64::encode(main_object_name);
}

} // namespace zelmark
