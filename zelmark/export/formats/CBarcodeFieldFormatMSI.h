#pragma once
// Printer field format: MSI Plessey.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatMSI : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 15;

    CBarcodeFieldFormatMSI();
    ~CBarcodeFieldFormatMSI() override;
    std::string get_special() const override;

    std::string check_scheme; // "0" none, "1"-"4" the check variant
};

} // namespace zelmark
