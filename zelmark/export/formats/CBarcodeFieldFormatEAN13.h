#pragma once
// Printer field format: EAN-13; the printer prints its readable line itself.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatEAN13 : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 8;

    CBarcodeFieldFormatEAN13();
    ~CBarcodeFieldFormatEAN13() override;
    std::string get_special() const override;

    std::string addon_kind; // "BIT2", "BIT5" or empty
};

} // namespace zelmark
