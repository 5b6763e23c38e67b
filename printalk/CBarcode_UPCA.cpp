#include "printalk/CBarcode_UPCA.h"

#include "zelmark/export/dpl/DplBarcodeData.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_UPCA, CBarcode)

CBarcode_UPCA::~CBarcode_UPCA() = default;

int CBarcode_UPCA::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    addon = Special;
    return 0;
}

int CBarcode_UPCA::normalize_digits(std::string data, std::string* out) {
    *out = zelmark::dpl::ean_upc_digits("UPCA", addon, data);
    return 0;
}

int CBarcode_UPCA::filter_data(std::string data, std::string* out, const ObjectList&) {
    *out = zelmark::dpl::ean_upc_data("UPCA", addon, data);
    return 0;
}

} // namespace printalk
