/*
 * Turns a text into 6 to 18 letters and digits and gives each of them 8 modules of width.
 */
#include "zelmark/barcode/CBarcode_KIX4SCC.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_KIX4SCC, CBarcode_RM4SCC, 1u)

CBarcode_KIX4SCC::CBarcode_KIX4SCC() {
    kind = kBarcode;
    type_index = symbology::kKIX4SCC;
}

std::string CBarcode_KIX4SCC::filtered_text(const std::string& data_text) const {
    std::string encodable;
    for (char c : symbol_text(data_text))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) encodable += c;
    // Short texts are padded in front, "12AB" becoming "0012AB" and an empty one six zeros; long
    // ones lose their end.
    if (encodable.size() < 6) encodable.insert(0, 6 - encodable.size(), '0');
    if (encodable.size() > 18) encodable.resize(18);
    return encodable;
}

void CBarcode_KIX4SCC::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    four_state_metrics(zoom, 8 * static_cast<int>(l->encodable_text.size()), &l->measures);
}

} // namespace zelmark
