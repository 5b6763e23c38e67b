#pragma once
// The symbology controllers by type index, and the barcode service the document asks for the
// defaults of its prototype barcode.
#include <memory>

#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/services/CBarcodeServices.h"

namespace zelmark {

class CSymbologyControllers {
public:
    // A new controller of symbology 0-23; null for another index.
    static std::unique_ptr<CCtrlBarcodeBase> create(int type);
    // The same as the label renderer's drawer of the symbology (SymbolDrawers).
    static std::unique_ptr<CSymbolDrawer> drawer(int type);
};

// Gives the prototype barcode the Code 39 controller's defaults.
class CBarcodeControllerServices : public CBarcodeServices {
public:
    void init_prototype_barcode(CDrawBase& barcode, double zoom, double dot_size, int value) override;
};

} // namespace zelmark
