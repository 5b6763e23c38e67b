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
int CBarcode_I2of5::filter_data() {
    encodable_text.clear();
    for (char c : symbol_text(data_text))
        if (c >= '0' && c <= '9') encodable_text += c;
    if (encodable_text.empty()) {
        encodable_text = "00";
        return 0;
    }
    if (check_digit_on == 1) {
        int check = 0;
        mod10_check(encodable_text, &check);
        encodable_text += static_cast<char>('0' + check);
    }
    if (encodable_text.size() % 2 == 1) encodable_text.insert(encodable_text.begin(), '0');
    return 0;
}

int CBarcode_I2of5::get_module_count() {
    const int n = std::max<int>(1, static_cast<int>(symbol_text(data_text).size()));
    return units::trunc(n * (2 * ratio + 3) + 8);
}

int CBarcode_I2of5::update_metrics(double zoom) {
    update_common_metrics(zoom);
    wide_width = thousandths(ratio * narrow_width);
    symbol_width = units::trunc(4 * narrow_width);
    symbol_width = units::trunc(encodable_text.size() * (3 * narrow_width + 2 * wide_width) + symbol_width);
    symbol_width = units::trunc(symbol_width + 2 * narrow_width + wide_width);
    return 0;
}

int CBarcode_I2of5::layout_at_handle(int handle, double zoom, CHandleLayout* out, int) {
    const int r = base_layout(handle, zoom, out, 0);
    if (r != 0) return r;
    const bool above = readable_position == kAbove;
    switch (rotation_degrees) {
    case 0: out->text.y = above ? bearer_frame.top : bearer_frame.bottom; break;
    case 90: out->text.x = above ? bearer_frame.left : bearer_frame.right; break;
    case 180: out->text.y = above ? bearer_frame.bottom : bearer_frame.top; break;
    default: out->text.x = above ? bearer_frame.right : bearer_frame.left; break;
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
    return 0;
}

} // namespace zelmark
