#pragma once
// Japan Post 4-state customer code: the Royal Mail record, with no part of its own.
#include "zelmark/barcode/CBarcode_RM4SCC.h"

namespace zelmark {

class CBarcode_JP4SCC : public CBarcode_RM4SCC {
    DECLARE_SERIAL(CBarcode_JP4SCC)
public:
    // Places of a symbol: a digit or hyphen takes one, a capital two.
    static constexpr int kPlaces = 20;

    CBarcode_JP4SCC();

    int get_module_count() override { return 133; }
    // Digits, hyphens and capitals while they fit in 20 places, then blanks to 20 places.
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    int spare_flag = 1; // read by nothing
};

} // namespace zelmark
