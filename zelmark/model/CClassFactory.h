#pragma once
// Makes label objects from a kind code without the caller knowing their classes. Barcodes are made
// by their registered class names.
#include <memory>
#include <vector>

#include "zelmark/model/CDrawBase.h"

namespace zelmark {

class CClassFactory {
public:
    virtual ~CClassFactory() = default;

    // A new object with its class defaults, owned by the caller: 0 line, 1 rectangle, 2 ellipse,
    // 3 text, 5 picture, 4 the barcode class of `symbology` (the plain barcode base for an index
    // outside 0-23). Null for another kind, or when the object cannot be made (a barcode after
    // the error box).
    std::unique_ptr<CDrawBase> create_object(int kind, int symbology);

    // The allocation code of the barcode class of a symbology index (the base's for others).
    static std::uint32_t barcode_alloc_code(int symbology);
};

} // namespace zelmark
