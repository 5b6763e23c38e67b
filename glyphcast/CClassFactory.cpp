#include "glyphcast/CClassFactory.h"

#include <string_view>

#include "platform/errors/Allocate.h"
#include "zelmark/barcode_controllers/Controllers.h"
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
    std::string_view key;
    std::string_view key2;
    int id;
    ObjectMaker object;
    CtrlMaker ctrl;
    std::uint32_t object_code;
    std::uint32_t ctrl_code;
};

using namespace zelmark;

// A row without a key (PDF417) is never found.
#define ZM_GLYPHCAST_ENTRY(Name, Object, Controller)             \
    {symbology::kRows[symbology::k##Name].glyphcast.key,         \
     symbology::kRows[symbology::k##Name].glyphcast.key2,        \
     symbology::kRows[symbology::k##Name].glyphcast.id,          \
     make_object<Object>,                                        \
     make_ctrl<Controller>,                                      \
     symbology::kRows[symbology::k##Name].glyphcast.object_code, \
     symbology::kRows[symbology::k##Name].glyphcast.controller_code},
constexpr Entry kEntries[] = {ZM_SYMBOLOGY_CLASSES(ZM_GLYPHCAST_ENTRY)};
#undef ZM_GLYPHCAST_ENTRY
static_assert(sizeof kEntries / sizeof kEntries[0] == symbology::kCount, "one entry per symbology");

constexpr std::uint32_t kPlainObjectCode = 0xE80005E0;

const Entry* find(const std::string& key) {
    if (key.empty()) return nullptr;
    const std::string_view k = key;
    for (const Entry& e : kEntries)
        if (k == e.key || k == e.key2) return &e;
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
