/*
 * Gives new Micro QR objects their module width, error level, symbology index and sample data, and
 * answers the option query with 0; layout and painting are inherited from the QR Code controller.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_MicroQr.h"

#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"

namespace zelmark {

int CCtrlBarcode_MicroQr::query_option(int* answer, CDrawBase*) {
    *answer = 0;
    return 0;
}

void CCtrlBarcode_MicroQr::init_new_barcode(CDrawBase* object, platform::CDC*, int x, int y, double zoom) {
    CGlobal::guard(0xCD3, [&] {
        auto& o = barcode_cast<CBarcode_MicroQrCode>(object, 0xE4000128u);
        o.narrow_width_mm = 0.38;
        CTwoDimensionalSupport::place_new_object(o, x, y, zoom);
        o.error_level = 1;
        o.type_index = symbology::kMicroQr;
        o.layout.data_text = "01234567";
        CTwoDimensionalSupport::append_screen_data(o, "12345678", 0xE80002A3u);
    });
}

} // namespace zelmark
