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

    // Start pattern, the two characters by their value mod 4, separator, quiet zone.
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
    // The pipeline of a stand-alone add-on.
    template <class T, class Encode>
    void draw_addon_symbol(platform::CDC* dc, CDrawBase* object, double zoom, std::uint32_t code,
                           std::uint32_t location, Encode&& encode);
};

template <class Paint>
void CCtrlBarcode_EANUPC_2digit::paint_at_start(CBarcodeBase& o, double zoom, bool standalone, Paint&& paint) {
    const double t = zoom / o.reference_scale;
    platform::CPoint p(units::trunc(o.origin_x * t) - o.mark_offsets.left,
                       units::trunc(o.origin_y * t) - o.mark_offsets.top);
    if (in_dots() && standalone) view_to_dots(&p, zoom, dots_dpi());
    set_zoom(zoom);
    pen_ref() = p;
    paint();
}

template <class T, class Encode>
void CCtrlBarcode_EANUPC_2digit::draw_addon_symbol(platform::CDC* dc, CDrawBase* object, double zoom,
                                                   std::uint32_t code, std::uint32_t location, Encode&& encode) {
    CGlobal::guard(location, [&] {
        T& o = barcode_cast<T>(object, code);
        if (o.deleted) return;
        const DeviceScope scope(*this, dc);
        prepare_barcode(&o, zoom);
        encode(o);
        layout_readable_text(&o, zoom);
        o.update_handles(zoom, 0);
        if (o.selected) o.draw_marks(dc, zoom, o.mark_offsets, marks_view());
    });
}

} // namespace zelmark
