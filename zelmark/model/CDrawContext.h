#pragma once
// What one drawing of a label object is given, passed down the draw calls: the device context, the
// zoom the object is drawn at, the point (view units at that zoom) taken off every position, the
// device's resolution, the label being printed (its print position and record), and the view whose
// marks a selected object draws. A drawing reads the object and writes the device; nothing of the
// context stays with the object.
#include "platform/gdi/CPoint.h"
#include "platform/gdi/CRect.h"
#include "zelmark/model/CLabelContext.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/services/CViewServices.h"

namespace platform {
class CDC;
}
namespace zelmark {

struct CDrawContext {
    platform::CDC* dc = nullptr;
    double scale = 1.0;
    // Taken off every position: the view's scroll position, or the origin of a printed label.
    platform::CPoint origin;
    // 0: the device counts view units at `scale`; else its dots per inch (print, preview, export).
    int dpi = 0;
    // The label being printed or previewed; null: the label as edited.
    const CLabelContext* label = nullptr;
    // A selected object draws its handles with it.
    bool marks = true;
    // Not 0 on a device counting view units whose every unit is one of its dots (Glyphcast): the
    // resolution at which point sizes become units.
    int font_dpi = 0;
    // The view whose edit mode the marks show; null: none (select mode).
    CViewServices* marks_view = nullptr;

    // The view: positions less the scroll rectangle's top-left corner, the marks in the edit mode
    // of `marks_view`.
    static CDrawContext view(platform::CDC* dc, double zoom, platform::CRect scroll, CViewServices& marks_view) {
        return {dc, zoom, scroll.TopLeft(), 0, nullptr, true, 0, &marks_view};
    }
    // A device at a zoom without scrolling (previews, label pictures, drags); the marks in the
    // edit mode of `marks_view` when given.
    static CDrawContext at(platform::CDC* dc, double zoom, CViewServices* marks_view = nullptr) {
        return {dc, zoom, {}, 0, nullptr, true, 0, marks_view};
    }
    // A device of `dpi` dots per inch: positions less `origin`, then in dots.
    static CDrawContext device(platform::CDC* dc, double zoom, platform::CPoint origin, int dpi,
                               const CLabelContext* label = nullptr) {
        return {dc, zoom, origin, dpi, label, false, 0, nullptr};
    }
    // The view of the marks, else the defaults.
    CViewServices& view_services() const { return marks_view ? *marks_view : CViewServices::none(); }
    // The same drawing without handles.
    CDrawContext without_marks() const {
        CDrawContext c = *this;
        c.marks = false;
        return c;
    }

    // A point in view units at `scale` as the device takes it.
    platform::CPoint to_device(platform::CPoint p) const {
        const long long x = static_cast<long long>(p.x) - origin.x, y = static_cast<long long>(p.y) - origin.y;
        if (dpi == 0) return {units::trunc(static_cast<double>(x)), units::trunc(static_cast<double>(y))};
        return {units::trunc(units::view_to_dots(static_cast<double>(x), scale, dpi)),
                units::trunc(units::view_to_dots(static_cast<double>(y), scale, dpi))};
    }
    // A pen of `mm` millimetres in device units: view units at `scale`, or dots.
    int pen_width(double mm) const {
        return dpi == 0 ? units::trunc(mm * 10.0 * scale) : units::trunc(units::dots_of_mm(mm, dpi));
    }
};

} // namespace zelmark
