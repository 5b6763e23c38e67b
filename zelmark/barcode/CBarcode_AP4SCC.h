#pragma once
// Australia Post 4-state customer code: the customer-information format.
#include "zelmark/barcode/CBarcode_RM4SCC.h"

namespace zelmark {

class CBarcode_AP4SCC : public CBarcode_RM4SCC {
    DECLARE_SERIAL(CBarcode_AP4SCC)
public:
    CBarcode_AP4SCC();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    std::uint32_t record_version = 1;
    int format = 0;
};

} // namespace zelmark
