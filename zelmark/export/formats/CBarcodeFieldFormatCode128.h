#pragma once
// Printer field format: Code 128.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatCode128 : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 5;

    CBarcodeFieldFormatCode128();
    ~CBarcodeFieldFormatCode128() override;
    std::string get_special() const override;

    std::string code_set = "CODESETA";
};

} // namespace zelmark
