#include "zelmark/export/formats/CBarcodeFieldFormatPDF417.h"

namespace zelmark {

CBarcodeFieldFormatPDF417::CBarcodeFieldFormatPDF417() {
    type_index = kTypeIndex;
    type_keyword = "PDF417";
}

CBarcodeFieldFormatPDF417::~CBarcodeFieldFormatPDF417() = default;

std::string CBarcodeFieldFormatPDF417::get_special() const {
    // Truncation, level, row height, rows, columns, and the column count once more; the DPL record
    // takes the first eight characters.
    return truncate_text + security_level_text + row_height_text + rows_text + columns_text + data_columns_text;
}

} // namespace zelmark
