#pragma once
// Interleaved 2 of 5: digits in pairs with an optional modulo-10 check digit. Bearer bars are
// drawn by Glyphcast.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_I2of5 : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_I2of5)
public:
    CBarcode_I2of5() = default;
    ~CBarcode_I2of5() override;
    int read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int needs_bitmap(int* flag, int dpi) override;
    int has_start_stop() override { return 1; }
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override;

    // The modulo-10 check digit: weights 3 and 1 from the rightmost digit.
    static char check_digit(const std::string& digits);

    std::string check_flag, spare, bearer, bearer_size1, bearer_size2; // option2: hide the check digit
};

} // namespace printalk
