/*
 * Cuts or pads the text of a 4-state symbol to exactly 20 places, which is why its width can rest
 * on a fixed 133 modules.
 */
#include "zelmark/barcode/CBarcode_JP4SCC.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_JP4SCC, CBarcode_RM4SCC, 1u)

CBarcode_JP4SCC::CBarcode_JP4SCC() {
    kind = kBarcode;
    type_index = symbology::kJP4SCC;
}

std::string CBarcode_JP4SCC::filtered_text(const std::string& data_text) const {
    std::string encodable;
    int used = 0;
    for (char c : symbol_text(data_text)) {
        const bool single = (c >= '0' && c <= '9') || c == '-';
        const bool letter = c >= 'A' && c <= 'Z';
        if (!single && !letter) continue;
        // A letter needs two free places, so one met with 19 used ends the text and a blank takes
        // the last place.
        if (single ? used >= kPlaces : used >= kPlaces - 1) break;
        encodable += c;
        used += single ? 1 : 2;
    }
    encodable.append(static_cast<std::size_t>(kPlaces - used), ' ');
    return encodable;
}

void CBarcode_JP4SCC::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    four_state_metrics(zoom, 133, &l->measures);
}

} // namespace zelmark
