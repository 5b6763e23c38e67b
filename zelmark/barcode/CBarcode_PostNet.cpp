#include "zelmark/barcode/CBarcode_PostNet.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_PostNet, CBarcodeBase, 0x80000001u)

CBarcode_PostNet::CBarcode_PostNet() {
    kind = kBarcode;
    type_index = 22;
}

void CBarcode_PostNet::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_PostNet), record_version), corner_lock);
}

void CBarcode_PostNet::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB0F, [&] {
        if (!source) platform::throw_code(0xE400006Cu);
        corner_lock = platform::kind_cast<CBarcode_PostNet>(*source, 0xE400006Cu).corner_lock;
    });
}

} // namespace zelmark
