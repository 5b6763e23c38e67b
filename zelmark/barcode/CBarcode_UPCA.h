#pragma once
// UPC-A, the base of the EAN/UPC family: the add-on kind and layout, the add-on member it owns,
// and the placement of the outer readable digits.
#include <memory>

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcode_EANUPC_2digit.h"
#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"

namespace zelmark {

class CBarcode_UPCA : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_UPCA)
public:
    enum { kNoAddon = 0, kAddon2 = 1, kAddon5 = 2 };

    CBarcode_UPCA();
    ~CBarcode_UPCA() override;

    // The barcode record, the own part, then the record of the add-on member `addon_kind` names.
    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    std::uint32_t upca_version = 1;
    int addon_kind = 0;
    int addon_layout = 0;
    std::unique_ptr<CBarcode_EANUPC_2digit> addon2;
    std::unique_ptr<CBarcode_EANUPC_5digit> addon5;
    int outer_digits_in_quiet_zone = 1;
    int outer_digits_small = 0;
};

} // namespace zelmark
