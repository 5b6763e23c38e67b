#include "zelmark/barcode/CBarcode_I2of5.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/barcode/encoders/Interleaved2of5Encoder.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_I2of5, CBarcodeBase, 0x80000001u)

CBarcode_I2of5::CBarcode_I2of5() {
    kind = kBarcode;
    type_index = symbology::kI2of5;
}

void CBarcode_I2of5::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_I2of5), record_version), bearer_style, bearer_width,
              bearer_margin, bearer_margin_modules, bearer_width_modules, check_digit_on);
    if (ar.IsLoading()) {
        check_range(ar, bearer_width, 0, kMaxBearerSize);
        check_range(ar, bearer_margin, 0, kMaxBearerSize);
    }
}

void CBarcode_I2of5::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB07, [&] {
        if (!source) platform::throw_code(0xE4000075u);
        const auto& s = platform::kind_cast<CBarcode_I2of5>(*source, 0xE4000075u);
        bearer_style = s.bearer_style;
        bearer_width = s.bearer_width;
        bearer_margin = s.bearer_margin;
        bearer_margin_modules = s.bearer_margin_modules;
        bearer_width_modules = s.bearer_width_modules;
        check_digit_on = s.check_digit_on;
    });
}

int CBarcode_I2of5::mod10_check(const std::string& digits, int* out) {
    *out = encoders::i2of5::check_digit(digits);
    return 0;
}

// The check digit is computed over the digits the bars carry, not over the unfiltered text.
std::string CBarcode_I2of5::filtered_text(const std::string& data) const {
    std::string encodable;
    for (char c : symbol_text(data))
        if (c >= '0' && c <= '9') encodable += c;
    if (encodable.empty()) return "00";
    if (check_digit_on == 1) {
        int check = 0;
        mod10_check(encodable, &check);
        encodable += static_cast<char>('0' + check);
    }
    if (encodable.size() % 2 == 1) encodable.insert(encodable.begin(), '0');
    return encodable;
}

int CBarcode_I2of5::get_module_count() {
    const int n = std::max<int>(1, static_cast<int>(symbol_text(layout.data_text).size()));
    return units::trunc(n * (2 * ratio + 3) + 8);
}

void CBarcode_I2of5::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    CBarcodeMeasures& m = l->measures;
    common_metrics(zoom, &m);
    m.wide_width = thousandths(ratio * m.narrow_width);
    m.symbol_width = units::trunc(4 * m.narrow_width);
    const auto digits = static_cast<double>(l->encodable_text.size());
    m.symbol_width = units::trunc(digits * (3 * m.narrow_width + 2 * m.wide_width) + m.symbol_width);
    m.symbol_width = units::trunc(m.symbol_width + 2 * m.narrow_width + m.wide_width);
}

int CBarcode_I2of5::layout_at_handle(int handle, double zoom, CHandleLayout* out, int) {
    const int r = base_layout(handle, zoom, out, 0);
    if (r == 0) around_bearer(layout.i2of5.bearer_frame, handle, out);
    return r;
}

int CBarcode_I2of5::update_handles(double zoom, int) {
    LayoutTerms t;
    const bool right_angle = layout_terms(zoom, 0, &t);
    place_handles(zoom, [&](int handle, platform::CPoint* bar, platform::CPoint* mark_point) {
        if (!right_angle) return;
        CHandleLayout l{*bar, {}, *mark_point};
        layout_from(t, handle, &l);
        around_bearer(layout.i2of5.bearer_frame, handle, &l);
        *bar = l.bar, *mark_point = l.mark;
    });
    return 0;
}

int CBarcode_I2of5::layout_handle(const CBarcodeLayout& l, int handle, double zoom, CHandleLayout* out) const {
    const int r = CBarcodeBase::layout_handle(l, handle, zoom, out);
    if (r == 0) around_bearer(l.i2of5.bearer_frame, handle, out);
    return r;
}

void CBarcode_I2of5::around_bearer(const platform::CRect& frame, int handle, CHandleLayout* out) const {
    const bool above = readable_position == kAbove;
    switch (rotation_degrees) {
    case 0: out->text.y = above ? frame.top : frame.bottom; break;
    case 90: out->text.x = above ? frame.left : frame.right; break;
    case 180: out->text.y = above ? frame.bottom : frame.top; break;
    default: out->text.x = above ? frame.right : frame.left; break;
    }
    // The marks widen outwards by the bearer: across the bars by its thickness, along them by
    // its reach beyond the ends (and its thickness for a frame).
    const int v = bearer_margin;
    const int h = bearer_style == kBearerBars ? bearer_width : bearer_margin + bearer_width;
    const int column = (handle - 1) % 3, row = (handle - 1) / 3;
    const int da = column == 0 ? -h : column == 2 ? h : 0;
    const int db = row == 0 ? -v : row == 2 ? v : 0;
    switch (rotation_degrees) {
    case 0: out->mark.Offset(da, db); break;
    case 90: out->mark.Offset(db, -da); break;
    case 180: out->mark.Offset(-da, -db); break;
    default: out->mark.Offset(-db, da); break;
    }
}

} // namespace zelmark
