#include "zelmark/barcode/CBarcode_AP4SCC.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_AP4SCC, CBarcode_RM4SCC, 0x80000001u)

CBarcode_AP4SCC::CBarcode_AP4SCC() {
    kind = kBarcode;
    type_index = 0;
}

void CBarcode_AP4SCC::Serialize(platform::CArchive& ar) {
    CBarcode_RM4SCC::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_AP4SCC), record_version), format);
}

void CBarcode_AP4SCC::copy_from(const CDrawBase* source) {
    CBarcode_RM4SCC::copy_from(source);
    CGlobal::guard(0xB11, [&] {
        if (!source) platform::throw_code(0xE4000064u);
        format = platform::kind_cast<CBarcode_AP4SCC>(*source, 0xE4000064u).format;
    });
}

} // namespace zelmark
