#pragma once
// Code 39 full ASCII: every ASCII character as one or two Code 39 characters; the check character
// appears in the readable text only.
#include "printalk/CBarcode_Code39.h"

namespace printalk {

class CBarcode_Code39FullASCII : public CBarcode_Code39 {
    DECLARE_DYNAMIC(CBarcode_Code39FullASCII)
public:
    CBarcode_Code39FullASCII() = default;
    ~CBarcode_Code39FullASCII() override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_check_character(std::string* out, std::string data) override;
};

} // namespace printalk
