#pragma once
// Code 39 full ASCII: every 7-bit character, written as one or two Code 39 characters.
#include <string_view>

#include "zelmark/barcode/CBarcode_Code39.h"

namespace zelmark {

class CBarcode_Code39_allASCII : public CBarcode_Code39 {
    DECLARE_SERIAL(CBarcode_Code39_allASCII)
public:
    CBarcode_Code39_allASCII();

    // Its narrow width is kept as it is.
    void settle_sizes() override {}
    std::string filtered_text(const std::string& data) const override;
    void lay_out_metrics(double zoom, CBarcodeLayout* layout) const override;
    int encoded_length(const std::string& encodable) const override;

    // The Code 39 character or pair that stands for a character 0-127; empty for other codes.
    static std::string_view full_ascii_form(unsigned char c);
    // Adds the modulo-43 values of both characters of the character's full-ASCII form.
    static void add_check_values(char c, int* sum);
};

} // namespace zelmark
