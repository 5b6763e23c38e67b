#include "glyphcast/CClassFactory.h"

#include "platform/errors/Allocate.h"
#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39_allASCII.h"
#include "zelmark/barcode/CBarcode_Code93.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_EAN13.h"
#include "zelmark/barcode/CBarcode_EAN8.h"
#include "zelmark/barcode/CBarcode_EANUPC_2digit.h"
#include "zelmark/barcode/CBarcode_EANUPC_5digit.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_JP4SCC.h"
#include "zelmark/barcode/CBarcode_KIX4SCC.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode/CBarcode_PostNet.h"
#include "zelmark/barcode/CBarcode_QrCode.h"
#include "zelmark/barcode/CBarcode_RM4SCC.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode/CBarcode_UPCA.h"
#include "zelmark/barcode/CBarcode_UPCE.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_AP4SCC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Codabar.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code39_allASCII.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code93.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_DataMatrix.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN13.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN8.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EANUPC_2digit.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_EANUPC_5digit.h"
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
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCA.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_UPCE.h"
#include "zelmark/model/CGlobal.h"

namespace glyphcast {

using zelmark::CBarcodeBase;
using zelmark::CCtrlBarcodeBase;
using zelmark::CGlobal;

namespace {

using ObjectMaker = std::unique_ptr<CBarcodeBase> (*)(std::uint32_t code);
using CtrlMaker = std::unique_ptr<CCtrlBarcodeBase> (*)(std::uint32_t code);

template <class T> std::unique_ptr<CBarcodeBase> make_object(std::uint32_t code) { return platform::allocate<T>(code); }
template <class T> std::unique_ptr<CCtrlBarcodeBase> make_ctrl(std::uint32_t code) {
    return platform::allocate<T>(code);
}

struct Entry {
    const char* key;
    int id;
    ObjectMaker object;
    CtrlMaker ctrl;
    std::uint32_t object_code;
    std::uint32_t ctrl_code;
};

using namespace zelmark;

// In the order the keys are compared.
constexpr Entry kEntries[] = {
    {"MicroQr", kIdMicroQr, make_object<CBarcode_MicroQrCode>, make_ctrl<CCtrlBarcode_MicroQr>, 0xE80005CC, 0xE80005E1},
    {"W1c", kIdDataMatrix, make_object<CBarcode_DataMatrix>, make_ctrl<CCtrlBarcode_DataMatrix>, 0xE80005CD,
     0xE80005E2},
    {"MSIPLESSEY", kIdMSI, make_object<CBarcode_MSI>, make_ctrl<CCtrlBarcode_MSI>, 0xE80005CE, 0xE80005E3},
    {"POSTNET", kIdPostNet, make_object<CBarcode_PostNet>, make_ctrl<CCtrlBarcode_PostNet>, 0xE80005A4, 0xE80005E4},
    {"AP4SCC", kIdAP4SCC, make_object<CBarcode_AP4SCC>, make_ctrl<CCtrlBarcode_AP4SCC>, 0xE80005CF, 0xE80005E5},
    {"RM4SCC", kIdRM4SCC, make_object<CBarcode_RM4SCC>, make_ctrl<CCtrlBarcode_RM4SCC>, 0xE80005A4, 0xE80005E6},
    {"KIX4SCC", kIdKIX4SCC, make_object<CBarcode_KIX4SCC>, make_ctrl<CCtrlBarcode_KIX4SCC>, 0xE80005D0, 0xE80005E7},
    {"JP4SCC", kIdJP4SCC, make_object<CBarcode_JP4SCC>, make_ctrl<CCtrlBarcode_JP4SCC>, 0xE80005D1, 0xE80005E8},
    {"QrCode", kIdQrCode, make_object<CBarcode_QrCode>, make_ctrl<CCtrlBarcode_QrCode>, 0xE80005D2, 0xE80005E9},
    {"e", kIdCode128, make_object<CBarcode_Code128>, make_ctrl<CCtrlBarcode_Code128>, 0xE80005D3, 0xE80005EA},
    {"o", kIdCode93, make_object<CBarcode_Code93>, make_ctrl<CCtrlBarcode_Code93>, 0xE80005D4, 0xE80005EB},
    {"i", kIdCodabar, make_object<CBarcode_Codabar>, make_ctrl<CCtrlBarcode_Codabar>, 0xE80005D5, 0xE80005EC},
    {"a", kIdCode39Ascii, make_object<CBarcode_Code39_allASCII>, make_ctrl<CCtrlBarcode_Code39_allASCII>, 0xE80005D6,
     0xE80005ED},
    {"g", kIdEAN8, make_object<CBarcode_EAN8>, make_ctrl<CCtrlBarcode_EAN8>, 0xE80005D7, 0xE80005EE},
    {"f", kIdEAN13, make_object<CBarcode_EAN13>, make_ctrl<CCtrlBarcode_EAN13>, 0xE80005D8, 0xE80005EF},
    {"b", kIdUPCA, make_object<CBarcode_UPCA>, make_ctrl<CCtrlBarcode_UPCA>, 0xE80005D9, 0xE80005F0},
    {"c", kIdUPCE, make_object<CBarcode_UPCE>, make_ctrl<CCtrlBarcode_UPCE>, 0xE80005DA, 0xE80005F1},
    {"j", kIdI2of5, make_object<CBarcode_I2of5>, make_ctrl<CCtrlBarcode_I2of5>, 0xE80005DB, 0xE80005F2},
    {"d", kIdI2of5, make_object<CBarcode_I2of5>, make_ctrl<CCtrlBarcode_I2of5>, 0xE80005DB, 0xE80005F2},
    {"m", kIdAddon2, make_object<CBarcode_EANUPC_2digit>, make_ctrl<CCtrlBarcode_EANUPC_2digit>, 0xE80005DC,
     0xE80005F3},
    {"n", kIdAddon5, make_object<CBarcode_EANUPC_5digit>, make_ctrl<CCtrlBarcode_EANUPC_5digit>, 0xE80005DD,
     0xE80005F4},
    {"t", kIdTelepen, make_object<CBarcode_Telepen>, make_ctrl<CCtrlBarcode_Telepen>, 0xE80005DE, 0xE80005F5},
    {"u", kIdMaxiCode, make_object<CBarcode_MaxiCode>, make_ctrl<CCtrlBarcode_Maxi>, 0xE80005DF, 0xE80005F6},
};

constexpr std::uint32_t kPlainObjectCode = 0xE80005E0;

const Entry* find(const std::string& key) {
    for (const Entry& e : kEntries)
        if (key == e.key) return &e;
    return nullptr;
}

} // namespace

std::unique_ptr<CBarcodeBase> CClassFactory::CreateObjectByKey(std::string key, int) {
    std::unique_ptr<CBarcodeBase> object;
    CGlobal::guard(0x38D, [&] {
        const Entry* e = find(key);
        object = e ? e->object(e->object_code) : platform::allocate<CBarcodeBase>(kPlainObjectCode);
    });
    return object;
}

std::unique_ptr<CCtrlBarcodeBase> CClassFactory::CreateCtrlByKey(std::string key) {
    std::unique_ptr<CCtrlBarcodeBase> ctrl;
    const bool ok = CGlobal::guard(0x38E, [&] {
        if (const Entry* e = find(key)) ctrl = e->ctrl(e->ctrl_code);
    });
    if (!ok) ctrl.reset();
    return ctrl;
}

int CClassFactory::SymbologyId(const std::string& key) {
    const Entry* e = find(key);
    return e ? e->id : kIdNone;
}

} // namespace glyphcast
