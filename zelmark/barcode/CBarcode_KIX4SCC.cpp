#include "zelmark/barcode/CBarcode_KIX4SCC.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_KIX4SCC, CBarcode_RM4SCC, 1u)

CBarcode_KIX4SCC::CBarcode_KIX4SCC() {
    kind = kBarcode;
    type_index = 13;
}

} // namespace zelmark
