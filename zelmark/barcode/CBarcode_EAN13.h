#pragma once
// EAN-13: the UPC-A record and add-on member, with no part of its own.
#include "zelmark/barcode/CBarcode_UPCA.h"

namespace zelmark {

class CBarcode_EAN13 : public CBarcode_UPCA {
    DECLARE_SERIAL(CBarcode_EAN13)
public:
    CBarcode_EAN13();

    // Thirteen digits: the first in the left quiet zone, six under each half.
    int draw_readable_text(platform::CDC* dc, const std::string& text, int x, int y, int print_in_dots, double zoom,
                           int dpi, int* extent, double narrow) const override;

protected:
    int data_digit_count() const override { return 12; }
};

} // namespace zelmark
