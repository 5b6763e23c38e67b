#include "zelmark/barcode/CBarcode_Pdf417.h"

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Pdf417, CBarcodeBase, 0x80000001u)

CBarcode_Pdf417::CBarcode_Pdf417() {
    kind = kBarcode;
    type_index = 16;
}

CBarcode_Pdf417::~CBarcode_Pdf417() { data_sources.remove_all(); }

void CBarcode_Pdf417::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    std::uint32_t version = 1;
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_Pdf417), version), row_minimum, columns, security_level,
              truncated, auto_columns, auto_level, row_height, narrow_width_mm, pixel_width, pixel_height);
    if (ar.IsLoading()) {
        // The settings go to the encoder as they stand.
        check_range(ar, row_minimum, 0, 90);
        check_range(ar, columns, 0, 30);
        check_range(ar, security_level, 0, 8);
        if (valid == 0) CGlobal::guard(0xB16, [&] { reset_to_screen_data("12345678", 0xE8000208u); });
    }
}

void CBarcode_Pdf417::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB17, [&] {
        if (!source) platform::throw_code(0xE400006Bu);
        const auto& s = platform::kind_cast<CBarcode_Pdf417>(*source, 0xE400006Bu);
        if (&s == this) return;
        columns = s.columns;
        security_level = s.security_level;
        truncated = s.truncated;
        row_height = s.row_height;
        narrow_width_mm = s.narrow_width_mm;
        auto_columns = s.auto_columns;
        auto_level = s.auto_level;
        data_sources.copy_from(s.data_sources);
        matrix = CModuleMatrix();
        matrix = platform::on_bad_alloc(0xE800020Bu, [&] { return s.matrix; });
        matrix_width = s.matrix_width;
        matrix_rows = s.matrix_rows;
    });
}

} // namespace zelmark
