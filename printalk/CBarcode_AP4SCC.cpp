/*
 * Prepares the data of the 4-state customer code according to the customer mode that read_xml cuts
 * out of Special. Three modes yield an eight-character sorting code alone, two add customer
 * information after it, and any other mode leaves the output empty. read_xml must therefore run
 * before filter_data.
 */
#include "printalk/CBarcode_AP4SCC.h"

#include "printalk/CharClasses.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_AP4SCC, CBarcode_RM4SCC)

namespace {

using detail::digit;

// The digits among `text`, cut to eight or filled with blanks to eight.
std::string sorting_code(const std::string& text) {
    // "12a34" gives "1234" and four blanks: resize both cuts and pads, so the result is eight
    // characters long for any input, even an empty one.
    std::string s;
    for (char c : text)
        if (digit(c)) s += c;
    s.resize(8, ' ');
    return s;
}

} // namespace

CBarcode_AP4SCC::~CBarcode_AP4SCC() = default;

int CBarcode_AP4SCC::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    // Calls the PostNet reader directly, passing over the immediate base class. A Special of two
    // characters or fewer leaves the mode empty.
    CBarcode_PostNet::read_xml(xml_path, id, xml, path);
    customer_mode = Special.size() > 2 ? Special.substr(2) : std::string();
    return 0;
}

int CBarcode_AP4SCC::filter_data(std::string data, std::string* out, const ObjectList&) {
    out->clear();
    if (customer_mode == "STANDUSER" || customer_mode == "DATASOURCE" || customer_mode == "REPLYPAY") {
        *out = sorting_code(data.substr(0, std::min<std::size_t>(data.size(), 8)));
    } else if (customer_mode == "USER2" || customer_mode == "USER3") {
        const bool user2 = customer_mode == "USER2";
        if (data.size() < 9) {
            *out = sorting_code(data);
            return 0;
        }
        std::string info;
        // The information holds at most 8 characters for USER2 and 15 for USER3. Data of up to 16
        // or 23 bytes cannot exceed that after the first eight, so the limit is tested for longer
        // data alone; rejected characters do not count towards it.
        const std::size_t limit = user2 ? 8 : 15;
        const bool long_data = data.size() > (user2 ? 16u : 23u);
        for (std::size_t i = 8; i < data.size(); ++i) {
            const char c = data[i];
            if (digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '#') {
                if (long_data && info.size() >= limit) break;
                info += c;
            }
        }
        *out = sorting_code(data.substr(0, 8)) + info;
    }
    return 0;
}

} // namespace printalk
