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

int CBarcode_Code39_allASCII::filter_data() {
    const std::string data = symbol_text(data_text);
    if (data.empty()) {
        encodable_text = "<0>";
        return 0;
    }
    encodable_text.clear();
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) < 128) encodable_text += data[i];
        else if (i % 2 == 1) encodable_text += '0';
    }
    return 0;
}

int CBarcode_Code39_allASCII::get_data_length(int* out) {
    for (char c : encodable_text) {
        const bool single = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-' || c == '.' || c == ' ';
        *out += single ? 1 : 2;
    }
    return 0;
}

int CBarcode_Code39_allASCII::update_metrics(double zoom) {
    int n = 0;
    get_data_length(&n);
    update_common_metrics(zoom);
    wide_width = thousandths(ratio * narrow_width);
    if (start_char == '*') ++n;
    if (stop_char == '*') ++n;
    symbol_width = units::trunc(n * (3 * wide_width + 7 * narrow_width));
    return 0;
}

} // namespace zelmark
