#pragma once
// The document's list of barcode objects. The barcode classes belong to the barcode subsystem:
// the list makes them by their registered run-time class names, so the model needs none of them.
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CObjectArray.h"
#include "zelmark/model/Symbologies.h"

namespace zelmark {

class CBarcodeArray : public CObjectArray<CDrawBase> {
public:
    static constexpr int kSymbologies = symbology::kCount;
    // The run-time class name of the barcode object base.
    static constexpr const char* kBaseClassName = "CBarcodeBase";

    // A new barcode of symbology 0-23 appended to the list; null for any other index, or after the
    // error box when it cannot be made.
    CDrawBase* create_by_type(int type);
    int get_next_id() { return next_free_number(); }

    // The class name of a symbology index (0-23), else null.
    static const char* class_name(int type);
    // The run-time class of the barcode base; null while no barcode class is registered.
    static const platform::CRuntimeClass* base_class();
    // Whether the object is a barcode object (of the barcode base class or one derived from it).
    static bool is_barcode(const CDrawBase* object);
    // A new object of the registered class `name` derived from CDrawBase; `alloc_code` is thrown
    // when it cannot be made (also when no such class is registered).
    static std::unique_ptr<CDrawBase> create_registered(const char* name, std::uint32_t alloc_code);
};

} // namespace zelmark
