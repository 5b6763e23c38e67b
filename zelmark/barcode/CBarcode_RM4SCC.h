#pragma once
// Royal Mail 4-state customer code, the base of the other 4-state codes: the ascender and
// tracker bar heights.
#include "zelmark/barcode/CBarcode_PostNet.h"

namespace zelmark {

class CBarcode_RM4SCC : public CBarcode_PostNet {
    DECLARE_SERIAL(CBarcode_RM4SCC)
public:
    CBarcode_RM4SCC();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    int get_module_count() override { return 8 * static_cast<int>(layout.encodable_text.size()) + 3; }
    // Digits and capitals, padded in front to 7; of more than 12 the first 11 and the last stay.
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    std::uint32_t record_version = 1;
    int unused_value = 0;
    double tracker_height_mm = 0.0;
    double ascender_height_mm = 0.0;
    // The layout's ascender and tracker heights.
    int& ascender_height() { return layout.measures.extra[0]; }
    int ascender_height() const { return layout.measures.extra[0]; }
    int& tracker_height() { return layout.measures.extra[1]; }
    int tracker_height() const { return layout.measures.extra[1]; }

protected:
    // The postal metrics and the ascender and tracker heights of the 4-state bars (extra[0] and
    // extra[1]).
    void four_state_metrics(double zoom, int width_modules, CBarcodeMeasures* m, bool thousandths_cut = true) const;

public:
    // The ascender and tracker heights follow the bar height.
    void settle_sizes() override {
        tracker_height_mm = bar_height_mm * kTrackerShare;
        ascender_height_mm = bar_height_mm * kAscenderShare;
    }
    static constexpr double kTrackerShare = 0.255;
    static constexpr double kAscenderShare = 0.627;
};

} // namespace zelmark
