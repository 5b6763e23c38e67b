#pragma once
// The EAN/UPC 2-digit add-on: a symbol of its own, or the add-on member of an EAN/UPC object.
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_EANUPC_2digit : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_EANUPC_2digit)
public:
    CBarcode_EANUPC_2digit();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    std::uint32_t addon_version = 1;
    int stand_alone = 1;
};

} // namespace zelmark
