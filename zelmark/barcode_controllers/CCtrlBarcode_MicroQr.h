#pragma once
// The controller of Micro QR Code objects: the QR Code controller with the defaults of a new
// Micro QR symbol.
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_QrCode.h"

namespace zelmark {

class CCtrlBarcode_MicroQr : public CCtrlBarcode_QrCode {
public:
    int query_option(int* answer, CDrawBase* object) override;
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
};

} // namespace zelmark
