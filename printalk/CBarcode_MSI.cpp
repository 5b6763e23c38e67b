#include "printalk/CBarcode_MSI.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_MSI, CBarcode)

CBarcode_MSI::~CBarcode_MSI() = default;

int CBarcode_MSI::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn, const ObjectList& objects,
                              Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "MSIPLESSEY");
}

} // namespace printalk
