/*
 * Adds two check-digit settings to the barcode record; both are stored, copied and read when the
 * width is laid out.
 */
#pragma once
// MSI Plessey: up to 14 digits with one or two check digits.
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_MSI : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_MSI)
public:
    static constexpr std::size_t kMaxDigits = 14;

    CBarcode_MSI();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    int get_module_count() override { return static_cast<int>(layout.encodable_text.size()) * 12 + 7; }
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    std::uint32_t record_version = 1;
    // 0 and 2 add one check digit to the width, other values two, and only while msi_check_on is
    // not 0.
    int msi_check_variant = 0;
    int msi_check_on = 1;
};

} // namespace zelmark
