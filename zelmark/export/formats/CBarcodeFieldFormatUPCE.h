#pragma once
// Printer field format: UPC-E; the printer prints its readable line itself.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatUPCE : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 21;

    CBarcodeFieldFormatUPCE();
    ~CBarcodeFieldFormatUPCE() override;
    std::string get_special() const override;

    std::string variant_text;
};

} // namespace zelmark
