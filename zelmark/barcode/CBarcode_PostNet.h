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

    std::uint32_t record_version = 1;
    int corner_lock = 0;
};

} // namespace zelmark
