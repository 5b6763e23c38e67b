#pragma once
// KIX 4-state customer code: the Royal Mail record, with no part of its own.
#include "zelmark/barcode/CBarcode_RM4SCC.h"

namespace zelmark {

class CBarcode_KIX4SCC : public CBarcode_RM4SCC {
    DECLARE_SERIAL(CBarcode_KIX4SCC)
public:
    CBarcode_KIX4SCC();

    int spare_flag = 1;  // read by nothing
};

} // namespace zelmark
