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
    // 67, 93 or 119 modules by the add-on kind.
    int modules() const override { return module_count_of({67, 93, 119}); }
    // The number-system digit and the six symbol digits (the short form), then the add-on digits;
    // the long form is reduced by zero suppression.
    std::string filter(std::string* data) const override;
    // Eight digits: the number-system and check digits outside the bars.
    int draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots, double zoom,
                           int dpi, int* extent, double narrow) const override;

    std::uint32_t upce_version = 1;
    int number_system = 0;
    int long_data_form = 0;
};

} // namespace zelmark
