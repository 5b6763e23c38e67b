#pragma once
// The base of the symbology controllers: the drawing pipeline of a barcode, the painters of its
// bar patterns, the readable text, the handle resizing, and drawing in printer dots for previews
// and print. A controller owns no object: each operation works on the object it is given, and a
// drawing's device, units, pen and label are those of the painter made for it (CBarcodePainter).
// The controllers belong to no editing layer: the editor's barcode controller (CCtrlBarcode) does
// the selection, undo and clipboard work around them, and Glyphcast draws with them alone.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/archive/TypedCopy.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/encoders/LinearPattern.h"
#include "zelmark/model/CDrawBase.h"
#include "zelmark/model/CGlobal.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/render/CBarcodePainter.h"
#include "zelmark/render/CSymbolDrawer.h"

namespace platform {
class CDC;
class CRgn;
} // namespace platform
namespace zelfeed {
class CAllDataBase_SQLite;
}

namespace zelmark {

class CMark;

class CCtrlBarcodeBase : public CSymbolDrawer {
public:
    // Handle hit codes of the eight size handles.
    enum HandleHit {
        kTopLeft = 0x1f,
        kLeftMiddle = 0x20,
        kBottomLeft = 0x21,
        kBottomMiddle = 0x22,
        kBottomRight = 0x23,
        kRightMiddle = 0x24,
        kTopRight = 0x25,
        kTopMiddle = 0x26,
    };

    CCtrlBarcodeBase();
    ~CCtrlBarcodeBase() override;
    CCtrlBarcodeBase(const CCtrlBarcodeBase&) = delete;
    CCtrlBarcodeBase& operator=(const CCtrlBarcodeBase&) = delete;

    // 1: the printer-command export may write the barcode as a printer field.
    virtual int query_option(int* answer, CDrawBase* object);
    // The barcode in printer dots at `dpi`, its canvas position moved back by `origin` (tenths
    // of a millimetre at zoom 1), its data as edited. 0, or 1 after a shown error.
    virtual int draw_object_preview(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale,
                                    int dpi);
    // The same for a printed label cell, its data that of `label` (the label being printed; null:
    // as edited). Both draw from a layout value of the drawing alone: the object is only read.
    virtual int draw_object_print(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale, int dpi,
                                  const CLabelContext* label, platform::CDC* printer_dc);
    // The label renderer's drawings (CSymbolDrawer): the view's, draw_barcode through the painter
    // given; and any other, the object placed in the dots of the page (place_in_dots), not
    // selected, and lay_out_and_draw with a painter made for the drawing or the painter given.
    void draw_with(CBarcodePainter& painter, CBarcodeBase& barcode, double zoom) override;
    int draw_laid_out_in_dots(const CDrawContext& ctx, const CBarcodeBase& barcode, CBarcodeLayout& layout,
                              bool print) override;
    void draw_laid_out_with(CBarcodePainter& painter, const CBarcodeBase& barcode, CBarcodeLayout& layout,
                            double zoom) override;
    // Whether the barcode's data for `label` (null: as edited) is empty: such a value draws
    // nothing (no symbol, no readable text, no invalid mark) and is not refused; `layout` then
    // says so. The drawings of labels ask it first; the view draws an empty barcode as its
    // symbology does.
    static bool empty_value(const CBarcodeBase& object, const CLabelContext* label, CBarcodeLayout& layout);
    // Where a drawing in the dots of a page places the object: its origin moved back by `origin`
    // (tenths of a millimetre at zoom 1; a preview at the object's scale, a print at `*scale`).
    // A MaxiCode preview draws at the scale of the dots, which `*scale` becomes.
    static platform::CPoint place_in_dots(const CBarcodeBase& object, platform::CPoint origin, double* scale, int dpi,
                                          bool print);

