#include "printalk/CBarcode_Maxi.h"

#include "platform/text/Text.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_Maxi, CBarcode)

CBarcode_Maxi::~CBarcode_Maxi() = default;

int CBarcode_Maxi::read_xml(const std::string& xml_path, int id, CXml& xml, const std::string& path) {
    CBarcode::read_xml(xml_path, id, xml, path);
    option = Special;
    return 0;
}

std::string CBarcode_Maxi::compose_print_data(const ObjectList& objects) {
    std::string message;
    for (std::size_t i = 0; i < source_manager.sources.size(); ++i) {
        auto& s = source_manager.sources[i];
        s->control_info = source_manager.control_info;
        if (i > 0) message += '\x1D';
        message += s->get_print_text(objects);
    }
    return platform::text::trim(message);
}

int CBarcode_Maxi::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                               Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "u");
}

} // namespace printalk
