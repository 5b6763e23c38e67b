#include "zelmark/model/CBarcodeArray.h"

#include "platform/errors/Allocate.h"

#include "zelmark/model/CGlobal.h"

namespace zelmark {

namespace {

struct Symbology {
    const char* name;
    std::uint32_t alloc_code; // thrown by create_by_type
};

constexpr Symbology kTable[CBarcodeArray::kSymbologies] = {
    {"CBarcode_AP4SCC", 0xE8000238u},
    {"CBarcode_Codabar", 0xE800023Cu},
    {"CBarcode_Code39_allASCII", 0xE800022Cu},
    {"CBarcode_Code39", 0xE800022Bu},
    {"CBarcode_Code93", 0xE800022Au},
    {"CBarcode_Code128", 0xE800023Au},
    {"CBarcode_DataMatrix", 0xE800023Eu},
    {"CBarcode_EAN8", 0xE8000230u},
    {"CBarcode_EAN13", 0xE800022Fu},
    {"CBarcode_EANUPC_2digit", 0xE8000231u},
    {"CBarcode_EANUPC_5digit", 0xE8000232u},
    {"CBarcode_I2of5", 0xE800023Bu},
    {"CBarcode_JP4SCC", 0xE8000237u},
    {"CBarcode_KIX4SCC", 0xE8000236u},
    {"CBarcode_MicroQrCode", 0xE8000240u},
    {"CBarcode_MSI", 0xE8000233u},
    {"CBarcode_Pdf417", 0xE8000241u},
    {"CBarcode_QrCode", 0xE800023Du},
    {"CBarcode_RM4SCC", 0xE8000235u},
    {"CBarcode_Telepen", 0xE8000239u},
    {"CBarcode_UPCA", 0xE800022Du},
    {"CBarcode_UPCE", 0xE800022Eu},
    {"CBarcode_PostNet", 0xE8000234u},
    {"CBarcode_MaxiCode", 0xE800023Fu},
};

} // namespace

const char* CBarcodeArray::class_name(int type) {
    return type >= 0 && type < kSymbologies ? kTable[type].name : nullptr;
}

const platform::CRuntimeClass* CBarcodeArray::base_class() { return platform::CRuntimeClass::FromName(kBaseClassName); }

bool CBarcodeArray::is_barcode(const CDrawBase* object) {
    const platform::CRuntimeClass* base = base_class();
    return object && base && object->IsKindOf(base);
}

std::unique_ptr<CDrawBase> CBarcodeArray::create_registered(const char* name, std::uint32_t alloc_code) {
    const platform::CRuntimeClass* cls = platform::CRuntimeClass::FromName(name);
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CDrawBase))) platform::throw_code(alloc_code);
    platform::CObject* object = platform::on_bad_alloc(alloc_code, [cls] { return cls->CreateObject(); });
    if (!object) platform::throw_code(alloc_code);
    return std::unique_ptr<CDrawBase>(static_cast<CDrawBase*>(object));
}

CDrawBase* CBarcodeArray::create_by_type(int type) {
    if (type < 0 || type >= kSymbologies) return nullptr;
    CDrawBase* result = nullptr;
    CGlobal::guard(0x22A, [&] { result = append(create_registered(kTable[type].name, kTable[type].alloc_code)); });
    return result;
}

} // namespace zelmark
