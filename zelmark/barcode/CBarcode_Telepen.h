#pragma once
// Telepen: ASCII text, or digits two to a character in its numeric mode.
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_Telepen : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_Telepen)
public:
    static constexpr char kStart = '_';
    static constexpr char kStop = 'z';

    CBarcode_Telepen();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    int get_module_count() override;
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    std::uint32_t record_version = 1;
    int numeric_mode = 1;
};

} // namespace zelmark
