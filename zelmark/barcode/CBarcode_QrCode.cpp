#include "zelmark/barcode/CBarcode_QrCode.h"

#include "platform/archive/TypedCopy.h"
#include "platform/errors/Allocate.h"
#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/barcode/encoders/CQRCodeEncoder.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/LoadLimits.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_QrCode, CBarcodeBase, 0x80000001u)

CBarcode_QrCode::CBarcode_QrCode() {
    kind = kBarcode;
    type_index = symbology::kQrCode;
}

CBarcode_QrCode::~CBarcode_QrCode() { data_sources.remove_all(); }

void CBarcode_QrCode::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    std::uint32_t version = 1;
    int pixels = ar.IsStoring() ? stored_measures().extra[0] : 0;
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_QrCode), version), narrow_width_mm, pixels, error_level);
    if (ar.IsLoading()) {
        pixel_size() = pixels;
        check_range(ar, error_level, 0, 3);
        limits::check(ar, narrow_width_mm, -limits::kMaxLengthMm, limits::kMaxLengthMm);
        check_range(ar, pixels, -CSymbolBox::kMaxExtent, CSymbolBox::kMaxExtent);
        if (layout.valid == 0) CGlobal::guard(0xB12, [&] { reset_to_screen_data("12345678", 0xE8000217u); });
        encode(error_level);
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
    });
}

int CBarcode_QrCode::encode(int level, const CLabelContext* label) { return encode_symbol(level, false, label); }

int CBarcode_QrCode::encode_symbol(int level, bool micro, const CLabelContext* label) {
    error_level = level;
    return encode_into(level, micro, label, layout);
}

int CBarcode_QrCode::encode_into(int level, bool micro, const CLabelContext* label, CBarcodeLayout& out) const {
    return CGlobal::guard_or(0xB42, 0, [&] {
        const std::string text = compose_data_text(label);
        auto run = [&](CQRCodeEncoder& encoder, const std::string& t) {
            return micro ? encoder.GetMicroQrResult(t, level) : encoder.GetQrcodeResult(t, level);
        };
        CQRCodeEncoder encoder;
        if (std::optional<CModuleMatrix> m = run(encoder, text)) {
            out.matrix = std::move(*m);
            out.columns = out.rows = out.matrix.columns();
            out.valid = 1;
            return 1;
        }
        if (out.matrix.empty()) {
            CQRCodeEncoder sample;
            if (std::optional<CModuleMatrix> m = run(sample, kSampleText)) {
                out.matrix = std::move(*m);
                out.columns = out.rows = out.matrix.columns();
            }
        }
        out.error_text = encoder.error_text();
        out.valid = 0;
        return 0;
    });
}

int CBarcode_QrCode::get_pixel_size(double scale) {
    const int side = pixel_side(scale, modules());
    layout.measures.symbol_width = layout.measures.bar_height = side;
    return side;
}

int CBarcode_QrCode::pixel_side(double scale, int modules) const {
    const double m = CSymbolBox::module_pixels(narrow_width_mm, scale);
    if (m >= 1.0) return units::trunc(units::trunc(m + 0.5) * static_cast<double>(modules));
    CSymbolBox::PositionCounter positions;
    return positions.count(modules, m);
}

void CBarcode_QrCode::lay_out(double zoom, platform::CPoint origin, const CLabelContext* label, CBarcodeLayout& l,
                              bool drawn) const {
    l.origin = origin;
    const platform::CPoint p = scaled(origin, zoom);
    int& side = l.measures.extra[0];
    if (!encode_into(error_level, micro(), label, l)) {
        l.columns = l.rows = 0;
        if (!drawn || l.valid != 0) return;
        if (side == 0) side = 10;
    } else {
        side = pixel_side(zoom, l.columns);
        l.measures.symbol_width = l.measures.bar_height = side;
    }
    CSymbolBox::place_corners(l.box_corners, rotation_degrees, p.x, p.y, side, side);
}

platform::CSize CBarcode_QrCode::box_extent(const CBarcodeLayout& l, double) const {
    return {l.measures.extra[0], l.measures.extra[0]};
}

platform::CSize CBarcode_QrCode::measure_box(double scale) {
    const int side = pixel_size() = get_pixel_size(scale);
    return {side, side};
}

} // namespace zelmark
