#include "printalk/CBarcode_EANUPC_Addon.h"

#include "zelmark/export/dpl/DplBarcodeData.h"

namespace printalk {

CBarcode_EANUPC_Addon::~CBarcode_EANUPC_Addon() = default;

int CBarcode_EANUPC_Addon::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    if (!Special.empty()) related_name = Special;
    return 0;
}

int CBarcode_EANUPC_Addon::filter_data(std::string data, std::string* out, const ObjectList& objects) {
    CBarcode* main = nullptr;
    if (!related_name.empty())
        for (const auto& o : objects)
            if (o && o->name == related_name) {
                if (o->IsKindOf(RUNTIME_CLASS(CBarcode))) main = static_cast<CBarcode*>(o.get());
                break;
            }
    // The add-on's data by its main symbol's digit rules; its own digits without one.
    std::string main_digits;
    if (main) main->normalize_digits(data, &main_digits);
    *out = zelmark::dpl::addon_data(digits_, main_digits, data);
    return 0;
}

} // namespace printalk
