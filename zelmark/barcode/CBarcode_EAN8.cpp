#include "zelmark/barcode/CBarcode_EAN8.h"

#include "zelmark/barcode/EanUpcDigits.h"

namespace zelmark {

IMPLEMENT_SERIAL(CBarcode_EAN8, CBarcode_EAN13, 1u)

CBarcode_EAN8::CBarcode_EAN8() {
    kind = kBarcode;
    type_index = symbology::kEAN8;
    variable_flag = 1;
}

int CBarcode_EAN8::draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots,
                                      double zoom, int dpi, int* extent, double narrow) const {
    static constexpr eanupc::DigitStep kSteps[8] = {{7, 3}, {7}, {7}, {7}, {7, 5}, {7}, {7}, {7}};
    eanupc::draw_digits(dc, *this, text, x, y, print_in_dots, zoom, dpi, narrow, {kSteps, 8, 7, false}, extent);
    return 0;
}

} // namespace zelmark
