/*
 * Sets up new Data Matrix symbols, tells whether one may go out as a printer field, and paints the
 * laid-out matrix. Resizing is left wholly to CCtrlBarcodeBoxed, which is constructed with this
 * object class and its codes.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_DataMatrix.h"

#include "zelmark/barcode/encoders/SymbolBytes.h"

namespace zelmark {

using Support = CTwoDimensionalSupport;

CCtrlBarcode_DataMatrix::CCtrlBarcode_DataMatrix()
    : CCtrlBarcodeBoxed({CBarcode_DataMatrix::GetThisClass(), 0xE4000100u, 0xE4000101u, 0xCD6, 0xE4000104u, 0xCD7,
                         0xE4000105u, 0xCD8, 0xE4000106u}) {}

int CCtrlBarcode_DataMatrix::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xCD4, [&] {
        const auto& o = barcode_cast<CBarcode_DataMatrix>(object, 0xE4000109u);
        // An automatic square shape passes at once, while a fixed shape is judged by the rows and
        // columns held in the object's layout: 20 by 20 passes, 12 by 36 does not. Any other shape
        // value counts as not square.
        const bool square = o.shape == CBarcode_DataMatrix::kAutoSquare ||
                            (o.shape == CBarcode_DataMatrix::kFixed && o.layout.rows == o.layout.columns);
        // The printer's record carries no ECI; data the symbology refuses goes in no record (the
        // label's picture then has its invalid mark).
        *answer = square && o.layout.valid != 0 && !encoders::needs_utf8_eci(o.data_sources.get_text()) ? 1 : 0;
    });
    return 0;
}

void CCtrlBarcode_DataMatrix::init_new_barcode(CDrawBase* object, platform::CDC*, int x, int y, double zoom) {
    CGlobal::guard(0xCD5, [&] {
        auto& o = barcode_cast<CBarcode_DataMatrix>(object, 0xE40000FFu);
        o.narrow_width_mm = 0.86;
        Support::place_new_object(o, x, y, zoom);
        o.readable_hidden = 1;
        o.type_index = symbology::kDataMatrix;
        o.layout.data_text = "12345678";
        o.shape = CBarcode_DataMatrix::kAutoSquare;
        Support::append_screen_data(o, "12345678", 0xE8000289u);
    });
}

// Zero goes where the PDF417 controller passes its row height, since a Data Matrix object has no
// such setting to hand over here.
void CCtrlBarcode_DataMatrix::paint_symbol(const CBarcodeBoxed& o, const CBarcodeLayout& l, double zoom) {
    Support::draw_matrix(*this, o, l.origin, l.matrix, zoom, 0, 0xE800028Au);
}

} // namespace zelmark
