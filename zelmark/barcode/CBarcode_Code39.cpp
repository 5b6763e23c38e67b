#include "zelmark/barcode/CBarcode_Code39.h"

#include "platform/archive/TypedCopy.h"
#include "zelmark/barcode/encoders/Code39Encoder.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Code39, CBarcodeBase, 0x80000001u)

namespace code39 = encoders::code39;

CBarcode_Code39::CBarcode_Code39() {
    kind = kBarcode;
    type_index = symbology::kCode39;
    layout.data_text = layout.encodable_text = "12345678";
    narrow_width_mm = 0.13;
    ratio = 2.0;
    bar_height_mm = 4.0;
    layout.measures.narrow_width = reference_scale * 10 * 0.13;
    layout.measures.wide_width = ratio * layout.measures.narrow_width;
    layout.measures.bar_height = units::trunc(reference_scale * 10 * 4.0 + 0.5);
    readable_hidden = 0;
    readable_position = kAbove;
    readable_align = kAlignCentre;
    readable_template = "(?->?-]?-]?]-?000111222333";
    template_on = 0;
    readable_font.face_name = kDefaultFace;
    readable_font.size = 12;
}

void CBarcode_Code39::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_Code39), record_version), check_mode, code39_switching);
}

void CBarcode_Code39::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB03, [&] {
        if (!source) platform::throw_code(0xE4000073u);
        const auto& s = platform::kind_cast<CBarcode_Code39>(*source, 0xE4000073u);
        check_mode = s.check_mode;
        code39_switching = s.code39_switching;
    });
}

int CBarcode_Code39::char_value(char c) { return code39::value(c); }

int CBarcode_Code39::is_valid_char(char c) const { return code39::carries(c) ? 1 : 0; }

void CBarcode_Code39::add_check_value(char c, int* sum) {
    const int v = code39::value(c);
    if (v > 0) *sum += v;
}

void CBarcode_Code39::value_to_char(int value, char* out) {
    if (const char c = code39::character(value)) *out = c;
}

std::string CBarcode_Code39::filtered_text(const std::string& data_text) const {
    const std::string data = symbol_text(data_text);
    if (data.empty()) return "<0>";
    std::string encodable;
    for (char c : data) encodable += is_valid_char(c) ? c : '0';
    return encodable;
}

int CBarcode_Code39::encoded_length(const std::string& encodable) const { return static_cast<int>(encodable.size()); }

int CBarcode_Code39::get_data_length(int* out) {
    *out += encoded_length(layout.encodable_text);
    return 0;
}

int CBarcode_Code39::added_start_stop(const std::string& data_text) const {
    const std::string data = symbol_text(data_text);
    return (code39::adds_start(start_char, data) ? 1 : 0) + (code39::adds_stop(stop_char, data) ? 1 : 0);
}

int CBarcode_Code39::get_module_count() {
    const int n = added_start_stop() + static_cast<int>(symbol_text(layout.encodable_text).size());
    return units::trunc(n * (3 * ratio + 7));
}

void CBarcode_Code39::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    CBarcodeMeasures& m = l->measures;
    common_metrics(zoom, &m, thousandths(narrow_width_mm));
    m.wide_width = thousandths(ratio * m.narrow_width);
    int n = encoded_length(l->encodable_text);
    if (check_mode != 0) ++n;
    n += added_start_stop(l->data_text);
    m.symbol_width = units::trunc(n * (3 * m.wide_width + 7 * m.narrow_width));
}

std::string CBarcode_Code39::readable_form(std::string text, bool check, const std::string& data_text) const {
    if (check && check_mode != 0 && readable_option1 != 1) text += code39::check_character(text);
    const std::string data = symbol_text(data_text);
    // With the start (stop) character taken from the data, the data's own first (last) character
    // serves as one and is not shown as data.
    if (readable_option2 == 1) {
        if (code39::adds_start(start_char, data)) text.insert(text.begin(), code39::kStartStop);
    } else if (start_char == kFromData && !code39::adds_start(start_char, data) && !text.empty()) {
        text.erase(text.begin());
    }
    if (readable_option2 == 1) {
        if (code39::adds_stop(stop_char, data)) text += code39::kStartStop;
    } else if (stop_char == kFromData && !code39::adds_stop(stop_char, data) && !text.empty()) {
        text.pop_back();
    }
    return text;
}

} // namespace zelmark
