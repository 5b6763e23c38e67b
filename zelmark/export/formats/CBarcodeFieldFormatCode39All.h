#pragma once
// Printer field format: Code 39 full ASCII; only its own three texts are filled.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatCode39.h"

namespace zelmark {

class CBarcodeFieldFormatCode39All : public CBarcodeFieldFormatCode39 {
public:
    static constexpr int kTypeIndex = 2;

    CBarcodeFieldFormatCode39All();
    ~CBarcodeFieldFormatCode39All() override;
    std::string get_special() const override;

    std::string ascii_start_char;
    std::string ascii_stop_char;
    std::string ascii_check_mode;
};

} // namespace zelmark
