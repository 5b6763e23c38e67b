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
    // 25 modules (the 5-digit add-on: 50).
    int get_module_count() override { return 25; }
    // The first two digits, padded on the left with '0'.
    int filter_data() override;
    int update_metrics(double zoom) override;
    // Each digit one module before the start of its character.
    int draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots, double zoom,
                           int dpi, int* extent) const override;

    std::uint32_t addon_version = 1;
    int stand_alone = 1;

protected:
    virtual int digit_count() const { return 2; }
};

} // namespace zelmark
