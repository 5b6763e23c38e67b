/*
 * Supplies the EAN-8 check digit and encoding to the shared EAN/UPC family routines, which do the
 * layout and drawing. In-place drawing and drawing into a caller's layout pass the same codes and
 * differ only in where the layout is kept.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_EAN8.h"

#include "zelmark/barcode/encoders/EanUpcEncoder.h"

namespace zelmark {

void CCtrlBarcode_EAN8::init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) {
    CGlobal::guard(0xD46, [&] {
        auto& o = barcode_cast<CBarcode_UPCA>(object, 0xE400013Au);
        init_family(o, dc, x, y, zoom);
        // Must follow init_family, so that the EAN-8 index is the one that remains.
        o.type_index = symbology::kEAN8;
    });
}

void CCtrlBarcode_EAN8::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_family<CBarcode_EAN8>(dc, object, zoom, 0xE400010Du, 0xD47);
}

void CCtrlBarcode_EAN8::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                         double zoom) {
    lay_out_family_and_draw<CBarcode_EAN8>(barcode, layout, origin, zoom, 0xE400010Du, 0xD47);
}

int CCtrlBarcode_EAN8::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_EAN8>(object, id, dx, dy, zoom, 0xE400010Eu);
}

// For the data digits 2012345 the weights 3, 1, 3, ... give a sum of 39, so the check digit is 1.
int CCtrlBarcode_EAN8::check_digit(const CBarcode_UPCA& o, const std::string& text) const {
    return encoders::eanupc::ean8_check(text, addon_digits(o));
}

void CCtrlBarcode_EAN8::encode(const CBarcode_UPCA&, const std::string& text, int check,
                               encoders::LinearPattern* out) const {
    encoders::eanupc::ean8(text, check, out);
}

} // namespace zelmark
