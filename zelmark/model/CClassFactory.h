#pragma once
// Makes label objects from a kind code without the caller knowing their classes, and hands out a
// document's objects of one kind. Barcodes are made by their registered class names.
#include <memory>
#include <vector>

#include "zelmark/model/CDrawBase.h"

namespace zelmark {

class CObjectList;
class CZelmarkDoc;

class CClassFactory {
public:
    virtual ~CClassFactory() = default;

    // A new object with its class defaults, owned by the caller: 0 line, 1 rectangle, 2 ellipse,
    // 3 text, 5 picture, 4 the barcode class of `symbology` (the plain barcode base for an index
    // outside 0-23). Null for another kind, or when the object cannot be made (a barcode after
    // the error box).
    std::unique_ptr<CDrawBase> create_object(int kind, int symbology);
    // The document's objects of a kind in the order of that kind's array, deleted ones included;
    // the list is the caller's, the objects stay the document's. Empty for another kind.
    std::vector<CDrawBase*> copy_kind_list(const CZelmarkDoc* doc, int kind);
    // The document's array of a kind; null for another kind.
    CObjectList* get_kind_array(CZelmarkDoc* doc, int kind);

    // The allocation code of the barcode class of a symbology index (the base's for others).
    static std::uint32_t barcode_alloc_code(int symbology);
};

} // namespace zelmark
