#pragma once
// Glyphcast's symbology factory: the barcode object and the controller of a printer barcode key.
// Separate from the label model's factory of the same name.
#include <cstdint>
#include <memory>
#include <string>

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"

namespace glyphcast {

// Glyphcast's own symbology numbers (not the editor's type index).
enum SymbologyId : int {
    kIdAP4SCC = 0,
    kIdCodabar = 2,
    kIdCode39Ascii = 3,
    kIdCode39 = 4,
    kIdCode93 = 5,
    kIdCode128 = 6,
    kIdDataMatrix = 8,
    kIdEAN8 = 9,
    kIdEAN13 = 10,
    kIdAddon2 = 11,
    kIdAddon5 = 12,
    kIdI2of5 = 14,
    kIdJP4SCC = 15,
    kIdKIX4SCC = 16,
    kIdMaxiCode = 17,
    kIdMSI = 20,
    kIdQrCode = 22,
    kIdRM4SCC = 23,
    kIdTelepen = 25,
    kIdUPCA = 26,
    kIdUPCE = 27,
    kIdPostNet = 28,
    kIdMicroQr = 29,
    kIdNone = -1,
};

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
