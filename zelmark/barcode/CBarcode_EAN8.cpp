#include "zelmark/barcode/CBarcode_EAN8.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_EAN8, CBarcode_EAN13, 1u)

CBarcode_EAN8::CBarcode_EAN8() {
    kind = kBarcode;
    type_index = 7;
    variable_flag = 1;
}

} // namespace zelmark
