#include "zelmark/model/CClassFactory.h"

#include <new>

#include "zelmark/model/CBarcodeArray.h"
#include "zelmark/model/CEllipse.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/CImage.h"
#include "zelmark/model/CLine.h"
#include "zelmark/model/CRectangle.h"
#include "zelmark/model/CText.h"
#include "zelmark/model/CZelmarkDoc.h"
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
        std::unique_ptr<CDrawBase> object;
        const char* name = CBarcodeArray::class_name(symbology);
        CGlobal::guard(0x276, [&] {
            object = CBarcodeArray::create_registered(name ? name : CBarcodeArray::kBaseClassName,
                                                      barcode_alloc_code(symbology));
        });
        return object;
    }
    default: return nullptr;
    }
}

std::vector<CDrawBase*> CClassFactory::copy_kind_list(const CZelmarkDoc* doc, int kind) {
    std::vector<CDrawBase*> out;
    CGlobal::guard(0x277, [&] {
        const CObjectList* list =
            doc ? const_cast<CClassFactory*>(this)->get_kind_array(const_cast<CZelmarkDoc*>(doc), kind) : nullptr;
        if (!list) return;
        try {
            out.reserve(static_cast<std::size_t>(list->get_count()));
        } catch (const std::bad_alloc&) {
            platform::throw_code(0xE8000277u);
        }
        for (int i = 0; i < list->get_count(); ++i) out.push_back(list->get_object(i));
    });
    return out;
}

CObjectList* CClassFactory::get_kind_array(CZelmarkDoc* doc, int kind) {
    if (!doc) return nullptr;
    switch (kind) {
    case CDrawBase::kLine: return &doc->line_array;
    case CDrawBase::kRectangle: return &doc->rectangle_array;
    case CDrawBase::kEllipse: return &doc->ellipse_array;
    case CDrawBase::kText: return &doc->text_array;
    case CDrawBase::kBarcode: return &doc->barcode_array;
    case CDrawBase::kImage: return &doc->image_array;
    default: return nullptr;
    }
}

} // namespace zelmark
