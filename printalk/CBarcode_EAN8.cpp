#include "printalk/CBarcode_EAN8.h"

#include "zelmark/export/dpl/DplBarcodeData.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_EAN8, CBarcode)

CBarcode_EAN8::~CBarcode_EAN8() = default;

int CBarcode_EAN8::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    addon = Special;
    return 0;
}

int CBarcode_EAN8::normalize_digits(std::string data, std::string* out) {
    *out = zelmark::dpl::ean_upc_digits("EAN8", addon, data);
    return 0;
}

int CBarcode_EAN8::filter_data(std::string data, std::string* out, const ObjectList&) {
    *out = zelmark::dpl::ean_upc_data("EAN8", addon, data);
    return 0;
}

} // namespace printalk
