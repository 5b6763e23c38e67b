#include "zelmark/barcode/CBarcode_JP4SCC.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_JP4SCC, CBarcode_RM4SCC, 1u)

CBarcode_JP4SCC::CBarcode_JP4SCC() {
    kind = kBarcode;
    type_index = 12;
}

} // namespace zelmark
