#include "zelmark/barcode/CBarcode_QrCode.h"

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_QrCode, CBarcodeBase, 0x80000001u)

CBarcode_QrCode::CBarcode_QrCode() {
    kind = kBarcode;
    type_index = 17;
}

CBarcode_QrCode::~CBarcode_QrCode() { data_sources.remove_all(); }

void CBarcode_QrCode::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    std::uint32_t version = 1;
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_QrCode), version), narrow_width_mm, pixel_size,
              error_level);
    if (ar.IsLoading()) {
        check_range(ar, error_level, 0, 3);
        if (valid == 0) CGlobal::guard(0xB12, [&] { reset_to_screen_data("12345678", 0xE8000217u); });
    }
}

void CBarcode_QrCode::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB13, [&] {
        if (!source) platform::throw_code(0xE400006Du);
        const auto& s = platform::kind_cast<CBarcode_QrCode>(*source, 0xE400006Du);
        if (&s == this) return;
        narrow_width_mm = s.narrow_width_mm;
        error_level = s.error_level;
        data_sources.copy_from(s.data_sources);
        matrix = CModuleMatrix();
        matrix = platform::on_bad_alloc(0xE8000218u, [&] { return s.matrix; });
        size = s.size;
    });
}

} // namespace zelmark
