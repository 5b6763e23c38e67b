#pragma once
// Printer field format: EAN-8; the add-on keyword is the one it inherits.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatEAN13.h"

namespace zelmark {

class CBarcodeFieldFormatEAN8 : public CBarcodeFieldFormatEAN13 {
public:
    static constexpr int kTypeIndex = 7;

    CBarcodeFieldFormatEAN8();
    ~CBarcodeFieldFormatEAN8() override;
};

} // namespace zelmark
