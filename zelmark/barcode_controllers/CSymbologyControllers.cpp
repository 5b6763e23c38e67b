#include "zelmark/barcode_controllers/CSymbologyControllers.h"

#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_AP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Codabar.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39_allASCII.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code93.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_CodePdf417.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_DataMatrix.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN8.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_I2of5.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_JP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_KIX4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_MSI.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Maxi.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_MicroQr.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_PostNet.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_QrCode.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_RM4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Telepen.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCE.h"

namespace zelmark {

namespace {

template <class T> std::unique_ptr<CCtrlBarcodeBase> make() { return std::make_unique<T>(); }

using Factory = std::unique_ptr<CCtrlBarcodeBase> (*)();

constexpr Factory kFactories[CBarcodeList::kCount] = {
    make<CCtrlBarcode_AP4SCC>,          // 0
    make<CCtrlBarcode_Codabar>,         // 1
    make<CCtrlBarcode_Code39_allASCII>, // 2
    make<CCtrlBarcode_Code39>,          // 3
    make<CCtrlBarcode_Code93>,          // 4
    make<CCtrlBarcode_Code128>,         // 5
    make<CCtrlBarcode_DataMatrix>,      // 6
    make<CCtrlBarcode_EAN8>,            // 7
    make<CCtrlBarcode_EAN13>,           // 8
    make<CCtrlBarcode_EANUPC_2digit>,   // 9
    make<CCtrlBarcode_EANUPC_5digit>,   // 10
    make<CCtrlBarcode_I2of5>,           // 11
    make<CCtrlBarcode_JP4SCC>,          // 12
    make<CCtrlBarcode_KIX4SCC>,         // 13
    make<CCtrlBarcode_MicroQr>,         // 14
    make<CCtrlBarcode_MSI>,             // 15
    make<CCtrlBarcode_CodePdf417>,      // 16
    make<CCtrlBarcode_QrCode>,          // 17
    make<CCtrlBarcode_RM4SCC>,          // 18
    make<CCtrlBarcode_Telepen>,         // 19
    make<CCtrlBarcode_UPCA>,            // 20
    make<CCtrlBarcode_UPCE>,            // 21
    make<CCtrlBarcode_PostNet>,         // 22
    make<CCtrlBarcode_Maxi>,            // 23
};

} // namespace

std::unique_ptr<CCtrlBarcodeBase> CSymbologyControllers::create(int type) {
    // Wherever the controllers are, every barcode class is registered for the label file.
    static const int registered = CBarcodeList::register_classes();
    (void)registered;
    if (type < 0 || type >= CBarcodeList::kCount || !kFactories[type]) return nullptr;
    return kFactories[type]();
}

void CBarcodeControllerServices::init_prototype_barcode(CDrawBase& barcode, double zoom, double dot_size, int value) {
    CCtrlBarcode_Code39 controller;
    controller.init_new_barcode(&barcode, nullptr, 0, 0, zoom);
    if (auto* b = dynamic_cast<CBarcodeBase*>(&barcode)) {
        b->dot_size_mm = dot_size;
        b->min_module_width_mm = dot_size;
        b->max_module_multiple = value;
    }
}

CBarcodeServices* CBarcodeControllerServices::install() {
    static CBarcodeControllerServices service;
    return BarcodeServices::set(&service);
}

} // namespace zelmark
