#include "zelmark/barcode_controllers/CCtrlBarcode_QrCode.h"

#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/barcode_controllers/CTwoDimensionalSupport.h"

namespace zelmark {

using platform::CPoint;
using Support = CTwoDimensionalSupport;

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

int CCtrlBarcode_QrCode::prepare_barcode(CDrawBase* object, double zoom) {
    auto& o = barcode_cast<CBarcode_QrCode>(object, 0xE400012Fu);
    o.begin_layout(zoom);
    o.lay_out(zoom, o.layout.origin, drawn_label(), o.layout, false);
    return o.layout.columns > 0 ? 0 : 1;
}

void CCtrlBarcode_QrCode::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    draw_in_view<CBarcode_QrCode>(
        dc, object, zoom, 0xE4000130u, 0xCD1,
        [&](const CBarcode_QrCode& o, CPoint origin, CBarcodeLayout& l) {
            o.lay_out(zoom, origin, drawn_label(), l, dc != nullptr);
        },
        [&](const CBarcode_QrCode& o, const CBarcodeLayout& l) { draw_laid_out(o, l, zoom); });
}

void CCtrlBarcode_QrCode::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, CPoint origin,
                                           double zoom) {
    lay_out_and_paint<CBarcode_QrCode>(
        barcode, layout, origin, 0xE4000130u, 0xCD1,
        [&](const CBarcode_QrCode& o, CPoint at, CBarcodeLayout& l) {
            o.lay_out(zoom, at, drawn_label(), l, device() != nullptr);
        },
        [&](const CBarcode_QrCode& o, const CBarcodeLayout& l) { draw_laid_out(o, l, zoom); });
}

void CCtrlBarcode_QrCode::draw_laid_out(const CBarcode_QrCode& o, const CBarcodeLayout& l, double zoom) {
    // The matrix is drawn only while it is the one of the last encoding.
    if (l.columns > 0 && l.columns == l.matrix.columns())
        Support::draw_matrix(*this, o, l.origin, l.matrix, zoom, 0, 0xE80002A7u);
    if (l.valid == 0) {
        const int side = l.measures.extra[0];
        draw_invalid_mark(device(), o, CSymbolBox::bounds(o.rotation_degrees, o.scaled(l.origin, zoom), side, side),
                          zoom);
    }
}

void CCtrlBarcode_QrCode::draw_matrix(CBarcode_QrCode* o, double zoom) {
    // The matrix is drawn only while it is the one of the last encoding.
    if (o->layout.columns <= 0 || o->layout.columns != o->layout.matrix.columns()) return;
    Support::draw_matrix(*this, *o, o->layout.matrix, zoom, 0, 0xE80002A7u);
}

int CCtrlBarcode_QrCode::hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view) {
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    return o ? Support::hit_test_corners(*o, x, y, zoom, true, view) : CDrawBase::kNoHandle;
}

void CCtrlBarcode_QrCode::resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x,
                                           int y, double zoom, int preview, platform::CRect offsets) {
    CGlobal::guard(0xCD2, [&] {
        auto& o = barcode_cast<CBarcode_QrCode>(object, 0xE4000131u);
        const double keep_width = o.narrow_width_mm;
        const int keep_size = o.pixel_size();
        const double step = Support::printer_dot_mm();
        const CPoint p0 = o.scaled(o.layout.origin, zoom);
        o.layout.origin.x = p0.x, o.layout.origin.y = p0.y;
        o.set_corners(p0.x, p0.y);
        o.reference_scale = zoom;
        o.deleted = o.controller_hidden = 0;
        const Support::Anchor a = Support::anchor(hit, start, x, y, Support::Measure::shorter_side);
        o.narrow_width_mm = Support::grown_module_width(o, a.distance, keep_size, zoom, step);
        const int s = o.pixel_size() = o.get_pixel_size(zoom);
        o.layout.origin.x = a.fixed.x + a.fx * s;
        o.layout.origin.y = a.fixed.y + a.fy * s;
        set_mark_offsets(&o, offsets.left, offsets.top, offsets.right, offsets.bottom);
        draw_barcode(dc, &o, zoom);
        clear_mark_offsets(&o);
        if (preview == 1) {
            o.layout.origin.x = p0.x, o.layout.origin.y = p0.y;
            o.narrow_width_mm = keep_width;
            o.pixel_size() = keep_size;
        }
        o.saved_origin = o.layout.origin;
        o.saved_rotation = o.rotation_degrees;
    });
}

void CCtrlBarcode_QrCode::resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc,
                                                   int x, int y, double zoom, int preview, platform::CRect offsets) {
    resize_by_handle(hit, object, start, dc, x, y, zoom, preview, offsets);
}

int CCtrlBarcode_QrCode::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    return place_pasted<CBarcode_QrCode>(object, id, dx, dy, zoom, 0xE4000132u);
}

} // namespace zelmark
