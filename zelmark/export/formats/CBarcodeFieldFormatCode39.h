#pragma once
// Printer field format: Code 39.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatCode39 : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 3;

    CBarcodeFieldFormatCode39();
    ~CBarcodeFieldFormatCode39() override;
    std::string get_special() const override;

    std::string start_char; // "S" for none
    std::string stop_char;
    std::string check_mode; // "C" with the check character, else "U"
};

} // namespace zelmark
