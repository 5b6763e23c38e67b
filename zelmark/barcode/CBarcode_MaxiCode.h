#pragma once
// MaxiCode: the mode and message fields, and the hexagon centres of the last encoding (kept in
// the record while the symbol cannot be encoded).
#include <vector>

#include "platform/gdi/CPoint.h"
#include "zelmark/barcode/CBarcodeBase.h"

namespace zelmark {

class CBarcode_MaxiCode : public CBarcodeBase {
    DECLARE_SERIAL(CBarcode_MaxiCode)
public:
    CBarcode_MaxiCode();
    ~CBarcode_MaxiCode() override;

    void Serialize(platform::CArchive& ar) override;
    void copy_from(const CDrawBase* source) override;

    std::string mode = "2";
    std::string postal_code;
    std::string country_code;
    std::string service_class;
    std::string secondary_message;
    std::vector<int> xs;
    std::vector<int> ys;
    int point_count = 0;
    std::string error_text;
    platform::CPoint corners[4];
};

} // namespace zelmark
