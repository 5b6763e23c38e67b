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
    // At `scale`, with the margin at zoom 1 (2500, 2500) whatever the scale (print, picture export).
    int get_label_extent_at(CCanvasView* view, double scale, platform::CSize* margin, platform::CSize* label);

    int flag = 1;
};

} // namespace zelmark