    // The symbology operations.
    virtual int check_data(std::string text) {
        (void)text;
        return 0;
    }
    virtual void reserved_a() {}
    virtual void reserved_b() {}
    // Gives a new object of the symbology its defaults at (x, y) view units at `zoom`.
    virtual void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom);
    // The data text from the data sources (for the painter's label), the filter and the metrics at
    // `zoom`.
    virtual int prepare_barcode(CDrawBase* object, double zoom);
    // Bars, readable text and, for a selected object, its marks: on `dc` through the painter the
    // drawing was given (PainterScope), else through a painter of view units made for it.
    virtual void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom);
    // One mouse position of a handle drag: bar height and module width from the dragged edge
    // (rotation 0 and 180, and 90 and 270).
    virtual void resize_by_handle(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y,
                                  double zoom, int flag, platform::CRect offsets);
    virtual void resize_by_handle_rotated(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x,
                                          int y, double zoom, int flag, platform::CRect offsets);
    // The hit code of a handle of the symbology's own under (x, y) at `zoom` (the boxed symbols'
    // corners, the postal codes' corners), its cursor set in `view`; none for a symbology whose
    // handles are those every barcode has.
    virtual std::optional<int> hit_test_own_handles(CDrawBase* object, int x, int y, double zoom, CViewServices& view) {
        (void)object, (void)x, (void)y, (void)zoom, (void)view;
        return std::nullopt;
    }
    // A pasted or duplicated object at its new place (the caller records it in the undo step).
    virtual int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom);
    // Printer dots from view units at `zoom` and back, in single precision.
    virtual int view_to_dots(platform::CPoint* point, double zoom, int dpi);
    virtual int dots_to_view(platform::CPoint* point, double zoom, int dpi);

    void set_mark_offsets(CBarcodeBase* object, int left, int top, int right, int bottom);
    void clear_mark_offsets(CBarcodeBase* object);
    // The view whose edit mode the selection marks of the drawings show, set by the editor's
    // barcode controller around its drawing (not owned); none: select mode.
    void set_marks_view(CViewServices* view) { marks_view_ = view; }
    CViewServices& marks_view() const { return marks_view_ ? *marks_view_ : CViewServices::none(); }
    // The painter of the drawing in progress, null between drawings.
    CBarcodePainter* painter() const { return painter_; }
    // Whether the drawing in progress is of the picture alone (see CBarcodePainter).
    bool picture_only() const { return painter_ && painter_->picture_only(); }
    // For drawing by hand without a painter (a device scope of the controller alone): the
    // controller's own painter then counts in printer dots at `dpi` until end_print_in_dots.
    void begin_print_in_dots(int dpi) { print_in_dots = 1, printer_dpi = dpi; }
    void end_print_in_dots() { print_in_dots = 0, printer_dpi = 0; }
    // Gives a controller the painter of one drawing and takes it back when the drawing ends.
    class PainterScope {
    public:
        PainterScope(CCtrlBarcodeBase& controller, CBarcodePainter* painter)
            : c_(controller), keep_(controller.painter_) {
            c_.painter_ = painter;
        }
        ~PainterScope() { c_.painter_ = keep_; }
        PainterScope(const PainterScope&) = delete;
        PainterScope& operator=(const PainterScope&) = delete;

    private:
        CCtrlBarcodeBase& c_;
        CBarcodePainter* keep_;
    };
    // Whether the drawing in progress counts in printer dots (1) or view units (0), and the
    // printer's resolution while it counts in dots (else 0).
    int in_dots() const { return painter_ && !by_hand() ? painter_->in_dots() : print_in_dots; }
    int dots_dpi() const { return painter_ && !by_hand() ? painter_->dots_dpi() : print_in_dots ? printer_dpi : 0; }
    // Not 0: the resolution at which the readable font's point size becomes device units (rounded),
    // for a drawing whose units are printer dots at any zoom.
    int readable_font_dpi() const { return painter_ && !by_hand() ? painter_->font_dpi() : font_dpi; }
    // The outline polygon of the object's marks (the region of its hit test).
    void copy_corner_points(platform::CRgn* region, CBarcodeBase* object, double zoom);
    // The placeholder drawn over a symbol that cannot be encoded.
    void draw_invalid_mark(platform::CDC* dc, CBarcodeBase* object, double zoom);
    // The same over `bounds` (view units at `zoom`), the object's bounds at its layout.
    void draw_invalid_mark(platform::CDC* dc, const CBarcodeBase& object, platform::CRect bounds, double zoom);

    // The readable line: composed, templated, in its font and colours, placed by the layout.
    void draw_readable_text(CBarcodeBase* object, double zoom);
    // The same for a drawing of a const object from a layout value: the fonts' metrics and the
    // text's extent go into the value.
    void draw_readable_text(const CBarcodeBase& object, CBarcodeLayout& layout, double zoom);
    int get_readable_text_origin(CBarcodeBase* object, platform::CPoint* out, double zoom);
    // The screen face and width factor of a printer-resident face: 0, or 1 when it has none.
    static int map_readable_font(const std::string& face, std::string* screen_face, double* factor);
    // Appends `text` laid into `pattern` ('?' takes the next character) to `out`.
    static void apply_readable_template(std::string* out, const std::string& text, const std::string& pattern);

    // The pen of the drawing in progress: where the painters put the next bar, in device units.
    // Painting moves it, never the object's place.
    platform::CPoint pen() const { return (painter_ ? *painter_ : by_hand_).pen; }
    void set_pen(platform::CPoint p) { (painter_ ? *painter_ : by_hand_).pen = p; }
    // Pattern painters; each starts at the pen and leaves it at the pattern's end.
    // Modules: 'b' bar, 's' space, each `module` wide.
    void paint_modules(const CBarcodeBase& object, std::string_view pattern, double module, double height);
    // Elements: 'n' narrow, 'w' wide, alternating bar and space from a bar; each element's end
    // is taken from the pattern's start.
    void paint_elements(const CBarcodeBase& object, std::string_view pattern, double narrow, double wide,
                        double height);
    // The same with the position carried as a running sum; another rotation paints nothing.
    void paint_elements_summed(const CBarcodeBase& object, std::string_view pattern, double narrow, double wide,
                               double height);
    // An encoder's symbol, part after part, each part painted as one pattern.
    void paint_modules(const CBarcodeBase& object, const encoders::LinearPattern& pattern, double module,
                       double height);
    void paint_elements(const CBarcodeBase& object, const encoders::LinearPattern& pattern, double narrow, double wide,
                        double height);
    // Whether parts of `module`-wide modules painted one after another paint as one pattern
    // would: whole pixels a module.
    static bool parts_join(double module);
    // The pixels across the reading direction of `rotation`, lo to hi (exclusive), that bars
    // `height` long from `from` cover.
    static void bar_extent(platform::CPoint from, int rotation, double height, int* lo, int* hi);
    // A pattern of modules from the pen, its bars over the pixels lo to hi (exclusive) across
    // the reading direction, gathered by the caller; the pen moves to its end.
    void paint_part_across(const CBarcodeBase& object, std::string_view pattern, double module, int lo, int hi);

    // Runs `paint`, the bars it adds gathered and filled in black on the device at once when it
    // ends (at the end of the outermost gathering when they nest).
    template <class Paint> void gather_bars(Paint&& paint) {
        if (painter_) painter_->gather(paint);
        else paint();
    }
    // A black rectangle on the device: gathered while gathering, else filled.
    void add_bar(const platform::CRect& r) {
        if (painter_) painter_->add_bar(r);
    }
    // The same from its edges.
    void add_bar(int left, int top, int right, int bottom) {
        if (painter_) painter_->add_bar(left, top, right, bottom);
    }

    // The zoom the painters last drew at; the readable text converts its position with it.
    int set_zoom(double z) {
        zoom = z;
        return 0;
    }
    int get_zoom(double* out) const {
        *out = zoom;
        return 0;
    }

    // The device of the drawing in progress, null between drawings: the painters, the readable
    // text and the marks draw on it.
    platform::CDC* device() const { return painter_ ? painter_->device() : nullptr; }
    // Gives the controller, for one drawing on `dc`, the painter the drawing was given when it is
    // one on that device, else the controller's own painter for drawing by hand, on `dc`.
    class DeviceScope {
    public:
        DeviceScope(CCtrlBarcodeBase& controller, platform::CDC* dc);
        ~DeviceScope();
        DeviceScope(const DeviceScope&) = delete;
        DeviceScope& operator=(const DeviceScope&) = delete;

    private:
        CCtrlBarcodeBase& c_;
        CBarcodePainter* keep_;
        platform::CDC* keep_device_;
    };

    double zoom = 1.0;
    // The printer resolution of the printer-command export, set before a fill of the symbology's
    // field formats (zelmark/export's symbology writers).
    int export_dpi = 0;
    // 1 when the export's last fill found the symbol above the label's top edge.
    int above_label = 0;
    // The units of drawing by hand (begin_print_in_dots): the drawings of the program are given
    // painters of their own and leave these alone.
    int print_in_dots = 0;
    int printer_dpi = 0;
    int font_dpi = 0;

