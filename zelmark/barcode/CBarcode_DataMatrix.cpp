#include "zelmark/barcode/CBarcode_DataMatrix.h"

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/model/CGlobal.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_DataMatrix, CBarcodeBase, 0x80000001u)

CBarcode_DataMatrix::CBarcode_DataMatrix() {
    kind = kBarcode;
    type_index = 6;
}

CBarcode_DataMatrix::~CBarcode_DataMatrix() { data_sources.remove_all(); }

void CBarcode_DataMatrix::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    std::uint32_t version = 1;
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_DataMatrix), version), narrow_width_mm, pixel_width,
              pixel_height, columns, rows, fixed_columns, fixed_rows, shape);
    if (ar.IsLoading()) {
        // The sizes go to the encoder as they stand.
        for (int side : {columns, rows, fixed_columns, fixed_rows}) check_range(ar, side, 0, kMaxSide);
        if (valid == 0) CGlobal::guard(0xB14, [&] { reset_to_screen_data("12345678", 0xE8000217u); });
    }
}

void CBarcode_DataMatrix::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB15, [&] {
        if (!source) platform::throw_code(0xE4000067u);
        const auto& s = platform::kind_cast<CBarcode_DataMatrix>(*source, 0xE4000067u);
        if (&s == this) return;
        shape = s.shape;
        fixed_columns = s.fixed_columns;
        fixed_rows = s.fixed_rows;
        data_sources.copy_from(s.data_sources);
        matrix = CModuleMatrix();
        matrix = platform::on_bad_alloc(0xE8000218u, [&] { return s.matrix; });
        columns = s.columns;
        rows = s.rows;
    });
}

} // namespace zelmark
