#include "zelmark/barcode/CBarcode_JP4SCC.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_JP4SCC, CBarcode_RM4SCC, 1u)

CBarcode_JP4SCC::CBarcode_JP4SCC() {
    kind = kBarcode;
    type_index = symbology::kJP4SCC;
}

int CBarcode_JP4SCC::filter_data() {
    encodable_text.clear();
    int used = 0;
    for (char c : symbol_text(data_text)) {
        const bool single = (c >= '0' && c <= '9') || c == '-';
        const bool letter = c >= 'A' && c <= 'Z';
        if (!single && !letter) continue;
        if (single ? used >= kPlaces : used >= kPlaces - 1) break;
        encodable_text += c;
        used += single ? 1 : 2;
    }
    encodable_text.append(static_cast<std::size_t>(kPlaces - used), ' ');
    return 0;
}

int CBarcode_JP4SCC::update_metrics(double zoom) {
    update_four_state_metrics(zoom, 133);
    return 0;
}

} // namespace zelmark
