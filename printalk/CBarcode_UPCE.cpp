#include "printalk/CBarcode_UPCE.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_UPCE, CBarcode_UPCA)

namespace {
bool zeros(const std::string& s, std::size_t n) { return s.size() >= n && s.compare(0, n, std::string(n, '0')) == 0; }
} // namespace

CBarcode_UPCE::~CBarcode_UPCE() = default;

int CBarcode_UPCE::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    number_system = Special.substr(0, 1);
    if (Special.size() >= 9) {
        own_addon = Special.substr(1, 4);
        form = Special.substr(5);
    } else {
        own_addon.clear();
        form = Special.size() > 1 ? Special.substr(1) : std::string();
    }
    return 0;
}

int CBarcode_UPCE::normalize_digits(std::string data, std::string* out) {
    const bool six = form == "BIT6UCC";
    std::string d;
    for (char c : data)
        if (c >= '0' && c <= '9') d += c;
    const std::size_t n = d.size();
    const std::size_t length = own_addon == "BIT2"   ? (six ? 9 : 15)
                               : own_addon == "BIT5" ? (six ? 12 : 18)
                                                     : (six ? 7 : 13);
    std::string o;
    bool rules = true;
    if (own_addon == "BIT5" && !six && n >= 13) {
        // The data as given loses its surplus from position 7 on and its first character.
        o = data;
        if (o.size() > 7) o.erase(7, n - 7 < o.size() - 7 ? n - 7 : o.size() - 7);
        if (!o.empty()) o.erase(0, 1);
        o.insert(0, "000000");
    } else if (n >= length) {
        o = d.substr(0, length);
        rules = false;
    } else {
        o = std::string(length - n, '0') + d;
    }
    if (rules) {
        if (own_addon == "BIT2") {
            if (zeros(o, 12)) o = o.substr(7, 8) + "0";
            else if (zeros(o, 3)) o = o.substr(0, 9);
        } else if (own_addon == "BIT5") {
            if (zeros(o, 15)) o = o.substr(7, 11) + "0";
            else if (zeros(o, 6)) o = o.substr(0, 12);
        } else if (zeros(o, 10)) {
            o = o.substr(7, 6) + "0";
        }
    }
    if (!o.empty()) o[0] = number_system == "1" ? '1' : '0';
    *out = std::move(o);
    return 0;
}

int CBarcode_UPCE::filter_data(std::string data, std::string* out, const ObjectList&) {
    std::string n;
    normalize_digits(std::move(data), &n);
    *out = n.size() > 1 ? n.substr(1, 6) : std::string();
    return 0;
}

} // namespace printalk
