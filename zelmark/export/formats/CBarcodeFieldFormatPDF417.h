#pragma once
// Printer field format: PDF417.
#include <cstdint>
#include <string>

#include "zelmark/export/formats/CBarcodeFieldFormatBase.h"

namespace zelmark {

class CBarcodeFieldFormatPDF417 : public CBarcodeFieldFormatBase {
public:
    static constexpr int kTypeIndex = 16;

    CBarcodeFieldFormatPDF417();
    ~CBarcodeFieldFormatPDF417() override;
    std::string get_special() const override;

    std::string truncate_text; // "T" or "F"
    std::string security_level_text;
    std::string data_columns_text = "0";
    std::string row_height_text; // the line-width multiplier, "%.2d"
    std::string rows_text;
    std::string columns_text;
};

} // namespace zelmark
