#include "printalk/CBarcode_Maxi.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Maxi, CBarcode)

CBarcode_Maxi::~CBarcode_Maxi() = default;

int CBarcode_Maxi::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    option = Special;
    return 0;
}

int CBarcode_Maxi::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects) {
    return draw_with_glyphcast(dc, params, drawn, objects, "u");
}

} // namespace printalk
