#include "printalk/CBarcode_UPCA.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_UPCA, CBarcode)

CBarcode_UPCA::~CBarcode_UPCA() = default;

int CBarcode_UPCA::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    addon = Special;
    return 0;
}

int CBarcode_UPCA::normalize_digits(std::string data, std::string* out) {
    *out = digits_to_length(data, addon == "BIT2" ? 13 : addon == "BIT5" ? 16 : 11);
    return 0;
}

int CBarcode_UPCA::filter_data(std::string data, std::string* out, const ObjectList&) {
    normalize_digits(std::move(data), out);
    out->resize(11);
    return 0;
}

} // namespace printalk
