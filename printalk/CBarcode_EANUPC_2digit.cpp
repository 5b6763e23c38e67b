#include "printalk/CBarcode_EANUPC_2digit.h"

#include "printalk/CBarcode_EAN13.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_EANUPC_2digit, CBarcode)

CBarcode_EANUPC_2digit::~CBarcode_EANUPC_2digit() = default;

int CBarcode_EANUPC_2digit::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    if (!Special.empty()) related_name = Special;
    return 0;
}

int CBarcode_EANUPC_2digit::filter_data(std::string data, std::string* out, const ObjectList& objects) {
    CBarcode* main = nullptr;
    if (!related_name.empty())
        for (const auto& o : objects)
            if (o && o->name == related_name) {
                if (o->IsKindOf(RUNTIME_CLASS(CBarcode))) main = static_cast<CBarcode*>(o.get());
                break;
            }
    if (!main) {
        // No main symbol (or an object of another kind under its name): the add-on's own digits.
        *out = digits_to_length(data, 2);
        return 0;
    }
    out->clear();
    main->normalize_digits(data, out);
    if (out->empty()) *out = digits_to_length(data, 2); // a main symbol without digit rules
    if (out->size() > 2) *out = out->substr(out->size() - 2);
    return 0;
}

} // namespace printalk
