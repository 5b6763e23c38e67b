/*
 * Gives a QR Code object its starting values, paints its module matrix and measures a corner
 * resize, as overrides of the boxed base class. The layout brings the encoded matrix to the
 * painting step.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_QrCode.h"

namespace zelmark {

using Support = CTwoDimensionalSupport;

CCtrlBarcode_QrCode::CCtrlBarcode_QrCode()
    : CCtrlBarcodeBoxed({CBarcode_QrCode::GetThisClass(), 0xE400012Fu, 0xE4000130u, 0xCD1, 0xE4000131u, 0xCD2,
                         0xE4000131u, 0xCD2, 0xE4000132u}) {}

int CCtrlBarcode_QrCode::query_option(int* answer, CDrawBase*) {
    *answer = 0;
    return 0;
}

void CCtrlBarcode_QrCode::init_new_barcode(CDrawBase* object, platform::CDC*, int x, int y, double zoom) {
    CGlobal::guard(0xCD0, [&] {
        auto& o = barcode_cast<CBarcode_QrCode>(object, 0xE400012Eu);
        o.narrow_width_mm = 0.38;
        Support::place_new_object(o, x, y, zoom);
        o.error_level = 0;
        o.type_index = symbology::kQrCode;
        o.layout.data_text = "01234567";
        Support::append_screen_data(o, "12345678", 0xE80002A6u);
    });
}

// A failed encoding leaves the column count at 0. The first test is needed because a matrix
// without columns would match that count and pass the second one.
void CCtrlBarcode_QrCode::paint_symbol(const CBarcodeBoxed& o, const CBarcodeLayout& l, double zoom) {
    // The matrix is drawn only while it is the one of the last encoding.
    if (l.columns > 0 && l.columns == l.matrix.columns())
        Support::draw_matrix(*this, o, l.origin, l.matrix, zoom, 0, 0xE80002A7u);
}

Support::Anchor CCtrlBarcode_QrCode::resize_anchor(int hit, const CMark& start, int x, int y, bool) const {
    return Support::anchor(hit, start, x, y, Support::Measure::shorter_side);
}

} // namespace zelmark
