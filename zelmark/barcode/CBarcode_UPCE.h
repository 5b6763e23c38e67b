#pragma once
// UPC-E: the UPC-A record and add-on member, then its number system and data form.
#include "zelmark/barcode/CBarcode_UPCA.h"

namespace zelmark {

class CBarcode_UPCE : public CBarcode_UPCA {
    DECLARE_SERIAL(CBarcode_UPCE)
public:
    CBarcode_UPCE();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    std::uint32_t upce_version = 1;
    int number_system = 0;
    int long_data_form = 0;
};

} // namespace zelmark
