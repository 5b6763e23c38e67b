#include "zelmark/barcode/encoders/CDataMatrixEncoder.h"

#include "platform/text/Text.h"

#include <dmtx.h>
#include <memory>
#include <vector>

namespace zelmark {

namespace {

struct DmtxEncodeDeleter {
    void operator()(DmtxEncode* e) const { dmtxEncodeDestroy(&e); }
};
using DmtxEncodeHandle = std::unique_ptr<DmtxEncode, DmtxEncodeDeleter>;

// The libdmtx size index of columns x rows, or -1.
int size_index(int columns, int rows) {
    for (int i = DmtxSymbol10x10; i <= DmtxSymbol16x48; ++i)
        if (dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, i) == columns &&
            dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, i) == rows)
            return i;
    return -1;
}

} // namespace

bool CDataMatrixEncoder::is_symbol_size(int columns, int rows) { return size_index(columns, rows) >= 0; }

std::optional<CModuleMatrix> CDataMatrixEncoder::GetDataMatrixEcc200Result(std::string_view text, int columns, int rows,
                                                                           bool square) {
    error_text_.clear();
    int request = square ? DmtxSymbolSquareAuto : DmtxSymbolRectAuto;
    if (columns != 0 || rows != 0) {
        request = size_index(columns, rows);
        if (request < 0) {
            error_text_ = "Unsupported symbol size";
            return std::nullopt;
        }
    }
    DmtxEncodeHandle enc(dmtxEncodeCreate());
    if (!enc) {
        error_text_ = "Out of memory";
        return std::nullopt;
    }
    dmtxEncodeSetProp(enc.get(), DmtxPropScheme, DmtxSchemeAscii);
    dmtxEncodeSetProp(enc.get(), DmtxPropSizeRequest, request);
    dmtxEncodeSetProp(enc.get(), DmtxPropMarginSize, 0);
    dmtxEncodeSetProp(enc.get(), DmtxPropModuleSize, 1);
    std::string bytes = platform::text::utf8_to_cp936(text);
    if (bytes.empty()) {
        error_text_ = "No data";
        return std::nullopt;
    }
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    if (dmtxEncodeDataMatrix(enc.get(), static_cast<int>(data.size()), data.data()) != DmtxPass) {
        error_text_ =
            request >= 0 ? "The data is too long for the chosen symbol size" : "The data is too long for the symbol";
        return std::nullopt;
    }
    const int size = enc->region.sizeIdx;
    const int cols = dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, size);
    const int rws = dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, size);
    CModuleMatrix m(cols, rws);
    // libdmtx counts symbol rows from the bottom.
    for (int r = 0; r < rws; ++r)
        for (int c = 0; c < cols; ++c)
            m.set(rws - 1 - r, c, dmtxSymbolModuleStatus(enc->message, size, r, c) & DmtxModuleOnRGB);
    return m;
}

} // namespace zelmark
