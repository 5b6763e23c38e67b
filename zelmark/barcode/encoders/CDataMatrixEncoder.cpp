#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"

#include "zelmark/barcode/encoders/DataMatrixEcc200.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"

namespace zelmark {

namespace datamatrix = encoders::datamatrix;

bool CDataMatrixEncoder::is_symbol_size(int columns, int rows) {
    return datamatrix::find_size(columns, rows) != nullptr;
}

std::optional<CModuleMatrix> CDataMatrixEncoder::GetDataMatrixEcc200Result(std::string_view text, int columns, int rows,
                                                                           bool square) {
    error_text_.clear();
    CModuleMatrix m;
    const encoders::SymbolBytes data = encoders::symbol_bytes(text);
    switch (datamatrix::encode(data.bytes, columns, rows, square, m, data.eci)) {
    case datamatrix::Failure::none: return m;
    case datamatrix::Failure::unsupported_size: error_text_ = "Unsupported symbol size"; break;
    case datamatrix::Failure::no_data: error_text_ = "No data"; break;
    case datamatrix::Failure::too_long_for_size: error_text_ = "The data is too long for the chosen symbol size"; break;
    case datamatrix::Failure::too_long: error_text_ = "The data is too long for the symbol"; break;
    }
    return std::nullopt;
}

} // namespace zelmark
