#pragma once
// Printer field format: MaxiCode.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatMaxiCode : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 23;

    CBarcodeFieldFormatMaxiCode();
    ~CBarcodeFieldFormatMaxiCode() override;
    std::string get_special() const override;

    std::string mode_text;
};

} // namespace zelmark