protected:
    // A symbology that lays out into values: `layout` laid out anew for a drawing at `zoom` with
    // the object placed at `origin`, for the label of the painter in progress, and the barcode
    // drawn from the object and the value alone on that painter (a selected object without its
    // marks).
    virtual void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                  double zoom) {
        (void)barcode, (void)layout, (void)origin, (void)zoom;
    }
    // A view-unit length in printer dots while drawing in dots, else unchanged.
    double in_device_units(double value) const;
    // The start of the bars: the origin at `zoom`, moved back by the mark offsets, in dots while
    // drawing in dots. Stores the zoom.
    platform::CPoint drawing_origin(const CBarcodeBase& object, double zoom);
    // The same for the object placed at `origin` (its units at its reference scale).
    platform::CPoint drawing_origin(const CBarcodeBase& object, platform::CPoint origin, double zoom);
    // The label the drawing in progress composes its data for; null for the label as edited.
    const CLabelContext* drawn_label() const { return painter_ ? painter_->label() : nullptr; }
    // The pen of the drawing in progress, to move in place.
    platform::CPoint& pen_ref() { return (painter_ ? *painter_ : by_hand_).pen; }
    // The pipeline of a linear symbology: `layout` laid out anew for a drawing at `zoom` with the
    // object placed at `origin`, for the label of the painter in progress (data and encodable
    // text, the measures, the readable text's and the rotation centre's), `paint(object, layout)`
    // called with the pen at the start of the bars; the object is only read.
    // lay_out_linear_in_place is the view's: the object, selected with its marks, holds the
    // layout of its drawing.
    template <class T, class Paint>
    void lay_out_linear(const T& object, CBarcodeLayout& layout, platform::CPoint origin, double zoom, Paint&& paint);
    template <class T, class Paint>
    void lay_out_linear_in_place(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code,
                                 std::uint32_t location, Paint&& paint);
    // Keeps how far the painters moved the pen from `start` along the reading direction: the
    // length the bars were painted in, in device units, for the next readable text.
    void note_painted_extent(const CBarcodeBase& object, platform::CPoint start);
    // The common paste: the origin at `zoom` moved by (dx, dy), the new id and reference scale.
    template <class T> int place_pasted(CDrawBase* object, int id, int dx, int dy, double zoom, std::uint32_t code);
    // The defaults every linear symbology gives a new object.
    void init_common(CBarcodeBase& object, platform::CDC* dc, int x, int y, double zoom, const char* sample,
                     std::uint32_t alloc_code);

