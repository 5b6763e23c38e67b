#pragma once
// What the canvas asks of the child frame that holds an editing view: its two rulers. The shell's
// child frame implements it.
#include "platform/gdi/CPoint.h"

namespace zelmark {

// What the rulers are repainted from.
struct ruler_update {
    int ruler = 0;           // 1 vertical, 2 horizontal, 3 marker line only
    platform::CPoint scroll; // the view's scroll position
    platform::CPoint offset;
    platform::CPoint canvas_size; // the view's canvas size at zoom 1
    double zoom = 1.0;
};

class CCanvasFrame {
public:
    virtual ~CCanvasFrame() = default;
    // Hides (0) or shows (1) the ruler row and column and lays the frame out again.
    virtual void show_rulers(int show) = 0;
    virtual void update_rulers(ruler_update record) = 0;
};

} // namespace zelmark
