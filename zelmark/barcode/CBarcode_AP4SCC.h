#pragma once
// Australia Post 4-state customer code: the customer-information format.
#include "zelmark/barcode/CBarcode_RM4SCC.h"

namespace zelmark {

class CBarcode_AP4SCC : public CBarcode_RM4SCC {
    DECLARE_SERIAL(CBarcode_AP4SCC)
public:
    // Customer-information formats.
    enum { kStandard = 0, kCustomer2 = 1, kCustomer3 = 2, kReplyPaid = 3, kStandardAlso = 4 };
    static constexpr std::size_t kSortingLength = 8;

    CBarcode_AP4SCC();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    // 73 modules for the standard and reply-paid formats, 103 for customer 2, 133 for customer 3.
    int get_module_count() override;
    // The symbol's modules in its format.
    int format_modules() const;
    // The sorting code (the digits among the first 8 characters, blanks to 8), then for the
    // customer formats the customer information (digits, letters, blank and '#').
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    std::uint32_t record_version = 1;
    int format = 0;
};

} // namespace zelmark
