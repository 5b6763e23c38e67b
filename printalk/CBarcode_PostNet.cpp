#include "printalk/CBarcode_PostNet.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_PostNet, CBarcode)

CBarcode_PostNet::~CBarcode_PostNet() = default;

int CBarcode_PostNet::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    option2 = Special.substr(0, 1);
    second = Special.size() > 1 ? Special.substr(1, 1) : std::string();
    return 0;
}

int CBarcode_PostNet::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                                  Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, postal_option);
}

} // namespace printalk
