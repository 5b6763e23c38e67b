#include "zelmark/barcode/CBarcode_Code39_allASCII.h"

#include "zelmark/barcode/encoders/Code39Encoder.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_Code39_allASCII, CBarcode_Code39, 0x80000001u)

CBarcode_Code39_allASCII::CBarcode_Code39_allASCII() { type_index = symbology::kCode39Ascii; }

std::string_view CBarcode_Code39_allASCII::full_ascii_form(unsigned char c) {
    return encoders::code39::full_ascii_form(c);
}

void CBarcode_Code39_allASCII::add_check_values(char c, int* sum) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0) return;
    for (char f : full_ascii_form(u)) add_check_value(f, sum);
}

std::string CBarcode_Code39_allASCII::filtered_text(const std::string& data_text) const {
    const std::string data = symbol_text(data_text);
    if (data.empty()) return "<0>";
    std::string encodable;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) < 128) encodable += data[i];
        else if (i % 2 == 1) encodable += '0';
    }
    return encodable;
}

int CBarcode_Code39_allASCII::encoded_length(const std::string& encodable) const {
    int n = 0;
    for (char c : encodable) {
        const bool single = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == ' ';
        n += single ? 1 : 2;
    }
    return n;
}

void CBarcode_Code39_allASCII::lay_out_metrics(double zoom, CBarcodeLayout* l) const {
    CBarcodeMeasures& m = l->measures;
    int n = encoded_length(l->encodable_text);
    common_metrics(zoom, &m);
    m.wide_width = thousandths(ratio * m.narrow_width);
    if (start_char == '*') ++n;
    if (stop_char == '*') ++n;
    m.symbol_width = units::trunc(n * (3 * m.wide_width + 7 * m.narrow_width));
}

} // namespace zelmark
