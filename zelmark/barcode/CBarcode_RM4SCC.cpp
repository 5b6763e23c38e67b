#include "zelmark/barcode/CBarcode_RM4SCC.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_RM4SCC, CBarcode_PostNet, 0x80000001u)

CBarcode_RM4SCC::CBarcode_RM4SCC() {
    kind = kBarcode;
    type_index = 18;
}

void CBarcode_RM4SCC::Serialize(platform::CArchive& ar) {
    CBarcode_PostNet::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_RM4SCC), record_version), ascender_height_mm,
              tracker_height_mm, ascender_height, tracker_height);
}

void CBarcode_RM4SCC::copy_from(const CDrawBase* source) {
    CBarcode_PostNet::copy_from(source);
    CGlobal::guard(0xB10, [&] {
        if (!source) platform::throw_code(0xE400006Eu);
        const auto& s = platform::kind_cast<CBarcode_RM4SCC>(*source, 0xE400006Eu);
        tracker_height_mm = s.tracker_height_mm;
        ascender_height_mm = s.ascender_height_mm;
        tracker_height = s.tracker_height;
        ascender_height = s.ascender_height;
    });
}

} // namespace zelmark
