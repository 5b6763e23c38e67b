#pragma once
// EAN-8: the UPC-A record and add-on member, with no part of its own.
#include "zelmark/barcode/CBarcode_EAN13.h"

namespace zelmark {

class CBarcode_EAN8 : public CBarcode_EAN13 {
    DECLARE_SERIAL(CBarcode_EAN8)
public:
    CBarcode_EAN8();
};

} // namespace zelmark
