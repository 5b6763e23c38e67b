// Rendering of the label for print, preview and the picture export.
#include <QImage>

#include "platform/image/BmpWriter.h"
#include "platform/ui/MessageSink.h"
#include "zelfeed/translation/CLanguage.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/model/CPrint_ControlInfo.h"
#include "zelmark/model/CZelmarkDoc.h"
#include "zelmark/model/ObjectUnits.h"
#include "zelmark/render/CLabelRender.h"

namespace zelmark {

using platform::CDC;
using platform::CPoint;

namespace {

// Only `what` goes through the translation table; `detail`, such as a file path, is appended as it
// is.
void report(const std::string& what, const std::string& detail = {}) {
    platform::message_box(zelfeed::CLanguage::TranslateTab_s(what) + detail, {},
                          platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace

// Hands the renderer a list regrouped by kind instead of the document's own order. Returns 0 when
// there is no document, otherwise the renderer's result, which export_picture takes as a failure
// when it is not 0.
int CCtrlAllDraw::render_all_objects(CCanvasView* view, CDC* dc, int origin_x, int origin_y, int dpi) {
    CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc) return 0;
    // Barcodes first, then texts, lines, ellipses, rectangles and pictures.
    static constexpr int kOrder[] = {CDrawBase::kBarcode, CDrawBase::kText,      CDrawBase::kLine,
                                     CDrawBase::kEllipse, CDrawBase::kRectangle, CDrawBase::kImage};
    std::vector<CDrawBase*> objects;
    objects.reserve(doc->all_objects.size());
    // One pass over the document per kind, so objects of the same kind keep their order from
    // all_objects. Null entries, deleted objects and kinds absent from kOrder are left out.
    for (int kind : kOrder)
        for (CDrawBase* o : doc->all_objects)
            if (o && !o->deleted && o->get_type() == kind) objects.push_back(o);
    CLabelRender render(&CSymbologyControllers::drawer);
    return render.render(CDrawContext::device(dc, 1.0, CPoint(origin_x, origin_y), dpi), objects,
                         CLabelRender::Use::picture);
}

// Passes all_objects on whole and in document order, unlike render_all_objects. The caller's
// renderer is used when one is given, and a local one otherwise.
int CCtrlAllDraw::print_objects(CCanvasView* view, CDC* dc, const CPrint_ControlInfo* info, int origin_x, int origin_y,
                                int dpi, zelfeed::CAllDataBase_SQLite* db, CDC*, CLabelRender* render) {
    CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc) return 0;
    // The drawing context takes this by address, so it has to stay alive until render returns.
    const CLabelContext label{info, db};
    CLabelRender own(&CSymbologyControllers::drawer);
    return (render ? *render : own)
        .render(CDrawContext::device(dc, 1.0, CPoint(origin_x, origin_y), dpi, &label), doc->all_objects,
                CLabelRender::Use::print);
}

void CCtrlAllDraw::end_print_preview(CCanvasView*, const CPrint_ControlInfo&) {}

// The answer goes to `out`; the return value is 0 on every path. One database source in one live
// object settles it, so the search stops there.
int CCtrlAllDraw::uses_database_fields(CCanvasView* view, int* out) {
    // Cleared before the document is looked up, so a caller without a document still reads 0.
    if (out) *out = 0;
    CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !out) return 0;
    for (CDrawBase* o : doc->all_objects) {
        if (!o || o->deleted) continue;
        for (const auto& s : o->data_sources.sources) {
            if (s && s->get_kind() == CDataSourceBase::kDataBase) {
                *out = 1;
                return 0;
            }
        }
    }
    return 0;
}

// Returns 0 on success and 1 after a message has been shown.
int CCtrlAllDraw::export_picture(CCanvasView* view, const std::string& path) {
    CZelmarkDoc* doc = view ? view->GetDocument() : nullptr;
    platform::CSize margin, label;
    if (!doc || label_format.get_label_extent_at(view, 1.0, &margin, &label) != 0) {
        report("The picture could not be exported: the label size is not known.");
        return 1;
    }
    // If the printer leaves this at 0, both pixel sizes come out as 0 and the size check below
    // reports it.
    int dpi = 0;
    doc->paper_format.printer.GetPrinterResolution(&dpi);
    // The extent is in tenths of a millimetre, hence the division by 10. Adding 0.5 before
    // truncating rounds to the nearest dot: 799.2 gives 799 and 799.6 gives 800.
    const int w = units::trunc(units::mm_to_dots(label.cx / 10.0, dpi) + 0.5);
    const int h = units::trunc(units::mm_to_dots(label.cy / 10.0, dpi) + 0.5);
    if (w <= 0 || h <= 0) {
        report("The picture could not be exported: the printer has no resolution.");
        return 1;
    }
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull()) {
        report("The picture could not be exported: not enough memory.");
        return 1;
    }
    // QImage leaves new pixels uninitialised, so the white ground has to be painted before any
    // object.
    image.fill(0xFFFFFFFF);
    CDC dc;
    dc.AttachImage(&image, dpi);
    const int failed = render_all_objects(view, &dc, margin.cx, margin.cy, dpi);
    dc.DeleteDC();
    if (!platform::BmpWriter::save(image, path)) {
        report("The picture could not be written: ", path);
        return 1;
    }
    // Tested after the save, so a picture with some objects missing is still written to `path`
    // although the result is 1.
    if (failed) {
        report("Some objects could not be drawn into the exported picture.");
        return 1;
    }
    return 0;
}

} // namespace zelmark
