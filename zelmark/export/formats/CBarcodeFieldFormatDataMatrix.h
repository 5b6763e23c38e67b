#pragma once
// Printer field format: Data Matrix ECC 200.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatDataMatrix : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 6;

    CBarcodeFieldFormatDataMatrix();
    ~CBarcodeFieldFormatDataMatrix() override;
    std::string get_special() const override;

    std::string ecc_text = "200";
    std::string rows_text; // "%.3d"
    std::string columns_text;
    std::int32_t auto_square = 0;
    std::int32_t auto_rectangle = 0;
};

} // namespace zelmark
