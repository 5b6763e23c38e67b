#include "zelmark/barcode/CBarcode_EAN13.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_EAN13, CBarcode_UPCA, 1u)

CBarcode_EAN13::CBarcode_EAN13() {
    kind = kBarcode;
    type_index = 8;
    variable_flag = 1;
}

} // namespace zelmark
