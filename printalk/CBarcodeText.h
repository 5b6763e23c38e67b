#pragma once
// The readable line of a barcode printed as a separate text: the barcode's readable text laid
// into its template, at the place where Glyphcast says the barcode's readable text starts.
#include "printalk/CText.h"

namespace printalk {

class CBarcodeText : public CText {
    DECLARE_DYNAMIC(CBarcodeText)
public:
    CBarcodeText(std::string sub_type = {}, std::string relation_barcode_name = {})
        : CText(std::move(sub_type), std::move(relation_barcode_name)) {}
    ~CBarcodeText() override;

    // As a text's record, without re-centring.
    int build_record(std::string& out, const ObjectList& objects, int dpi, int width_mm, int height_mm) override;
    // The readable data with its lower left corner at the barcode's readable start.
    int draw_into_bitmap(platform::CDC* dc, int dpi, int width_mm, int height_mm, int direction,
                         const ObjectList& objects) override;

    // The print data in the barcode's readable form (code-page-936 bytes).
    std::string readable_data(const ObjectList& objects);
};

} // namespace printalk
