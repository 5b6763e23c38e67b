#include "zelmark/barcode/CBarcode_UPCE.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_UPCE, CBarcode_UPCA, 0x80000001u)

CBarcode_UPCE::CBarcode_UPCE() {
    kind = kBarcode;
    type_index = 21;
    variable_flag = 1;
}

void CBarcode_UPCE::Serialize(platform::CArchive& ar) {
    CBarcode_UPCA::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_UPCE), upce_version), number_system, long_data_form);
}

void CBarcode_UPCE::copy_from(const CDrawBase* source) {
    CBarcode_UPCA::copy_from(source);
    CGlobal::guard(0xB0E, [&] {
        if (!source) platform::throw_code(0xE4000071u);
        const auto& s = platform::kind_cast<CBarcode_UPCE>(*source, 0xE4000071u);
        number_system = s.number_system;
        long_data_form = s.long_data_form;
    });
}

} // namespace zelmark
