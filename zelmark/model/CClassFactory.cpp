/*
 * Makes a label object from its kind code. The plain kinds are constructed directly, and running
 * out of memory gives null without a message. Barcodes go through CBarcodeArray by class name, so
 * their classes must be registered, and a failure there is thrown as a code inside CGlobal::guard.
 */
#include "zelmark/model/CClassFactory.h"

#include <new>

#include "zelmark/model/CBarcodeArray.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/Symbologies.h"

namespace zelmark {

namespace {

static_assert(symbology::kCount == CBarcodeArray::kSymbologies, "one code per symbology");
constexpr std::uint32_t kBarcodeBaseCode = 0xE8000276u;

template <class T> std::unique_ptr<CDrawBase> make_plain() {
    try {
        return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

std::uint32_t CClassFactory::barcode_alloc_code(int symbology) {
    const symbology::Row* row = symbology::row(symbology);
    return row ? row->factory_code : kBarcodeBaseCode;
}

std::unique_ptr<CDrawBase> CClassFactory::create_object(int kind, int symbology) {
    switch (kind) {
    case CDrawBase::kLine: return make_plain<CLine>();
    case CDrawBase::kRectangle: return make_plain<CRectangle>();
    case CDrawBase::kEllipse: return make_plain<CEllipse>();
    case CDrawBase::kText: return make_plain<CText>();
    case CDrawBase::kImage: return make_plain<CImage>();
    case CDrawBase::kBarcode: {
        // Declared outside the guarded call, so it is still null when that call throws.
        std::unique_ptr<CDrawBase> object;
        const char* name = CBarcodeArray::class_name(symbology);
        CGlobal::guard(0x276, [&] {
            // An index outside the table has no name, so the barcode base class is made instead.
            // Index 99 asks for CBarcodeBase, with kBarcodeBaseCode as the code thrown on failure.
            object = CBarcodeArray::create_registered(name ? name : CBarcodeArray::kBaseClassName,
                                                      barcode_alloc_code(symbology));
        });
        return object;
    }
    default: return nullptr;
    }
}

} // namespace zelmark
