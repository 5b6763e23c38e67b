#pragma once
// The symbologies by type index 0-23: class, name in the symbology list, and whether the symbol
// is two-dimensional.
#include "platform/archive/Archive.h"
#include "zelmark/model/Symbologies.h"

namespace zelmark {

struct CSymbology {
    const platform::CRuntimeClass* cls;
    const char* name; // empty: not offered in the symbology list
    bool two_dimensional;
};

class CBarcodeList {
public:
    static constexpr int kCount = symbology::kCount;
    // The symbology of a type index; null outside 0-23.
    static const CSymbology* get(int type);
    // Registers every barcode class for creation by name (the label file loader, the factory and
    // the document's barcode list find them so); returns the number of symbologies.
    static int register_classes();
    static bool is_two_dimensional(int type) { return symbology::is_two_dimensional(type); }
};

} // namespace zelmark
