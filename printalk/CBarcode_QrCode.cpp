#include "printalk/CBarcode_QrCode.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_QrCode, CBarcode)

CBarcode_QrCode::~CBarcode_QrCode() = default;

int CBarcode_QrCode::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    option = Special;
    return 0;
}

int CBarcode_QrCode::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                                 Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "QrCode");
}

} // namespace printalk
