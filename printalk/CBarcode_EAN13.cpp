/*
 * Hands EAN-13 data to the shared EAN/UPC routines, together with the add-on setting.
 */
#include "printalk/CBarcode_EAN13.h"

#include "zelmark/export/dpl/DplBarcodeData.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_EAN13, CBarcode)

CBarcode_EAN13::~CBarcode_EAN13() = default;

int CBarcode_EAN13::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    // Both methods below pass this setting on, so the XML has to be read before they are called.
    addon = Special;
    return 0;
}

int CBarcode_EAN13::normalize_digits(std::string data, std::string* out) {
    *out = zelmark::dpl::ean_upc_digits("EAN13", addon, data);
    return 0;
}

int CBarcode_EAN13::filter_data(std::string data, std::string* out, const ObjectList&) {
    *out = zelmark::dpl::ean_upc_data("EAN13", addon, data);
    return 0;
}

} // namespace printalk
