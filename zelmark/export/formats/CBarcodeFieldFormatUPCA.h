#pragma once
// Printer field format: UPC-A; the printer prints its readable line itself.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatUPCA : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 20;

    CBarcodeFieldFormatUPCA();
    ~CBarcodeFieldFormatUPCA() override;
    std::string get_special() const override;

    std::string variant_text;
};

} // namespace zelmark
