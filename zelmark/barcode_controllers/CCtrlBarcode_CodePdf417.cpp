#include "zelmark/barcode_controllers/CCtrlBarcode_CodePdf417.h"

#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"
#include "zelmark/model/CMark.h"

namespace zelmark {

using platform::CPoint;
using Support = CTwoDimensionalSupport;

int CCtrlBarcode_CodePdf417::query_option(int* answer, CDrawBase* object) {
    *answer = 1;
    CGlobal::guard(0xCE4, [&] {
        const auto& o = barcode_cast<CBarcode_Pdf417>(object, 0xE40000FBu);
        *answer = encoders::needs_utf8_eci(o.data_sources.get_text()) ? 0 : 1;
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

int CCtrlBarcode_CodePdf417::prepare_barcode(CDrawBase* object, double zoom) {
    auto& o = barcode_cast<CBarcode_Pdf417>(object, 0xE40000F9u);
    o.begin_layout(zoom);
    o.lay_out(zoom, o.layout.origin, drawn_label(), o.layout);
    return 0;
}

void CCtrlBarcode_CodePdf417::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_in_view<CBarcode_Pdf417>(
        dc, object, zoom, 0xE40000FAu, 0xCDA,
        [&](const CBarcode_Pdf417& o, CPoint origin, CBarcodeLayout& l) { o.lay_out(zoom, origin, drawn_label(), l); },
        [&](const CBarcode_Pdf417& o, const CBarcodeLayout& l) { draw_laid_out(o, l, zoom); });
}

void CCtrlBarcode_CodePdf417::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, CPoint origin,
                                               double zoom) {
    lay_out_and_paint<CBarcode_Pdf417>(
        barcode, layout, origin, 0xE40000FAu, 0xCDA,
        [&](const CBarcode_Pdf417& o, CPoint at, CBarcodeLayout& l) { o.lay_out(zoom, at, drawn_label(), l); },
        [&](const CBarcode_Pdf417& o, const CBarcodeLayout& l) { draw_laid_out(o, l, zoom); });
}

void CCtrlBarcode_CodePdf417::draw_laid_out(const CBarcode_Pdf417& o, const CBarcodeLayout& l, double zoom) {
    Support::draw_matrix(*this, o, l.origin, l.matrix, zoom, o.row_height, 0xE8000286u);
    if (l.valid == 0)
        draw_invalid_mark(
            device(), o,
            CSymbolBox::bounds(o.rotation_degrees, o.scaled(l.origin, zoom), l.measures.extra[0], l.measures.extra[1]),
            zoom);
}

void CCtrlBarcode_CodePdf417::draw_matrix(CBarcode_Pdf417* o, double zoom) {
    Support::draw_matrix(*this, *o, o->layout.matrix, zoom, o->row_height, 0xE8000286u);
}

int CCtrlBarcode_CodePdf417::hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view) {
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    return o ? Support::hit_test_corners(*o, x, y, zoom, true, view) : CDrawBase::kNoHandle;
}

void CCtrlBarcode_CodePdf417::resize(int hit, CBarcode_Pdf417& o, const CMark& start, platform::CDC* dc, int x, int y,
                                     double zoom, int preview, platform::CRect offsets, bool turned) {
    const double step = turned ? kTurnedStepMm : Support::printer_dot_mm();
    Support::Anchor a =
        Support::anchor(hit, start, x, y, turned ? Support::Measure::vertical : Support::Measure::horizontal);
    if (turned) {
        // Turned a quarter, a bottom handle keeps the corner above it where it is.
        auto corner = [&](int handle) { return start.points[CBarcodeBase::mark_index(handle)]; };
        if (hit == kBottomLeft) a = {corner(1), 0, 0, static_cast<double>(y - corner(1).y)};
        if (hit == kBottomRight) a = {corner(3), -1, 0, static_cast<double>(y - corner(3).y)};
    }
    Support::resize_at_corner(*this, o, a, dc, zoom, preview, offsets, turned, step);
}

void CCtrlBarcode_CodePdf417::resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x,
                                               int y, double zoom, int preview, platform::CRect offsets) {
    CGlobal::guard(0xCDB, [&] {
        auto& o = barcode_cast<CBarcode_Pdf417>(object, 0xE40000FDu);
        resize(hit, o, start, dc, x, y, zoom, preview, offsets, false);
    });
}

void CCtrlBarcode_CodePdf417::resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start,
                                                       platform::CDC* dc, int x, int y, double zoom, int preview,
                                                       platform::CRect offsets) {
    CGlobal::guard(0xCDC, [&] {
        auto& o = barcode_cast<CBarcode_Pdf417>(object, 0xE40000FDu);
        resize(hit, o, start, dc, x, y, zoom, preview, offsets, true);
    });
}

int CCtrlBarcode_CodePdf417::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_Pdf417>(object, id, dx, dy, zoom, 0xE40000FEu);
}

} // namespace zelmark
