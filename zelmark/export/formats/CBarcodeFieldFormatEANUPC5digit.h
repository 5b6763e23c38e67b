#pragma once
// Printer field format: The 5-digit EAN/UPC add-on; its option string names its main symbol.
#include "zelmark/export/formats/CBarcodeFieldFormatEANUPCAddon.h"

namespace zelmark {

class CBarcodeFieldFormatEANUPC5digit : public CBarcodeFieldFormatEANUPCAddon {
public:
    static constexpr int kTypeIndex = 10;

    CBarcodeFieldFormatEANUPC5digit();
    ~CBarcodeFieldFormatEANUPC5digit() override;
};

} // namespace zelmark
