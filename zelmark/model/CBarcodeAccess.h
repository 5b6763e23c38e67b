#pragma once
// What the label document model asks of a barcode object beyond CDrawBase. The barcode object
// base implements it; the model finds barcodes by kind 4 and the run-time class "CBarcodeBase".
#include <string>

namespace zelmark {

class CBarcodeAccess {
public:
    virtual ~CBarcodeAccess() = default;
    // Rebuilds the human-readable text from the data text by the symbology's rules.
    virtual void make_readable_text() = 0;
    virtual std::string get_readable_text() const = 0;
};

} // namespace zelmark
