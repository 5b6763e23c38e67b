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
    int get_module_count() override { return modules(); }
    // 25 modules (the 5-digit add-on: 50).
    virtual int modules() const { return 25; }
    // The first two digits, padded on the left with '0'.
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;
    // Each digit one module before the start of its character.
    int draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots, double zoom,
                           int dpi, int* extent, double narrow) const override;

    // Whether the add-on is a symbol of its own, not an EAN/UPC object's member.
    virtual bool is_stand_alone() const { return stand_alone == 1; }

    std::uint32_t addon_version = 1;
    int stand_alone = 1;

protected:
    virtual int digit_count() const { return 2; }
};

} // namespace zelmark
