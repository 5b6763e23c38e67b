#pragma once
// Printer field format: Interleaved 2 of 5.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatI2of5 : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 11;

    CBarcodeFieldFormatI2of5();
    ~CBarcodeFieldFormatI2of5() override;
    std::string get_special() const override;

    std::string check_mode;        // "Checked" or "UnChecked"
    std::int32_t bearer_style = 0; // 1 bars above and below, 2 a rectangle
    std::int32_t bearer_margin = 0;
    std::int32_t bearer_thickness = 0;
};

} // namespace zelmark
