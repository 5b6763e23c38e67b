#include "zelmark/barcode_controllers/CCtrlBarcode_DataMatrix.h"

#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/barcode/encoders/SymbolBytes.h"
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"

namespace zelmark {

using platform::CPoint;
using Support = CTwoDimensionalSupport;

int CCtrlBarcode_DataMatrix::query_option(int* answer, CDrawBase* object) {
    CGlobal::guard(0xCD4, [&] {
        const auto& o = barcode_cast<CBarcode_DataMatrix>(object, 0xE4000109u);
        const bool square = o.shape == CBarcode_DataMatrix::kAutoSquare ||
                            (o.shape == CBarcode_DataMatrix::kFixed && o.layout.rows == o.layout.columns);
        // The printer's record carries no ECI.
        *answer = square && !encoders::needs_utf8_eci(o.data_sources.get_text()) ? 1 : 0;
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

int CCtrlBarcode_DataMatrix::prepare_barcode(CDrawBase* object, double zoom) {
    auto& o = barcode_cast<CBarcode_DataMatrix>(object, 0xE4000100u);
    o.begin_layout(zoom);
    o.lay_out(zoom, o.layout.origin, drawn_label(), o.layout);
    return 0;
}

void CCtrlBarcode_DataMatrix::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_in_view<CBarcode_DataMatrix>(
        dc, object, zoom, 0xE4000101u, 0xCD6,
        [&](const CBarcode_DataMatrix& o, CPoint origin, CBarcodeLayout& l) {
            o.lay_out(zoom, origin, drawn_label(), l);
        },
        [&](const CBarcode_DataMatrix& o, const CBarcodeLayout& l) { draw_laid_out(o, l, zoom); });
}

void CCtrlBarcode_DataMatrix::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, CPoint origin,
                                               double zoom) {
    lay_out_and_paint<CBarcode_DataMatrix>(
        barcode, layout, origin, 0xE4000101u, 0xCD6,
        [&](const CBarcode_DataMatrix& o, CPoint at, CBarcodeLayout& l) { o.lay_out(zoom, at, drawn_label(), l); },
        [&](const CBarcode_DataMatrix& o, const CBarcodeLayout& l) { draw_laid_out(o, l, zoom); });
}

void CCtrlBarcode_DataMatrix::draw_laid_out(const CBarcode_DataMatrix& o, const CBarcodeLayout& l, double zoom) {
    Support::draw_matrix(*this, o, l.origin, l.matrix, zoom, 0, 0xE800028Au);
    if (l.valid == 0)
        draw_invalid_mark(
            device(), o,
            CSymbolBox::bounds(o.rotation_degrees, o.scaled(l.origin, zoom), l.measures.extra[0], l.measures.extra[1]),
            zoom);
}

void CCtrlBarcode_DataMatrix::draw_matrix(CDrawBase* object, double zoom) {
    auto& o = barcode_cast<CBarcode_DataMatrix>(object, 0xE4000102u);
    Support::draw_matrix(*this, o, o.layout.matrix, zoom, 0, 0xE800028Au);
}

int CCtrlBarcode_DataMatrix::hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view) {
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    return o ? Support::hit_test_corners(*o, x, y, zoom, true, view) : CDrawBase::kNoHandle;
}

void CCtrlBarcode_DataMatrix::resize(int hit, CBarcode_DataMatrix& o, const CMark& start, platform::CDC* dc, int x,
                                     int y, double zoom, int preview, platform::CRect offsets, bool turned) {
    const double step = Support::printer_dot_mm();
    const Support::Anchor a =
        Support::anchor(hit, start, x, y, turned ? Support::Measure::vertical : Support::Measure::horizontal);
    Support::resize_at_corner(*this, o, a, dc, zoom, preview, offsets, turned, step);
}

void CCtrlBarcode_DataMatrix::resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x,
                                               int y, double zoom, int preview, platform::CRect offsets) {
    CGlobal::guard(0xCD7, [&] {
        auto& o = barcode_cast<CBarcode_DataMatrix>(object, 0xE4000104u);
        resize(hit, o, start, dc, x, y, zoom, preview, offsets, false);
    });
}

void CCtrlBarcode_DataMatrix::resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start,
                                                       platform::CDC* dc, int x, int y, double zoom, int preview,
                                                       platform::CRect offsets) {
    CGlobal::guard(0xCD8, [&] {
        auto& o = barcode_cast<CBarcode_DataMatrix>(object, 0xE4000105u);
        resize(hit, o, start, dc, x, y, zoom, preview, offsets, true);
    });
}

int CCtrlBarcode_DataMatrix::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_DataMatrix>(object, id, dx, dy, zoom, 0xE4000106u);
}

} // namespace zelmark
