#include "zelmark/barcode/CBarcode_KIX4SCC.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_KIX4SCC, CBarcode_RM4SCC, 1u)

CBarcode_KIX4SCC::CBarcode_KIX4SCC() {
    kind = kBarcode;
    type_index = symbology::kKIX4SCC;
}

int CBarcode_KIX4SCC::filter_data() {
    encodable_text.clear();
    for (char c : symbol_text(data_text))
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) encodable_text += c;
    if (encodable_text.size() < 6) encodable_text.insert(0, 6 - encodable_text.size(), '0');
    if (encodable_text.size() > 18) encodable_text.resize(18);
    return 0;
}

int CBarcode_KIX4SCC::update_metrics(double zoom) {
    update_four_state_metrics(zoom, get_module_count());
    return 0;
}

} // namespace zelmark