private:
    // One bar of width `e` at position `s` along the reading direction of `rotation`.
    void paint_bar(int rotation, int s, double e, double height);
    void paint_run(int rotation, int s, int n, double height);
    void paint_part(const CBarcodeBase& object, std::string_view pattern, double module, double height);
    void paint_element_part(const CBarcodeBase& object, std::string_view pattern, double narrow, double wide,
                            double height);
    // While gathering: the runs of 'b' in `pattern`, module k from start + k x m, as bars over
    // the rows lo to hi (exclusive), as the general painter adds them.
    void add_upright_runs(std::string_view pattern, int start, int m, int lo, int hi);

    // The painter of the drawing in progress.
    CBarcodePainter* painter_ = nullptr;
    CViewServices* marks_view_ = nullptr;
    // The painter of drawing by hand, whose pen and units outlast a device scope.
    CBarcodePainter by_hand_{nullptr};
    bool by_hand() const { return painter_ == &by_hand_; }
    // draw_object_preview (print false) and draw_object_print.
    int draw_laid_out(platform::CDC* dc, CDrawBase* object, platform::CPoint origin, double scale, int dpi,
                      const CLabelContext* label, bool print);
    void width_step(CBarcodeBase& object, double delta, bool one_dot);
    // The readable line of both draw_readable_text, for the data text `data` and the encodable
    // text `encodable`: the fonts' metrics and the text's extent into
    // `m`, the text's point from `place(handle, &layout)`.
    template <class Place>
    void readable_text(const CBarcodeBase& object, const std::string& data, const std::string& encodable,
                       CBarcodeMeasures& m, double zoom, Place&& place);
    // The handle drag of both entry points: across and along the bars on the axes of the upright
    // (rotation 0, 180) or the turned (90, 270) symbol.
    void resize_along(int hit, CDrawBase* object, const CMark& start, platform::CDC* dc, int x, int y, double zoom,
                      bool rotated);
};

} // namespace zelmark

