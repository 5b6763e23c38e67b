#pragma once
// Japan Post 4-state customer code: the Royal Mail record, with no part of its own.
#include "zelmark/barcode/CBarcode_RM4SCC.h"

namespace zelmark {

class CBarcode_JP4SCC : public CBarcode_RM4SCC {
    DECLARE_SERIAL(CBarcode_JP4SCC)
public:
    CBarcode_JP4SCC();

    int spare_flag = 1;  // read by nothing
};

} // namespace zelmark
