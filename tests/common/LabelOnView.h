#pragma once
// What the print and export tests ask of the label editor around them: the label's place and size
// on a view as the view paints it, and the label picture of the canvas's document services.
#include <memory>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CSize.h"
#include "zelmark/canvas/CCanvasDocumentServices.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlLabelFormat.h"

namespace testsupport {

struct ViewExtent {
    platform::CSize margin, size;
};

// The label's margin and size in view units at the view's zoom.
inline ViewExtent view_extent(zelmark::CCanvasView& view) {
    ViewExtent e;
    zelmark::CCtrlLabelFormat().get_label_extent(&view, &e.margin, &e.size);
    return e;
}

inline std::unique_ptr<platform::CBitmap> label_picture(zelmark::CZelmarkDoc& doc) {
    return zelmark::CCanvasDocumentServices().draw_label_picture(doc);
}

} // namespace testsupport
