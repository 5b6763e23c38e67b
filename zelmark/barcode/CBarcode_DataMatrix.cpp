#include "zelmark/barcode/CBarcode_DataMatrix.h"

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_DataMatrix, CBarcodeBase, 0x80000001u)

CBarcode_DataMatrix::CBarcode_DataMatrix() {
    kind = kBarcode;
    type_index = symbology::kDataMatrix;
}

CBarcode_DataMatrix::~CBarcode_DataMatrix() { data_sources.remove_all(); }

void CBarcode_DataMatrix::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    std::uint32_t version = 1;
    const CBarcodeMeasures stored = ar.IsStoring() ? stored_measures() : CBarcodeMeasures{};
    int width = stored.extra[0], height = stored.extra[1];
    CBarcodeLayout& l = layout;
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_DataMatrix), version), narrow_width_mm, width, height,
              l.columns, l.rows, l.fixed_columns, l.fixed_rows, shape);
    if (ar.IsLoading()) {
        pixel_width() = width, pixel_height() = height;
        // The shape and sizes go to the encoder as they stand: a size is none (0 x 0) or one of
        // the symbol's sizes.
        check_range(ar, shape, kFixed, kAutoSquare);
        limits::check(ar, narrow_width_mm, -limits::kMaxLengthMm, limits::kMaxLengthMm);
        for (int side : {l.columns, l.rows, l.fixed_columns, l.fixed_rows}) check_range(ar, side, 0, kMaxSide);
        for (int extent : {width, height}) check_range(ar, extent, -CSymbolBox::kMaxExtent, CSymbolBox::kMaxExtent);
        auto size_ok = [](int c, int r) { return (c == 0 && r == 0) || CDataMatrixEncoder::is_symbol_size(c, r); };
        if (!size_ok(l.columns, l.rows) || !size_ok(l.fixed_columns, l.fixed_rows))
            throw platform::CArchiveException(platform::CArchiveException::badIndex, ar.GetFileName());
        if (l.valid == 0) CGlobal::guard(0xB14, [&] { reset_to_screen_data("12345678", 0xE8000217u); });
        encode(shape, l.columns, l.rows);
    }
}

void CBarcode_DataMatrix::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB15, [&] {
        if (!source) platform::throw_code(0xE4000067u);
        const auto& s = platform::kind_cast<CBarcode_DataMatrix>(*source, 0xE4000067u);
        if (&s == this) return;
        shape = s.shape;
        data_sources.copy_from(s.data_sources);
    });
}

int CBarcode_DataMatrix::encode(int shape_request, int columns_request, int rows_request, const CLabelContext* label) {
    return encode_into(shape_request, columns_request, rows_request, label, &layout);
}

int CBarcode_DataMatrix::encode_into(int shape_request, int columns_request, int rows_request,
                                     const CLabelContext* label, CBarcodeLayout* out) const {
    return CGlobal::guard_or(0xB41, 0, [&] {
        const std::string text = compose_data_text(label);
        const bool fixed = shape_request == kFixed;
        const int c = fixed ? columns_request : 0, r = fixed ? rows_request : 0;
        const bool square = shape_request != kAutoRectangle;
        auto take = [&](CModuleMatrix& m) {
            out->matrix = std::move(m);
            out->columns = out->matrix.columns();
            out->rows = out->matrix.rows();
            if (fixed) out->fixed_columns = out->columns, out->fixed_rows = out->rows;
        };
        CDataMatrixEncoder encoder;
        if (std::optional<CModuleMatrix> m = encoder.GetDataMatrixEcc200Result(text, c, r, square)) {
            take(*m);
            out->valid = 1;
            return 1;
        }
        if (out->matrix.empty()) {
            CDataMatrixEncoder sample;
            if (std::optional<CModuleMatrix> m = sample.GetDataMatrixEcc200Result(kSampleText, c, r, square)) take(*m);
        }
        out->error_text = encoder.error_text();
        out->valid = 0;
        return 0;
    });
}

void CBarcode_DataMatrix::get_pixel_size(double scale, int* width, int* height) {
    pixel_extent(scale, layout.columns, layout.rows, width, height);
    layout.measures.symbol_width = *width;
    layout.measures.bar_height = *height;
}

void CBarcode_DataMatrix::pixel_extent(double scale, int c, int r, int* width, int* height) const {
    const double m = CSymbolBox::module_pixels(narrow_width_mm, scale);
    if (m >= 1.0) {
        const double p = units::trunc(m + 0.5);
        *width = units::trunc(p * c);
        *height = units::trunc(p * r);
    } else {
        CSymbolBox::PositionCounter positions;
        *width = positions.count(c, m);
        *height = positions.count(r, m);
    }
}

void CBarcode_DataMatrix::lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& l,
                                  bool) const {
    l.origin = origin;
    encode_into(shape, l.fixed_columns, l.fixed_rows, label, &l);
    int& w = l.measures.extra[0];
    int& h = l.measures.extra[1];
    pixel_extent(zoom, l.columns, l.rows, &w, &h);
    l.measures.symbol_width = w, l.measures.bar_height = h;
    const platform::CPoint p = scaled(origin, zoom);
    CSymbolBox::place_corners(l.box_corners, rotation_degrees, p.x, p.y, w, h);
}

platform::CSize CBarcode_DataMatrix::box_extent(const CBarcodeLayout& l, double) const {
    return {l.measures.extra[0], l.measures.extra[1]};
}

platform::CSize CBarcode_DataMatrix::measure_box(double scale) {
    get_pixel_size(scale, &pixel_width(), &pixel_height());
    return {pixel_width(), pixel_height()};
}

} // namespace zelmark
