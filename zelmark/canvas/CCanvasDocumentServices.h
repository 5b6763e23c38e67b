#pragma once
// What the canvas gives the document model besides the editing services: the picture of the whole
// label (paper and every live object, no marks) that is stored with the label when it is saved.
#include "zelmark/editing/CEditingServices.h"

namespace zelmark {

class CCanvasDocumentServices : public CEditingServices {
public:
    // The label at `zoom` (the active view's) into a bitmap of its extent in view units; null
    // when the label has no size.
    std::unique_ptr<platform::CBitmap> draw_label_picture(CZelmarkDoc& doc) override;

    double zoom = 1.0;
};

} // namespace zelmark
