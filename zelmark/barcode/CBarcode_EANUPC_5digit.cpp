#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_EANUPC_5digit, CBarcode_EANUPC_2digit, 1u)

CBarcode_EANUPC_5digit::CBarcode_EANUPC_5digit() {
    kind = kBarcode;
    type_index = symbology::kAddon5;
}

void CBarcode_EANUPC_5digit::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB0B, [&] {
        if (!source) platform::throw_code(0xE4000068u);
        stand_alone5 = platform::kind_cast<CBarcode_EANUPC_5digit>(*source, 0xE4000068u).stand_alone5;
    });
}

} // namespace zelmark
