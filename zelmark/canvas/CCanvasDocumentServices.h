#pragma once
// What the canvas gives the document model besides the editing services: the picture of the whole
// label (paper and every live object, no marks) that is stored with the label when it is saved.
#include "zelmark/editing/CEditingServices.h"

namespace zelmark {

class CCanvasDocumentServices : public CEditingServices {
public:
    // The longer side of the label picture in pixels: the picture is the same whatever the zoom
    // of the view, large enough for the 200-pixel previews of the file dialog and the wizard.
    static constexpr int kPictureSide = 400;

    // The zoom at which the label's longer side is kPictureSide pixels; 0 when the label has no
    // size.
    static double picture_zoom(const CZelmarkDoc& doc);
    // The label at picture_zoom on white (every live object, no marks); null when the label has
    // no size.
    std::unique_ptr<platform::CBitmap> draw_label_picture(CZelmarkDoc& doc) override;
};

} // namespace zelmark
