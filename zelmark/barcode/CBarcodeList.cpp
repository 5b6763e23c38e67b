#include "zelmark/barcode/CBarcodeList.h"

#include "platform/archive/ClassRegistry.h"

#include "zelmark/barcode/Barcodes.h"

namespace zelmark {

namespace {

#define ZM_LIST_ROW(Name, Object, Controller)                               \
    {RUNTIME_CLASS(Object), symbology::kRows[symbology::k##Name].list_name, \
     symbology::kRows[symbology::k##Name].family == symbology::kMatrix},
const CSymbology kTable[] = {ZM_SYMBOLOGY_CLASSES(ZM_LIST_ROW)};
#undef ZM_LIST_ROW
static_assert(sizeof kTable / sizeof kTable[0] == CBarcodeList::kCount, "one row per symbology");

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
