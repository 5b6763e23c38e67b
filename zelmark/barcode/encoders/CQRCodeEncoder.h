#pragma once
// QR Code and Micro QR Code encoder on libqrencode. One object lives for one encoding; after a
// failed call error_text() tells why.
#include "zelmark/barcode/encoders/CModuleMatrix.h"

#include <optional>
#include <string>
#include <string_view>

namespace zelmark {

class CQRCodeEncoder {
public:
    // Error-correction levels as the objects store them (the two-bit indicator of the symbol).
    static constexpr int kLevelL = 1;
    static constexpr int kLevelM = 0;
    static constexpr int kLevelQ = 3;
    static constexpr int kLevelH = 2;

    CQRCodeEncoder() = default;
    virtual ~CQRCodeEncoder() = default;

    // The smallest QR Code symbol of the text (UTF-8; the bytes and ECI of SymbolBytes.h) at the
    // level.
    // A square matrix, row 0 at the top; empty on failure.
    std::optional<CModuleMatrix> GetQrcodeResult(std::string_view text, int level);
    // The smallest Micro QR Code symbol (M1 to M4) of the text at the level (L, M or Q).
    std::optional<CModuleMatrix> GetMicroQrResult(std::string_view text, int level);

    const std::string& error_text() const { return error_text_; }

private:
    std::string error_text_;
};

} // namespace zelmark