namespace zelmark {

// `object` as a T, or `code` thrown.
template <class T> T& barcode_cast(CDrawBase* object, std::uint32_t code) {
    if (!object || !object->IsKindOf(T::GetThisClass())) platform::throw_code(code);
    return static_cast<T&>(*object);
}

template <class T, class Paint>
void CCtrlBarcodeBase::lay_out_linear(const T& o, CBarcodeLayout& l, platform::CPoint origin, double zoom,
                                      Paint&& paint) {
    l.origin = origin;
    l.data_text = o.compose_data_text(drawn_label());
    l.encodable_text = o.filtered_text(l.data_text);
    o.lay_out_metrics(zoom, &l);
    const platform::CPoint start = drawing_origin(o, origin, zoom);
    set_pen(start);
    paint(o, l);
    note_painted_extent(o, start);
    draw_readable_text(o, l, zoom);
}

template <class T, class Paint>
void CCtrlBarcodeBase::lay_out_linear_in_place(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code,
                                               std::uint32_t location, Paint&& paint) {
    CGlobal::guard(location, [&] {
        T& o = barcode_cast<T>(object, code);
        if (o.deleted) return;
        const DeviceScope scope(*this, dc);
        o.settle_sizes();
        o.begin_layout(zoom);
        lay_out_linear(std::as_const(o), o.layout, o.layout.origin, zoom, paint);
        if (!picture_only()) o.update_handles(zoom, 0);
        if (o.selected) o.draw_marks(dc, zoom, o.mark_offsets, marks_view());
    });
}

template <class T>
int CCtrlBarcodeBase::place_pasted(CDrawBase* object, int id, int dx, int dy, double zoom, std::uint32_t code) {
    int result = 0;
    CGlobal::guard(0xC01, [&] {
        T& o = barcode_cast<T>(object, code);
        platform::CPoint p;
        o.scale_point(&p, o.layout.origin.x, o.layout.origin.y, zoom);
        o.layout.origin.x = p.x + dx;
        o.layout.origin.y = p.y + dy;
        o.set_reference_scale(zoom);
        o.set_id(id);
        o.selected = 0;
    });
    return result;
}

} // namespace zelmark
