#pragma once
// Code 39: upper-case letters, digits and " $%*+-./", with an optional modulo-43 check character.
// The printer prints it itself only without "*" as start or stop character.
#include "printalk/CBarcode.h"

namespace printalk {

class CBarcode_Code39 : public CBarcode {
    DECLARE_DYNAMIC(CBarcode_Code39)
public:
    CBarcode_Code39() = default;
    ~CBarcode_Code39() override;
    int draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                    Refusal* refused) override;
    int needs_bitmap(int* flag, int dpi) override;
    int has_start_stop() override { return 1; }
    int filter_data(std::string data, std::string* out, const ObjectList& objects) override;
    int get_readable_text(std::string data, std::string* out, const ObjectList& objects) override;
    // The check character of the object's print data.
    int get_check_character(std::string* out, std::string data) override;

    // The Code 39 value of a character: 0-9, A-Z 10-35, "-" 36, "." 37, " " 38, "$" 39, "/" 40,
    // "+" 41, "%" 42; any other 0.
    static int value_of(char c);
    static char character_of(int value);
};

} // namespace printalk
