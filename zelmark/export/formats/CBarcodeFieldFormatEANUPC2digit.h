#pragma once
// Printer field format: The 2-digit EAN/UPC add-on; its option string names its main symbol.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatEANUPC2digit : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 9;

    CBarcodeFieldFormatEANUPC2digit();
    ~CBarcodeFieldFormatEANUPC2digit() override;
    std::string get_special() const override;

    std::string main_object_name;
};

} // namespace zelmark
