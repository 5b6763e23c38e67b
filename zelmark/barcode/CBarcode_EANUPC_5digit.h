#pragma once
// The EAN/UPC 5-digit add-on; its record is that of the 2-digit add-on.
#include "zelmark/barcode/CBarcode_EANUPC_2digit.h"

namespace zelmark {

class CBarcode_EANUPC_5digit : public CBarcode_EANUPC_2digit {
    DECLARE_SERIAL(CBarcode_EANUPC_5digit)
public:
    CBarcode_EANUPC_5digit();

    void copy_from(const CDrawBase* source) override;
    int modules() const override { return 50; }

    bool is_stand_alone() const override { return stand_alone5 == 1; }

    int stand_alone5 = 1; // not stored

protected:
    int digit_count() const override { return 5; }
};

} // namespace zelmark
