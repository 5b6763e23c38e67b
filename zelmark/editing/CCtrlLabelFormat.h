#pragma once
// The label's size and the canvas margin round it, in view units. The canvas draws the label at
// the margin: 250 mm on every side, 2500 tenths of a millimetre times the zoom.
#include "platform/gdi/CSize.h"

namespace zelmark {

class CCanvasView;

class CCtrlLabelFormat {
public:
    static constexpr int kResultNoView = 0x10;

    CCtrlLabelFormat() = default;
    virtual ~CCtrlLabelFormat() = default;

    // At the view's zoom: 0; 1 when the view has no document; 0x10 for no view.
    int get_label_extent(CCanvasView* view, platform::CSize* margin, platform::CSize* label);
    // The label's top-left corner on the canvas at zoom 1, in tenths of a millimetre.
    static constexpr int kLabelOrigin = 2500;
    // At `scale`, with the margin at zoom 1 (kLabelOrigin on both axes) whatever the scale (print,
    // picture export).
    int get_label_extent_at(CCanvasView* view, double scale, platform::CSize* margin, platform::CSize* label);
    // The canvas margin at `zoom` in view units: 2500 x zoom, truncated.
    static int margin_at(double zoom);

    int flag = 1;
};

} // namespace zelmark
