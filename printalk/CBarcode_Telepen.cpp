#include "printalk/CBarcode_Telepen.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Telepen, CBarcode)

CBarcode_Telepen::~CBarcode_Telepen() = default;

int CBarcode_Telepen::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    auto one = [&](std::size_t i) { return i < Special.size() ? Special.substr(i, 1) : std::string(); };
    start_text = one(0);
    stop_text = one(1);
    spare = one(2);
    option2 = one(3);
    option3 = one(4);
    mode = Special.size() > 5 ? Special.substr(5) : std::string();
    return 0;
}

int CBarcode_Telepen::filter_data(std::string data, std::string* out, const ObjectList&) {
    if (mode == "CHARACTOR") {
        if (data.empty()) {
            *out = "<>";
            return 0;
        }
    } else if (data.empty()) {
        data = "00";
    } else {
        std::string d;
        for (char c : data)
            if (c >= '0' && c <= '9') d += c;
        data = std::move(d);
    }
    if (option2 != "0") {
        long long sum = 0; // 64 bits: no field is long enough to overflow it
        for (char c : data) sum += static_cast<unsigned char>(c) >= 128 ? static_cast<unsigned char>(c) - 256 : c;
        data += static_cast<char>(127 - static_cast<int>(sum % 127));
    }
    *out = std::move(data);
    return 0;
}

int CBarcode_Telepen::get_readable_text(std::string data, std::string* out, const ObjectList& objects) {
    filter_data(std::move(data), out, objects);
    if (has_start_stop() == 1 && option3 == "1") {
        if (start_text == "_") out->insert(out->begin(), '_');
        if (stop_text == "z") *out += 'z';
    }
    return 0;
}

int CBarcode_Telepen::needs_bitmap(int* flag, int) {
    *flag = start_text != "_" || stop_text != "z" || mode == "CHARACTOR" ? 1 : 0;
    return 0;
}

int CBarcode_Telepen::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                                  Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "t");
}

} // namespace printalk
