/*
 * Makes barcode objects from a symbology index: a table gives the class name, and the run-time
 * class registry makes the object. A class must therefore be registered before its objects can be
 * made. create_registered throws a code on failure, and create_by_type runs it inside
 * CGlobal::guard and gives null.
 */
#include "zelmark/model/CBarcodeArray.h"

#include "platform/errors/Allocate.h"

#include "zelmark/model/CGlobal.h"
#include "zelmark/model/Symbologies.h"

namespace zelmark {

namespace {

struct Symbology {
    const char* name;
    std::uint32_t alloc_code; // thrown by create_by_type
};

#define ZM_BARCODE_CLASS(Name, Object, Controller) {#Object, symbology::kRows[symbology::k##Name].list_code},
// A row's position is the symbology index that class_name and create_by_type use, so the order of
// ZM_SYMBOLOGY_CLASSES matters. The assert below checks only the number of rows.
constexpr Symbology kTable[] = {ZM_SYMBOLOGY_CLASSES(ZM_BARCODE_CLASS)};
#undef ZM_BARCODE_CLASS
static_assert(sizeof kTable / sizeof kTable[0] == CBarcodeArray::kSymbologies, "one class per symbology");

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
    // The check for CDrawBase is what makes the static_cast below valid.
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
