/*
 * Lays out and draws symbols that occupy a box, and handles their corner drags and pasting.
 * Drawing runs one path: the object is checked against the class in codes_, its lay_out fills a
 * layout, and draw_laid_out hands a valid layout to the derived class's paint_symbol or marks the
 * box as invalid. prepare_barcode and draw_barcode write the object's own layout, while
 * lay_out_and_draw leaves the object const and fills the caller's. Both resize entry points check
 * the class and then share resize, which itself draws through draw_barcode.
 */
#include "zelmark/barcode_controllers/CCtrlBarcodeBoxed.h"

#include "platform/errors/ErrorCode.h"
#include "zelmark/barcode/CSymbolBox.h"
#include "zelmark/model/CMark.h"

namespace zelmark {

using platform::CPoint;
using Support = CTwoDimensionalSupport;

// The class test is what makes the static_cast valid; a null pointer or an object of another class
// throws `code` instead.
CBarcodeBoxed& CCtrlBarcodeBoxed::boxed(CDrawBase* object, std::uint32_t code) const {
    if (!object || !object->IsKindOf(codes_.object_class)) platform::throw_code(code);
    return static_cast<CBarcodeBoxed&>(*object);
}

const CBarcodeBoxed& CCtrlBarcodeBoxed::boxed(const CBarcodeBase& object, std::uint32_t code) const {
    if (!object.IsKindOf(codes_.object_class)) platform::throw_code(code);
    return static_cast<const CBarcodeBoxed&>(object);
}

int CCtrlBarcodeBoxed::prepare_barcode(CDrawBase* object, double zoom) {
    CBarcodeBoxed& o = boxed(object, codes_.prepare);
    o.begin_layout(zoom);
    o.lay_out(zoom, o.layout.origin, drawn_label(), o.layout, false);
    return prepared(o.layout);
}

// The device is set for the scope of the call because paint_symbol and the invalid mark draw on
// device(). With a null dc the layout is still refreshed and only the painting is left out. A
// deleted object keeps its old layout.
void CCtrlBarcodeBoxed::draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) {
    CGlobal::guard(codes_.draw_location, [&] {
        CBarcodeBoxed& o = boxed(object, codes_.draw);
        if (o.deleted) return;
        const DeviceScope scope(*this, dc);
        o.begin_layout(zoom);
        o.lay_out(zoom, o.layout.origin, drawn_label(), o.layout, dc != nullptr);
        if (!dc) return;
        draw_laid_out(o, o.layout, zoom);
        if (o.selected) {
            // The handles are updated after the layout and before the marks are drawn, so that the
            // marks follow the size just laid out.
            o.update_handles(zoom, 0);
            o.draw_marks(dc, zoom, o.mark_offsets, marks_view());
        }
    });
}

// The origin comes from the caller, not from the object, so one object can be laid out at another
// place without being changed. No selection marks are drawn here.
void CCtrlBarcodeBoxed::lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, CPoint origin,
                                         double zoom) {
    CGlobal::guard(codes_.draw_location, [&] {
        const CBarcodeBoxed& o = boxed(barcode, codes_.draw);
        if (o.deleted) return;
        o.lay_out(zoom, origin, drawn_label(), layout, device() != nullptr);
        if (device()) draw_laid_out(o, layout, zoom);
    });
}

void CCtrlBarcodeBoxed::draw_laid_out(const CBarcodeBoxed& o, const CBarcodeLayout& l, double zoom) {
    // A text that cannot be encoded gets the mark alone: the matrix kept for the box's size is
    // that of another text (an earlier one, or the sample), which a reader would take for it.
    if (l.valid != 0) {
        paint_symbol(o, l, zoom);
        return;
    }
    const platform::CSize e = o.box_extent(l, zoom);
    draw_invalid_mark(device(), o, CSymbolBox::bounds(o.rotation_degrees, o.scaled(l.origin, zoom), e.cx, e.cy), zoom);
}

// The dynamic_cast also gives null for a null object, so both that and an object that is no
// barcode answer kNoHandle without an exception.
int CCtrlBarcodeBoxed::hit_test_corners(CDrawBase* object, int x, int y, double zoom, CViewServices& view) {
    auto* o = dynamic_cast<CBarcodeBase*>(object);
    if (!o) return CDrawBase::kNoHandle;
    return Support::hit_test_corners(*o, x, y, zoom, resizable(), view);
}

