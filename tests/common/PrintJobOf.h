#pragma once
// What a test's print job is given for a label view: the view's document and the label's place on
// the canvas, as the program's view gives them.
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlLabelFormat.h"
#include "zelmark/print/CPrintJob.h"

namespace testsupport {

inline zelmark::CPrintJob::DocumentSource document_of(zelmark::CCanvasView& view) {
    return [&view] { return view.GetDocument(); };
}

inline zelmark::CLabelGeometry canvas_geometry() {
    return {{zelmark::CCtrlLabelFormat::kLabelOrigin, zelmark::CCtrlLabelFormat::kLabelOrigin}};
}

} // namespace testsupport
