/*
 * Renders the label off screen at a zoom worked out from the paper size. draw_label_picture sets
 * up a temporary view and canvas over the document, draws its objects into an image and copies
 * that into a bitmap the caller owns; the first step that fails ends it with null.
 */
#include "zelmark/canvas/CCanvasDocumentServices.h"

#include <algorithm>

#include <QImage>

#include "platform/gdi/CDC.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace zelmark {

double CCanvasDocumentServices::picture_zoom(const CZelmarkDoc& doc) {
    int w = 0, h = 0;
    if (doc.paper_format.label_setting.get_width(&w) != 0 || doc.paper_format.label_setting.get_height(&h) != 0)
        return 0;
    // A label of 100 by 50 has side 100, which gives a zoom of 400 / 100 = 4.
    const int side = std::max(w, h);
    return side > 0 ? static_cast<double>(kPictureSide) / side : 0;
}

std::unique_ptr<platform::CBitmap> CCanvasDocumentServices::draw_label_picture(CZelmarkDoc& doc) {
    const double zoom = picture_zoom(doc);
    if (zoom <= 0) return nullptr;
    CCanvasView view(&doc);
    view.zoom = zoom;
    CCtrlLabelFormat format;
    platform::CSize margin, label;
    if (format.get_label_extent(&view, &margin, &label) != 0 || label.cx <= 0 || label.cy <= 0) return nullptr;
    QImage image(label.cx, label.cy, QImage::Format_RGB32);
    if (image.isNull()) return nullptr;
    image.fill(0xFFFFFFFF);
    {
        platform::CDC dc;
        dc.AttachImage(&image);
        CCtrlAllDraw canvas;
        canvas.set_zoom(zoom);
        // The layer's corner is the label's: object positions lose the margin.
        view.client_rect = platform::CRect(margin.cx, margin.cy, margin.cx + label.cx, margin.cy + label.cy);
        // The 1 makes client_rect the clip and origin; pass 3 is what leaves the marks out.
        canvas.draw_objects(&dc, &view, 3, 1, view.client_rect);
        dc.DeleteDC();
    }
    auto bitmap = std::make_unique<platform::CBitmap>();
    if (!bitmap->CreateFromImage(image)) return nullptr;
    return bitmap;
}

} // namespace zelmark
