#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"

#include "platform/text/Text.h"
#include "zelmark/barcode/encoders/DataMatrixEcc200.h"

namespace zelmark {

namespace datamatrix = encoders::datamatrix;

bool CDataMatrixEncoder::is_symbol_size(int columns, int rows) {
    return datamatrix::find_size(columns, rows) != nullptr;
}

std::optional<CModuleMatrix> CDataMatrixEncoder::GetDataMatrixEcc200Result(std::string_view text, int columns, int rows,
                                                                           bool square) {
    error_text_.clear();
    CModuleMatrix m;
    switch (datamatrix::encode(platform::text::utf8_to_cp936(text), columns, rows, square, m)) {
    case datamatrix::Failure::none: return m;
    case datamatrix::Failure::unsupported_size: error_text_ = "Unsupported symbol size"; break;
    case datamatrix::Failure::no_data: error_text_ = "No data"; break;
    case datamatrix::Failure::too_long_for_size: error_text_ = "The data is too long for the chosen symbol size"; break;
    case datamatrix::Failure::too_long: error_text_ = "The data is too long for the symbol"; break;
    }
    return std::nullopt;
}

} // namespace zelmark
