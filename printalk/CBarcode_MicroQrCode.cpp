#include "printalk/CBarcode_MicroQrCode.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CBarcode_MicroQrCode, CBarcode_QrCode)

CBarcode_MicroQrCode::~CBarcode_MicroQrCode() = default;

int CBarcode_MicroQrCode::draw_bitmap(platform::CDC* dc, const LabelParams& params, int* drawn,
                                      const ObjectList& objects, Refusal* refused) {
    return draw_with_glyphcast(dc, params, drawn, refused, objects, "MicroQr");
}

} // namespace printalk
