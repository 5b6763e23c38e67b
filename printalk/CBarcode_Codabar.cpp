/*
 * Frames Codabar data with the start and stop characters taken from Special, and strips them again
 * from the readable text when the third character of Special is "0".
 */
#include "printalk/CBarcode_Codabar.h"

#include "zelmark/export/dpl/DplRecords.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Codabar, CBarcode)

CBarcode_Codabar::~CBarcode_Codabar() = default;

int CBarcode_Codabar::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    // A missing character keeps the default 'a'.
    if (Special.size() > 0) start = Special[0];
    if (Special.size() > 1) stop = Special[1];
    return 0;
}

int CBarcode_Codabar::filter_data(std::string data, std::string* out, const ObjectList&) {
    *out = zelmark::dpl::codabar_data(start, stop, data);
    return 0;
}

int CBarcode_Codabar::get_readable_text(std::string data, std::string* out, const ObjectList& objects) {
    filter_data(std::move(data), out, objects);
    if (at(Special, 2) == '0') {
        const char lead = at(Special, 0), trail = at(Special, 1);
        // With Special "ab0", framed data "a123b" reads "123". Repeated frame characters go too,
        // and the b < e bounds stop the two scans from crossing when nothing else is left.
        std::size_t b = 0, e = out->size();
        while (b < e && (*out)[b] == lead) ++b;
        while (e > b && (*out)[e - 1] == trail) --e;
        *out = out->substr(b, e - b);
    }
    return 0;
}

} // namespace printalk
