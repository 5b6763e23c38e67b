#pragma once
// EAN-13: the UPC-A record and add-on member, with no part of its own.
#include "zelmark/barcode/CBarcode_UPCA.h"

namespace zelmark {

class CBarcode_EAN13 : public CBarcode_UPCA {
    DECLARE_SERIAL(CBarcode_EAN13)
public:
    CBarcode_EAN13();
};

} // namespace zelmark
