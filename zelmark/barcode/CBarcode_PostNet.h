#pragma once
// US POSTNET, the base of the 4-state postal objects: the corner lock of the resize handles.
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_PostNet : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_PostNet)
public:
    CBarcode_PostNet();

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;
    // The outline and marks; with the corner lock set every handle is marked like an edge handle.
    void draw_marks(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& view) override;
    int get_module_count() override { return 10 * static_cast<int>(layout.encodable_text.size()) + 3; }
    // Digits only, padded in front or cut to 5, 9 or 11 digits.
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;

    std::uint32_t record_version = 1;
    int corner_lock = 0;

protected:
    // The postal metrics at `zoom`: module width (truncated to thousandths when `thousandths_cut`),
    // bar height and readable offsets, and the symbol width of `width_modules` modules.
    void postal_metrics(double zoom, int width_modules, CBarcodeMeasures* m, bool thousandths_cut = true) const;
};

} // namespace zelmark
