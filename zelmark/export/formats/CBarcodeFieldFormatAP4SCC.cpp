/*
 * Writes the option string as the PostNet class's text followed by a keyword for
 * customer_info_mode.
 */
#include "zelmark/export/formats/CBarcodeFieldFormatAP4SCC.h"

namespace zelmark {

CBarcodeFieldFormatAP4SCC::CBarcodeFieldFormatAP4SCC() {
    type_index = kTypeIndex;
    type_keyword = "AP4SCC";
}

CBarcodeFieldFormatAP4SCC::~CBarcodeFieldFormatAP4SCC() = default;

std::string CBarcodeFieldFormatAP4SCC::get_special() const {
    static const char* const kModes[] = {"STANDUSER", "USER2", "USER3", "REPLYPAY", "DATASOURCE"};
    std::string s = CBarcodeFieldFormatPostNet::get_special();
    // The range test guards the five-entry table; another mode adds no keyword.
    if (customer_info_mode >= 0 && customer_info_mode <= 4) s += kModes[customer_info_mode];
    return s;
}

} // namespace zelmark
