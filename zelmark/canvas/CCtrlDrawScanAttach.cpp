// The export driver takes the canvas controller's six editing controllers.
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/export/CCtrlDrawScan.h"

namespace zelmark {

int CCtrlDrawScan::attach_controllers(CCtrlAllDraw* canvas) {
    owner = canvas;
    if (!canvas) return 0;
    // The indexes are the field formats' object kinds.
    const std::pair<int, const char*> entries[] = {{0, "line"}, {4, "barcode"}, {2, "ellipse"},
                                                   {1, "rect"}, {3, "text"},    {5, "image"}};
    for (const auto& [index, name] : entries) controllers.set_entry(index, name, canvas->get_controller(index));
    return 0;
}

} // namespace zelmark
