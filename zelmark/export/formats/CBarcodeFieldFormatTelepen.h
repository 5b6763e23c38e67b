#pragma once
// Printer field format: Telepen.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatTelepen : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 19;

    CBarcodeFieldFormatTelepen();
    ~CBarcodeFieldFormatTelepen() override;
    std::string get_special() const override;

    std::string start_text; // "_" or "0"
    std::string stop_text;  // "z" or "0"
    std::string mode_text;  // "CHARACTOR" or "DIGIT"
    std::string check_text;
};

} // namespace zelmark
