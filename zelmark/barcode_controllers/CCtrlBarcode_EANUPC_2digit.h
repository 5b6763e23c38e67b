#pragma once
// The controller of 2-digit add-on objects, on their own or as the add-on an EAN/UPC object owns
// (the EAN/UPC controllers then hold one as a member and reset, paint and label the add-on).
#include <string>
#include <string_view>

#include "zelmark/barcode/CBarcode_EANUPC_2digit.h"
#include "zelmark/barcode_controllers/CCtrlBarcodeBase.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

class CBarcode_UPCA;

class CCtrlBarcode_EANUPC_2digit : public CCtrlBarcodeBase {
public:
    // The add-on defaults, given to an add-on object itself or to the 2-digit add-on of the
    // EAN/UPC object given (with copies of that object's data sources).
    void init_new_barcode(CDrawBase* object, platform::CDC* dc, int x, int y, double zoom) override;
    void draw_barcode(platform::CDC* dc, CDrawBase* object, double zoom) override;
    int place_pasted_object(CDrawBase* object, int id, int dx, int dy, double zoom) override;
    // The add-on's readable digits in its own font, alignment and position.
    virtual void layout_readable_text(CBarcodeBase* object, double zoom);
    // Gives the add-on `member` of `owner` (its own, or a working one) the add-on defaults at
    // (x, y), with copies of the owner's data sources.
    virtual void reset_member(CBarcode_EANUPC_2digit& member, const CBarcode_UPCA& owner, int x, int y, double zoom);

    // An add-on laid out in place (an EAN/UPC object's member): start pattern, the characters,
    // separators and quiet zone from the object's start point.
    void encode_and_draw(CBarcode_EANUPC_2digit& object, double zoom);
    // Modules as the EAN/UPC painter paints them, without guard bars.
    void draw_pattern(std::string_view pattern, CBarcodeBase& object, int unused);

protected:
    // Gives `target` the add-on defaults: a new screen-data source for a symbol of its own, the
    // owner's sources for an owned add-on.
    void reset_addon(CBarcode_EANUPC_2digit& target, const CBarcode_UPCA* owner, platform::CDC* dc, int x, int y,
                     double zoom, int type, std::uint32_t alloc_code);
    // Paints at the object's start point, which is converted to printer dots only for a symbol of
    // its own (an owned add-on starts at its owner's pen, already in dots), and puts the origin
    // back afterwards.
    template <class Paint> void paint_at_start(CBarcodeBase& object, double zoom, bool standalone, Paint&& paint);
    // The start point of an add-on placed at `origin` (its units at its reference scale), in
    // printer dots only for a symbol of its own.
    platform::CPoint start_point(const CBarcode_EANUPC_2digit& object, platform::CPoint origin, double zoom);
    // The symbol of the digits `digits`: start pattern, the two characters by their value mod 4,
    // separator, quiet zone.
    virtual encoders::LinearPattern addon_pattern(const std::string& digits) const;
    // The symbol of `digits` from the pen, a module and the bars of the measures `m`.
    void paint_addon(const CBarcodeBase& object, const std::string& digits, const CBarcodeMeasures& m);
    // The view's drawing of an add-on symbol of its own: laid out in place, drawn, and its marks.
    template <class T>
    void draw_addon_symbol(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code,
                           std::uint32_t location);
    // Any other drawing: `layout` laid out anew with the object at `origin`.
    template <class T>
    void lay_out_addon_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                                double zoom, std::uint32_t code, std::uint32_t location);
    void lay_out_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout, platform::CPoint origin,
                          double zoom) override;
    // `layout` laid out at `zoom` with the object at `origin` for the label of the painter in
    // progress, and the symbol and its digits drawn from it.
    void lay_out_addon(const CBarcode_EANUPC_2digit& object, CBarcodeLayout& layout, platform::CPoint origin,
                       double zoom);
};

template <class Paint>
void CCtrlBarcode_EANUPC_2digit::paint_at_start(CBarcodeBase& o, double zoom, bool standalone, Paint&& paint) {
    const double t = zoom / o.reference_scale;
    platform::CPoint p(units::trunc(o.layout.origin.x * t) - o.mark_offsets.left,
                       units::trunc(o.layout.origin.y * t) - o.mark_offsets.top);
    if (in_dots() && standalone) view_to_dots(&p, zoom, dots_dpi());
    set_zoom(zoom);
    pen_ref() = p;
    paint();
}

template <class T>
void CCtrlBarcode_EANUPC_2digit::draw_addon_symbol(platform::CDC* dc, CDrawBase* object, double zoom,
                                                   std::uint32_t code, std::uint32_t location) {
    CGlobal::guard(location, [&] {
        T& o = barcode_cast<T>(object, code);
        if (o.deleted) return;
        const DeviceScope scope(*this, dc);
        o.begin_layout(zoom);
        lay_out_addon(o, o.layout, o.layout.origin, zoom);
        o.update_handles(zoom, 0);
        if (o.selected) o.draw_marks(dc, zoom, o.mark_offsets, marks_view());
    });
}

template <class T>
void CCtrlBarcode_EANUPC_2digit::lay_out_addon_and_draw(const CBarcodeBase& barcode, CBarcodeLayout& layout,
                                                        platform::CPoint origin, double zoom, std::uint32_t code,
                                                        std::uint32_t location) {
    CGlobal::guard(location, [&] {
        const auto& o = platform::kind_cast<T>(barcode, code);
        if (o.deleted) return;
        lay_out_addon(o, layout, origin, zoom);
    });
}

} // namespace zelmark
