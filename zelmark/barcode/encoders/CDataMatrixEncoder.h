#pragma once
// Data Matrix ECC 200 symbols of the program's texts (the encoding is in DataMatrixEcc200.h). One
// object lives for one encoding; after a failed call error_text() tells why.
#include "zelmark/barcode/encoders/CModuleMatrix.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelmark {

class CDataMatrixEncoder {
public:
    CDataMatrixEncoder() = default;
    virtual ~CDataMatrixEncoder() = default;

    // Encodes the text (UTF-8; the bytes and ECI of SymbolBytes.h). columns = rows = 0:
    // the smallest square (square = true) or rectangular (square = false) symbol that holds the text; otherwise the
    // symbol of exactly columns x rows modules. Row 0 of the matrix is the top row (the finder's solid edges are the
    // left column and the bottom row). Empty on failure.
    std::optional<CModuleMatrix> GetDataMatrixEcc200Result(std::string_view text, int columns, int rows, bool square);

    // Whether columns x rows is an ECC 200 symbol size.
    static bool is_symbol_size(int columns, int rows);

    const std::string& error_text() const { return error_text_; }

private:
    std::string error_text_;
};

} // namespace zelmark
