#pragma once
// What the label document model asks of a barcode object beyond CDrawBase. The barcode object
// base implements it; the model finds barcodes by kind 4 and the run-time class "CBarcodeBase".
#include <string>

namespace zelmark {

class CBarcodeAccess {
public:
    virtual ~CBarcodeAccess() = default;
    // The human-readable text the symbology's rules make of the data text; the object is left as
    // it is.
    virtual std::string readable_line() const = 0;
};

} // namespace zelmark
