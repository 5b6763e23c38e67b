#include "zelmark/barcode/CBarcodeList.h"

#include "platform/archive/ClassRegistry.h"

#include "zelmark/barcode/CBarcode_AP4SCC.h"
#include "zelmark/barcode/CBarcode_Codabar.h"
#include "zelmark/barcode/CBarcode_Code128.h"
#include "zelmark/barcode/CBarcode_Code39_allASCII.h"
#include "zelmark/barcode/CBarcode_Code93.h"
#include "zelmark/barcode/CBarcode_DataMatrix.h"
#include "zelmark/barcode/CBarcode_EAN8.h"
#include "zelmark/barcode/CBarcode_I2of5.h"
#include "zelmark/barcode/CBarcode_JP4SCC.h"
#include "zelmark/barcode/CBarcode_KIX4SCC.h"
#include "zelmark/barcode/CBarcode_MSI.h"
#include "zelmark/barcode/CBarcode_MaxiCode.h"
#include "zelmark/barcode/CBarcode_MicroQrCode.h"
#include "zelmark/barcode/CBarcode_Pdf417.h"
#include "zelmark/barcode/CBarcode_Telepen.h"
#include "zelmark/barcode/CBarcode_UPCE.h"

namespace zelmark {

namespace {

const CSymbology kTable[CBarcodeList::kCount] = {
    {RUNTIME_CLASS(CBarcode_AP4SCC), "Australia Post 4-State Customer Code", false},
    {RUNTIME_CLASS(CBarcode_Codabar), "Codabar", false},
    {RUNTIME_CLASS(CBarcode_Code39_allASCII), "Code 39 - All ASCII", false},
    {RUNTIME_CLASS(CBarcode_Code39), "Code 39 - Regular", false},
    {RUNTIME_CLASS(CBarcode_Code93), "Code 93", false},
    {RUNTIME_CLASS(CBarcode_Code128), "Code 128", false},
    {RUNTIME_CLASS(CBarcode_DataMatrix), "Data Matrix", true},
    {RUNTIME_CLASS(CBarcode_EAN8), "EAN/JAN-8", false},
    {RUNTIME_CLASS(CBarcode_EAN13), "EAN/JAN-13", false},
    {RUNTIME_CLASS(CBarcode_EANUPC_2digit), "EAN/JAN/UPC 2-digit Supplemental", false},
    {RUNTIME_CLASS(CBarcode_EANUPC_5digit), "EAN/JAN/UPC 5-digit Supplemental", false},
    {RUNTIME_CLASS(CBarcode_I2of5), "Interleaved 2-of-5", false},
    {RUNTIME_CLASS(CBarcode_JP4SCC), "Japanese Post 4-State Customer Code", false},
    {RUNTIME_CLASS(CBarcode_KIX4SCC), "KIX 4-State Customer Code", false},
    {RUNTIME_CLASS(CBarcode_MicroQrCode), "Micro QR Code", true},
    {RUNTIME_CLASS(CBarcode_MSI), "MSI Plessey", false},
    {RUNTIME_CLASS(CBarcode_Pdf417), "PDF417", true},
    {RUNTIME_CLASS(CBarcode_QrCode), "QR Code", true},
    {RUNTIME_CLASS(CBarcode_RM4SCC), "Royal Mail 4-State Customer Code", false},
    {RUNTIME_CLASS(CBarcode_Telepen), "Telepen", false},
    {RUNTIME_CLASS(CBarcode_UPCA), "UPC-A", false},
    {RUNTIME_CLASS(CBarcode_UPCE), "UPC-E", false},
    {RUNTIME_CLASS(CBarcode_PostNet), "US POSTNET (Zip, Zip+4, &DPBC)", false},
    {RUNTIME_CLASS(CBarcode_MaxiCode), "", true},
};

} // namespace

const CSymbology* CBarcodeList::get(int type) { return type >= 0 && type < kCount ? &kTable[type] : nullptr; }

int CBarcodeList::register_classes() {
    // Registration happens when the classes' files are linked in; the table above makes sure
    // they are. Registering again changes nothing.
    platform::module_classes().Register(RUNTIME_CLASS(CBarcodeBase));
    for (const CSymbology& s : kTable) platform::module_classes().Register(s.cls);
    return kCount;
}

} // namespace zelmark
