#include "zelmark/editing/CCtrlLabelFormat.h"

#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/LocalHelpers.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"

namespace zelmark {

namespace {

// The label's width and height in tenths of a millimetre; false without a document.
using editing_detail::label_tenths;

} // namespace

int CCtrlLabelFormat::get_label_extent(CCanvasView* view, platform::CSize* margin, platform::CSize* label) {
    if (!view) return kResultNoView;
    const int m = margin_at(view->zoom);
    int w = 0, h = 0;
    if (!label_tenths(view, &w, &h)) return 1;
    *label = platform::CSize(units::trunc(w * view->zoom), units::trunc(h * view->zoom));
    *margin = platform::CSize(m, m);
    return 0;
}

int CCtrlLabelFormat::get_label_extent_at(CCanvasView* view, double scale, platform::CSize* margin,
                                          platform::CSize* label) {
    if (!view) return kResultNoView;
    int w = 0, h = 0;
    if (!label_tenths(view, &w, &h)) return 1;
    *label = platform::CSize(units::trunc(w * scale), units::trunc(h * scale));
    *margin = platform::CSize(kLabelOrigin, kLabelOrigin);
    return 0;
}

int CCtrlLabelFormat::margin_at(double zoom) { return units::trunc(250 * zoom * 10); }

} // namespace zelmark
