#pragma once
// KIX 4-state customer code: the Royal Mail record, with no part of its own.
#include "zelmark/barcode/CBarcode_RM4SCC.h"

namespace zelmark {

class CBarcode_KIX4SCC : public CBarcode_RM4SCC {
    DECLARE_SERIAL(CBarcode_KIX4SCC)
public:
    CBarcode_KIX4SCC();

    int get_module_count() override { return 8 * static_cast<int>(layout.encodable_text.size()); }
    // Digits and letters of both cases, padded in front to 6, at most 18.
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    int spare_flag = 1; // read by nothing
};

} // namespace zelmark
