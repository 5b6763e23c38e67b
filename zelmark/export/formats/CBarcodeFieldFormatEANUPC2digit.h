#pragma once
// Printer field format: The 2-digit EAN/UPC add-on; its option string names its main symbol.
#include "zelmark/export/formats/CBarcodeFieldFormatEANUPCAddon.h"

namespace zelmark {

class CBarcodeFieldFormatEANUPC2digit : public CBarcodeFieldFormatEANUPCAddon {
public:
    static constexpr int kTypeIndex = 9;

    CBarcodeFieldFormatEANUPC2digit();
    ~CBarcodeFieldFormatEANUPC2digit() override;
};

} // namespace zelmark
