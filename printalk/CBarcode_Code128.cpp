#include "printalk/CBarcode_Code128.h"

#include "printalk/CXml.h"
#include "printalk/CharClasses.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Code128, CBarcode)

namespace {

bool in_a(unsigned char c) { return c <= 95; }
bool in_b(unsigned char c) { return c >= 32 && c <= 127; }
using detail::digit;

} // namespace

CBarcode_Code128::~CBarcode_Code128() = default;

int CBarcode_Code128::code_set_number(const std::string& k) {
    if (k == "CODESETA") return 0;
    if (k == "CODESETB") return 1;
    if (k == "CODESETC") return 2;
    if (k == "AUTOSET") return 3;
    if (k == "AUTOSETA") return 4;
    return -1;
}

int CBarcode_Code128::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    xml.read_texts(path + "/Detail/",
                   {"RotationAngle", "BarcodeType", "WideBarWidth", "NarrowBarWidth", "BarcodeHeight", "RowAddress",
                    "ColumnAddress", "Special"},
                   {&RotationAngle, &BarcodeType, &WideBarWidth, &NarrowBarWidth, &BarcodeHeight, &RowAddress,
                    &ColumnAddress, &code_set});
    return 0;
}

int CBarcode_Code128::filter_data(std::string data, std::string* out, const ObjectList&) {
    const int set = code_set_number(code_set);
    out->clear();
    if (data.empty()) {
        *out = set == 2 ? "00" : "<>";
        return 0;
    }
    switch (set) {
    case 0:
        for (char c : data)
            if (in_a(static_cast<unsigned char>(c))) *out += c;
        if (out->empty()) *out = "0";
        break;
    case 1:
        for (char c : data)
            if (in_b(static_cast<unsigned char>(c))) *out += c;
        if (out->empty()) *out = "0";
        break;
    case 2:
        for (char c : data)
            if (digit(c)) *out += c;
        if (out->size() % 2 == 1) out->insert(out->begin(), '0');
        break;
    case 3:
    case 4: *out = std::move(data); break;
    default: break;
    }
    return 0;
}

int CBarcode_Code128::choose_start_code(int set, std::string data) {
    if (data.empty()) return 0;
    auto first_four_digits = [&] {
        return data.size() >= 4 && digit(data[0]) && digit(data[1]) && digit(data[2]) && digit(data[3]);
    };
    switch (set) {
    case 0: return 103;
    case 1: return 104;
    case 2: return 105;
    case 3: {
        if (first_four_digits() || (data.size() == 2 && digit(data[0]) && digit(data[1]))) return 105;
        int c = -1, l = -1;
        for (std::size_t i = 0; i < data.size(); ++i) {
            const auto b = static_cast<unsigned char>(data[i]);
            if (c < 0 && (b < 32 || b >= 128)) c = static_cast<int>(i);
            if (l < 0 && b >= 97 && b <= 127) l = static_cast<int>(i);
        }
        if (c == -1) return 104;
        return l <= c ? 104 : 103;
    }
    case 4: {
        if (first_four_digits()) return 105;
        const auto b = static_cast<unsigned char>(data[0]);
        return b >= 97 && b <= 127 ? 104 : 103;
    }
    default: return 0;
    }
}

int CBarcode_Code128::encode_data(std::string keyword, std::string data, std::string*, std::string* record_data) {
    const int set_number = code_set_number(keyword);
    const int start = choose_start_code(set_number, data);
    std::string out = start == 103 ? "A" : start == 104 ? "B" : start == 105 ? "C" : "";
    if (set_number < 3) {
        *record_data = set_number < 0 ? out : out + data;
        return 0;
    }
    enum { A, B, C } set = start == 103 ? A : start == 105 ? C : B;
    bool shift = false;
    // Leaving code set C for the character `c`.
    auto leave_c = [&](unsigned char c) {
        const bool to_b = set_number == 3 ? in_b(c) : !in_a(c);
        out += to_b ? "&E" : "&F";
        set = to_b ? B : A;
    };
    std::size_t digits_left = 0;
    for (char c : data) digits_left += digit(c);
    std::size_t i = 0;
    while (i < data.size()) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 128) {
            ++i;
            continue;
        }
        if (set == C) {
            if (i + 1 == data.size()) {
                leave_c(c);
                continue;
            }
            if (digit(data[i]) && digit(data[i + 1])) {
                out += data.substr(i, 2);
                digits_left -= 2;
                i += 2;
                continue;
            }
            leave_c(c);
            continue;
        }
        const bool here = set == A ? in_a(c) : in_b(c);
        if (here) {
            if (data.size() - i >= 4 && digit(data[i]) && digit(data[i + 1]) && digit(data[i + 2]) &&
                digit(data[i + 3]) && digits_left % 2 == 0) {
                out += "&D";
                set = C;
                shift = false;
                continue;
            }
            out += static_cast<char>(c);
            digits_left -= digit(data[i]);
            ++i;
            if (shift) {
                set = set == A ? B : A;
                shift = false;
            }
            continue;
        }
        const auto other = set == A ? B : A;
        if (i + 1 < data.size()) {
            const auto n = static_cast<unsigned char>(data[i + 1]);
            if (n < 128 && (other == A ? in_a(n) : in_b(n))) {
                out += other == B ? "&E" : "&F";
            } else {
                out += "&C";
                shift = true;
            }
        } else {
            out += other == B ? "&E" : "&F";
        }
        set = other;
    }
    *record_data = std::move(out);
    return 0;
}

int CBarcode_Code128::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects) {
    const bool styled = IsReverse == "1" || IsUnderLine == "1" || IsStrikeOut == "1";
    return draw_with_glyphcast(dc, params, drawn, objects, "e", styled);
}

} // namespace printalk
