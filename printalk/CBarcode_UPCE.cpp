#include "printalk/CBarcode_UPCE.h"

#include "zelmark/export/dpl/DplBarcodeData.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_UPCE, CBarcode_UPCA)

CBarcode_UPCE::~CBarcode_UPCE() = default;

int CBarcode_UPCE::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    const zelmark::dpl::UpcEOptions o = zelmark::dpl::upce_options(Special);
    number_system = o.number_system;
    own_addon = o.addon;
    form = o.form;
    return 0;
}

int CBarcode_UPCE::normalize_digits(std::string data, std::string* out) {
    *out = zelmark::dpl::upce_digits({number_system, own_addon, form}, data);
    return 0;
}

int CBarcode_UPCE::filter_data(std::string data, std::string* out, const ObjectList&) {
    std::string n;
    normalize_digits(std::move(data), &n);
    *out = n.size() > 1 ? n.substr(1, 6) : std::string();
    return 0;
}

} // namespace printalk
