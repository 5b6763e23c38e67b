#pragma once
// Printer field format: Code 93; no option string.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatCode93 : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 4;

    CBarcodeFieldFormatCode93();
    ~CBarcodeFieldFormatCode93() override;
};

} // namespace zelmark
