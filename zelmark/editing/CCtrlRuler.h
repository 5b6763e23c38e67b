#pragma once
// The zoom steps, the zoom that fits the label into the window, the scroll position that centres
// the label in the window, and the rulers' update records.
#include <cstdint>

#include "platform/gdi/CPoint.h"
#include "platform/gdi/CSize.h"

namespace zelmark {

class CCanvasView;

// The zoom steps of the zoom-in and zoom-out commands.
struct zoom_steps {
    static constexpr int kCount = 6;
    static constexpr double table[kCount] = {0.14, 0.25, 0.5, 1.0, 2.0, 4.0};
};

class CCtrlRuler {
public:
    static constexpr int kClamped = 0x10001;

    CCtrlRuler() = default;
    virtual ~CCtrlRuler() = default;

    // The canvas margin in view units: 2500 x zoom, truncated. 1 for no view.
    int get_margin(CCanvasView* view, int* margin);
    // The label size at the view's zoom and the margin; 1 when a step fails.
    int calc_label_size_and_margin(CCanvasView* view, platform::CSize* label, int* margin);
    // The zoom that fits the label into the client area: 0; kClamped when it was clamped to the
    // first or last step (the zoom is set); 1 (nothing set) when the label size cannot be had.
    int calc_fit_zoom(CCanvasView* view, double* zoom);
    // Tenths of the zoom, truncated; at least 0.1.
    int round_zoom(int unused, double* out, double zoom);
    // The step nearest to the view's zoom (the earlier of two as near); 1 with -1 when none.
    int find_zoom_step(CCanvasView* view, std::int8_t* step);
    // How far the label's left and top edges lie inside the client area when centred.
    int calc_centering_offsets(CCanvasView* view, int unused, double* x, double* y);
    // Scrolls the view so that the label sits in the middle of the client area.
    int sync_scroll_position(CCanvasView* view);
    // Hands the scroll position and zoom to the child frame's rulers (hidden below zoom 0.1).
    void update_ruler(CCanvasView* view, int ruler, platform::CPoint scroll, platform::CPoint offset);
};

} // namespace zelmark
