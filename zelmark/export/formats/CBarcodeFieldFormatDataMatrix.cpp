#include "zelmark/export/formats/CBarcodeFieldFormatDataMatrix.h"

namespace zelmark {

CBarcodeFieldFormatDataMatrix::CBarcodeFieldFormatDataMatrix() {
    type_index = kTypeIndex;
    type_keyword = "DataMatrix";
}

CBarcodeFieldFormatDataMatrix::~CBarcodeFieldFormatDataMatrix() = default;

std::string CBarcodeFieldFormatDataMatrix::get_special() const {
    std::string s = ecc_text + "0";
    if (!auto_square && !auto_rectangle) return s + columns_text + rows_text;
    return s + (auto_square ? "AUTOSQ" : "AUTORE");
}

} // namespace zelmark
