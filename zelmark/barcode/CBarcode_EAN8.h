#pragma once
// EAN-8: the UPC-A record and add-on member, with no part of its own.
#include "zelmark/barcode/CBarcode_EAN13.h"

namespace zelmark {

class CBarcode_EAN8 : public CBarcode_EAN13 {
    DECLARE_SERIAL(CBarcode_EAN8)
public:
    CBarcode_EAN8();

    // 81, 106 or 133 modules by the add-on kind.
    int modules() const override { return module_count_of({81, 106, 133}); }
    // Eight digits, all under their symbol characters.
    int draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots, double zoom,
                           int dpi, int* extent, double narrow) const override;

protected:
    int data_digit_count() const override { return 7; }
};

} // namespace zelmark
