/*
 * Sets up new PDF417 symbols, tells whether one may be exported as a printer field, and supplies
 * the parts of the boxed-symbol behaviour that differ for this symbology. CCtrlBarcodeBoxed is
 * constructed with the object class and codes, and reaches painting and resizing through the
 * protected overrides here.
 */
#include "zelmark/barcode_controllers/CCtrlBarcode_CodePdf417.h"

#include "zelmark/barcode/encoders/SymbolBytes.h"
#include "zelmark/model/CMark.h"

namespace zelmark {

using Support = CTwoDimensionalSupport;

CCtrlBarcode_CodePdf417::CCtrlBarcode_CodePdf417()
    : CCtrlBarcodeBoxed({CBarcode_Pdf417::GetThisClass(), 0xE40000F9u, 0xE40000FAu, 0xCDA, 0xE40000FDu, 0xCDB,
                         0xE40000FDu, 0xCDC, 0xE40000FEu}) {}

int CCtrlBarcode_CodePdf417::query_option(int* answer, CDrawBase* object) {
    *answer = 1;
    CGlobal::guard(0xCE4, [&] {
        const auto& o = barcode_cast<CBarcode_Pdf417>(object, 0xE40000FBu);
        // The printer's record carries no ECI; data the symbology refuses goes in no record (the
        // label's picture then has its invalid mark).
        *answer = o.layout.valid != 0 && !encoders::needs_utf8_eci(o.data_sources.get_text()) ? 1 : 0;
    });
    return 0;
}

void CCtrlBarcode_CodePdf417::init_new_barcode(CDrawBase* object, platform::CDC*, int x, int y, double zoom) {
    CGlobal::guard(0xCD9, [&] {
        auto& o = barcode_cast<CBarcode_Pdf417>(object, 0xE40000F8u);
        o.columns() = 3;
        o.auto_columns = 1;
        o.row_height = 3.0;
        o.security_level() = 1;
        o.auto_level = 1;
        o.truncated = 0;
        Support::place_new_object(o, x, y, zoom);
        o.type_index = symbology::kPdf417;
        o.narrow_width_mm = 0.38;
        o.readable_hidden = 1;
        Support::append_screen_data(o, "12345678", 0xE8000285u);
    });
}

// The cast is unchecked, so the object must really be a CBarcode_Pdf417. Row height is read from
// the object, while the origin and matrix come from the layout passed in.
void CCtrlBarcode_CodePdf417::paint_symbol(const CBarcodeBoxed& o, const CBarcodeLayout& l, double zoom) {
    Support::draw_matrix(*this, o, l.origin, l.matrix, zoom, static_cast<const CBarcode_Pdf417&>(o).row_height,
                         0xE8000286u);
}

// The base class answers for each handle first; only the two bottom handles of a turned symbol are
// replaced. Their distance is the pointer's y less the corner's: a corner at 100 and a pointer at
// 160 give 60, and a pointer above the corner gives a negative distance.
Support::Anchor CCtrlBarcode_CodePdf417::resize_anchor(int hit, const CMark& start, int x, int y, bool turned) const {
    Support::Anchor a = CCtrlBarcodeBoxed::resize_anchor(hit, start, x, y, turned);
    if (turned) {
        // Turned a quarter, a bottom handle keeps the corner above it where it is.
        auto corner = [&](int handle) { return start.points[CBarcodeBase::mark_index(handle)]; };
        if (hit == kBottomLeft) a = {corner(1), 0, 0, static_cast<double>(y - corner(1).y)};
        if (hit == kBottomRight) a = {corner(3), -1, 0, static_cast<double>(y - corner(3).y)};
    }
    return a;
}

double CCtrlBarcode_CodePdf417::resize_step(bool turned) const {
    return turned ? kTurnedStepMm : Support::printer_dot_mm();
}

} // namespace zelmark
