#include "printalk/CBarcode_I2of5.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_I2of5, CBarcode)

CBarcode_I2of5::~CBarcode_I2of5() = default;

int CBarcode_I2of5::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    check_flag = Special.substr(0, 1);
    option2 = Special.size() > 1 ? Special.substr(1, 1) : std::string();
    bearer = Special.size() > 2 ? Special.substr(2, 23) : std::string();
    if (Special.size() >= 4) {
        const std::string last = Special.substr(Special.size() - 4);
        bearer_size1 = last.substr(0, 2);
        bearer_size2 = last.substr(2);
    }
    return 0;
}

char CBarcode_I2of5::check_digit(const std::string& d) {
    int sum = 0, weight = 3;
    for (std::size_t i = d.size(); i-- > 0;) {
        sum += (d[i] - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

int CBarcode_I2of5::filter_data(std::string data, std::string* out, const ObjectList&) {
    std::string d;
    for (char c : data)
        if (c >= '0' && c <= '9') d += c;
    if (d.empty()) d = "00";
    if (check_flag == "1") d += check_digit(d);
    if (d.size() % 2 == 1) d.insert(d.begin(), '0');
    *out = std::move(d);
    return 0;
}

int CBarcode_I2of5::get_readable_text(std::string data, std::string* out, const ObjectList& objects) {
    filter_data(std::move(data), out, objects);
    if (option2 == "1" && check_flag == "1" && !out->empty()) out->pop_back();
    return 0;
}

int CBarcode_I2of5::needs_bitmap(int* flag, int) {
    *flag = bearer == "BORDERSTYLE_BSUPANDDOWN" || bearer == "BORDERSTYLE_BSRECTANGEL" ? 1 : 0;
    return 0;
}

int CBarcode_I2of5::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                                Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "d");
}

} // namespace printalk
