/*
 * Frames the data with start and stop characters and sizes the symbol by summing character widths.
 * filtered_text builds the framed text, width_class gives the wide elements of each character, and
 * both the module count and the pixel width rest on that class.
 */
#include "zelmark/barcode/CBarcode_Codabar.h"

#include <cstring>

#include "platform/archive/TypedCopy.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Codabar, CBarcodeBase, 0x80000001u)

CBarcode_Codabar::CBarcode_Codabar() {
    kind = kBarcode;
    type_index = symbology::kCodabar;
}

void CBarcode_Codabar::Serialize(platform::CArchive& ar) {
    CBarcodeBase::Serialize(ar);
    ar.fields(platform::record_head(RUNTIME_CLASS(CBarcode_Codabar), record_version), codabar_start, codabar_stop);
}

void CBarcode_Codabar::copy_from(const CDrawBase* source) {
    CBarcodeBase::copy_from(source);
    CGlobal::guard(0xB06, [&] {
        if (!source) platform::throw_code(0xE4000065u);
        const auto& s = platform::kind_cast<CBarcode_Codabar>(*source, 0xE4000065u);
        codabar_start = s.codabar_start;
        codabar_stop = s.codabar_stop;
    });
}

// strchr also finds the terminating null of its string, so a null character has to be ruled out
// first.
int CBarcode_Codabar::is_data_char(char c) { return c != 0 && std::strchr("0123456789+-$/.:", c) ? 1 : 0; }

int CBarcode_Codabar::width_class(char c) {
    if ((c >= '0' && c <= '9') || c == '-' || c == '$') return 1;
    if (c == ':' || c == '/' || c == '.' || c == '+' || is_start_stop(c)) return 2;
    return 0;
}

std::string CBarcode_Codabar::filtered_text(const std::string& data_text) const {
    // An unset or invalid start or stop character falls back to 'a'.
    const char start = is_start_stop(codabar_start) ? codabar_start : 'a';
    const char stop = is_start_stop(codabar_stop) ? codabar_stop : 'a';
    std::string encodable(1, start);
    const std::string data = symbol_text(data_text);
    if (data.empty()) encodable += "000";
    // Invalid characters become '0' instead of being dropped, so the length holds: "12x" gives
    // "a120a". The letters 'a' to 'd' inside the data are replaced too.
    for (char c : data) encodable += is_data_char(c) ? c : '0';
    encodable += stop;
    return encodable;
}

int CBarcode_Codabar::get_module_count() {
    double sum = 0;
    // The narrow counts include the gap after the character. At ratio 2.5 a digit takes 11 modules
    // and a start character 12.5, so "a1:a" sums to 48.5 and rounds to 49.
    for (char c : filtered_text(layout.data_text)) sum += width_class(c) == 1 ? 2 * ratio + 6 : 3 * ratio + 5;
    return units::trunc(sum + 0.5);
}

void CBarcode_Codabar::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    CBarcodeMeasures& m = l->measures;
    m.symbol_width = 0;
    common_metrics(zoom, &m);
    m.wide_width = thousandths(m.narrow_width * ratio);
    for (char c : l->encodable_text) {
        const int k = width_class(c);
        // The running width is a whole number, so the fraction is cut at each character, not once
        // at the end.
        if (k == 1) m.symbol_width = units::trunc(m.symbol_width + 6 * m.narrow_width + 2 * m.wide_width);
        else if (k == 2) m.symbol_width = units::trunc(m.symbol_width + 5 * m.narrow_width + 3 * m.wide_width);
    }
}

std::string CBarcode_Codabar::readable_line_of(std::string encodable) const {
    // The size test keeps the unsigned subtraction from wrapping on a text too short to hold both
    // frame characters.
    if (readable_option1 == 0 && encodable.size() >= 2) return encodable.substr(1, encodable.size() - 2);
    return encodable;
}

} // namespace zelmark
