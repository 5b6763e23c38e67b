#pragma once
// Glyphcast's symbology factory: the barcode object and the controller of a printer barcode key.
// Separate from the label model's factory of the same name.
#include <cstdint>
#include <memory>
#include <string>

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/model/Symbologies.h"

namespace glyphcast {

// Glyphcast's own symbology numbers (not the editor's type index), from the symbology rows;
// PDF417 has none.
#define ZM_GLYPHCAST_ID(Name, ...) kId##Name = zelmark::symbology::kRows[zelmark::symbology::k##Name].glyphcast.id,
enum SymbologyId : int { ZM_SYMBOLOGY_CLASSES(ZM_GLYPHCAST_ID) kIdNone = -1 };
#undef ZM_GLYPHCAST_ID

class CClassFactory {
public:
    virtual ~CClassFactory() = default;

    // A new object of the key's class, or a plain barcode object for a key of no symbology; null
    // after a failure, which is shown in the error box. `unused` is not read.
    std::unique_ptr<zelmark::CBarcodeBase> CreateObjectByKey(std::string key, int unused);
    // A new controller of the key's class; null for a key of no symbology or after a shown failure.
    std::unique_ptr<zelmark::CCtrlBarcodeBase> CreateCtrlByKey(std::string key);
    // The symbology id of a key, kIdNone for a key of no symbology.
    static int SymbologyId(const std::string& key);
};

} // namespace glyphcast
