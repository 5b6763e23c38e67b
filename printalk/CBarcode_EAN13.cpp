#include "printalk/CBarcode_EAN13.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_EAN13, CBarcode)

CBarcode_EAN13::~CBarcode_EAN13() = default;

std::string digits_to_length(const std::string& data, std::size_t length) {
    std::string d;
    for (char c : data)
        if (c >= '0' && c <= '9') d += c;
    if (d.size() < length) d.insert(0, length - d.size(), '0');
    d.resize(length);
    return d;
}

int CBarcode_EAN13::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    addon = Special;
    return 0;
}

int CBarcode_EAN13::normalize_digits(std::string data, std::string* out) {
    *out = digits_to_length(data, addon == "BIT2" ? 14 : addon == "BIT5" ? 17 : 12);
    return 0;
}

int CBarcode_EAN13::filter_data(std::string data, std::string* out, const ObjectList&) {
    normalize_digits(std::move(data), out);
    out->resize(12);
    return 0;
}

} // namespace printalk
