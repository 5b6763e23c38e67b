#include "zelmark/barcode/CBarcode_EANUPC_2digit.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_EANUPC_2digit, CBarcodeBase, 0x80000001u)

CBarcode_EANUPC_2digit::CBarcode_EANUPC_2digit() {
    kind = kBarcode;
    type_index = 9;
    ratio = 2.0;
}

void CBarcode_EANUPC_2digit::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_EANUPC_2digit), addon_version), stand_alone);
}

void CBarcode_EANUPC_2digit::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB0A, [&] {
        if (!source) platform::throw_code(0xE4000068u);
        stand_alone = platform::kind_cast<CBarcode_EANUPC_2digit>(*source, 0xE4000068u).stand_alone;
    });
}

} // namespace zelmark