Support::Anchor CCtrlBarcodeBoxed::resize_anchor(int hit, const CMark& start, int x, int y, bool turned) const {
    return Support::anchor(hit, start, x, y, turned ? Support::Measure::vertical : Support::Measure::horizontal);
}

double CCtrlBarcodeBoxed::resize_step(bool) const { return Support::printer_dot_mm(); }

void CCtrlBarcodeBoxed::resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x,
                                         int y, double zoom, int preview, platform::CRect offsets) {
    CGlobal::guard(codes_.resize_location, [&] {
        // Called for its check alone: resize casts the object without testing it.
        boxed(object, codes_.resize);
        resize(hit, object, start, dc, x, y, zoom, preview, offsets, false);
    });
}

void CCtrlBarcodeBoxed::resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc,
                                                 int x, int y, double zoom, int preview, platform::CRect offsets) {
    CGlobal::guard(codes_.turned_resize_location, [&] {
        boxed(object, codes_.turned_resize);
        resize(hit, object, start, dc, x, y, zoom, preview, offsets, true);
    });
}

// Requires an object already checked by boxed. The steps depend on their order: bring the origin
// to `zoom`, grow the module width, measure the box again, place it against the fixed corner,
// draw, and for a preview put the values back.
void CCtrlBarcodeBoxed::resize(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y,
                               double zoom, int preview, platform::CRect offsets, bool turned) {
    if (!resizable()) return;
    CBarcodeBoxed& o = static_cast<CBarcodeBoxed&>(*object);
    const Support::Anchor a = resize_anchor(hit, start, x, y, turned);
    const double keep_width = o.narrow_width_mm;
    int(&extra)[2] = o.layout.measures.extra;
    const int keep_extra[2] = {extra[0], extra[1]};
    // From here on the origin is held at `zoom`, and reference_scale is set to match. p0 is also
    // what a preview restores, since reference_scale is not put back.
    const CPoint p0 = o.scaled(o.layout.origin, zoom);
    o.layout.origin = p0;
    o.set_corners(p0.x, p0.y, zoom);
    o.reference_scale = zoom;
    o.deleted = o.controller_hidden = 0;
    // The old box width is read from the layout before the new module width is stored, so the drag
    // distance is compared with the size the symbol had until now.
    o.narrow_width_mm =
        Support::grown_module_width(o, a.distance, o.box_extent(o.layout, zoom).cx, zoom, resize_step(turned));
    const platform::CSize e = o.measure_box(zoom);
    // Keeps the fixed corner in place whatever size the steps allowed. A quarter turn swaps the
    // extents: with a.fixed (100, 50), a.fx -1, a.fy 0 and a box of 40 by 30, the origin is (60,
    // 50) upright and (70, 50) turned.
    o.layout.origin = CPoint(a.fixed.x + a.fx * (turned ? e.cy : e.cx), a.fixed.y + a.fy * (turned ? e.cx : e.cy));
    // The offsets apply to this one drawing and are cleared straight after it.
    set_mark_offsets(&o, offsets.left, offsets.top, offsets.right, offsets.bottom);
    draw_barcode(dc, &o, zoom);
    clear_mark_offsets(&o);
    if (preview == 1) {
        o.layout.origin = p0;
        o.narrow_width_mm = keep_width;
        extra[0] = keep_extra[0], extra[1] = keep_extra[1];
    }
    // Stored after the preview's restore, so a preview saves p0 and a finished drag saves the new
    // origin.
    o.saved_origin = o.layout.origin;
    o.saved_rotation = o.rotation_degrees;
}

int CCtrlBarcodeBoxed::place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) {
    CGlobal::guard(0xC01, [&] {
        CBarcodeBoxed& o = boxed(object, codes_.paste);
        CPoint p;
        o.scale_point(&p, o.layout.origin.x, o.layout.origin.y, zoom);
        // The shift is added after scaling, so dx and dy count in units of the target zoom; the
        // reference scale is then set to that zoom to match the stored point.
        o.layout.origin = CPoint(p.x + dx, p.y + dy);
        o.set_reference_scale(zoom);
        o.set_id(id);
        o.selected = 0;
    });
    return 0;
}

} // namespace zelmark
