#include "tests/common/CanvasTestSupport.h"

#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/editing/CCommandEditor.h"

namespace canvastest {

using namespace zelmark;
using platform::CPoint;
using platform::CRect;

Board::Board(Environment& e) : env(e), doc(e.services), view(&doc), screen(1240, 1760, QImage::Format_RGB32) {
    env.shell.active = &doc;
    view.client_rect = CRect(2400, 2400, 3640, 4160);
    screen.fill(0xFFFFFFFF);
    dc.AttachImage(&screen);
    dc.SetViewportOrg(-2400, -2400);
    canvas.set_view_services(&view.object_view());
    canvas.set_host(&host);
    canvas.attach_command_editor(&view);
    canvas.set_zoom(1.0);
    canvas.set_printer_dot_size(static_cast<float>(25.4 / 300));
    paint();
}

Board::~Board() {
    dc.DeleteDC();
    if (env.shell.active == &doc) env.shell.active = nullptr;
}

void Board::paint() {
    platform::CSize margin, label;
    CCtrlLabelFormat format;
    format.get_label_extent(&view, &margin, &label);
    canvas.on_draw(&dc, &view, margin.cx, margin.cy, label.cx, label.cy);
}

void Board::drag(int x0, int y0, int x1, int y1) {
    press(x0, y0);
    for (int i = 1; i <= 4; ++i) move(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
    release(x1, y1);
}

CDrawBase* Board::make(const char* tool, int x0, int y0, int x1, int y1) {
    const std::string t = tool;
    if (t == "line") canvas.use_line_tool();
    else if (t == "rect") canvas.use_rect_tool();
    else if (t == "ellipse") canvas.use_ellipse_tool();
    else if (t == "text") canvas.use_text_tool();
    else if (t == "image") canvas.use_image_tool();
    const std::size_t before = doc.all_objects.size();
    if (t == "text" || t == "image") click(x0, y0);
    else drag(x0, y0, x1, y1);
    canvas.enter_select_mode(&dc, &view);
    return doc.all_objects.size() > before ? doc.all_objects.back() : nullptr;
}

CDrawBase* Board::make_barcode(int symbology, int x, int y, const std::string& data) {
    view.current_symbology = symbology;
    canvas.use_barcode_tool();
    const std::size_t before = doc.all_objects.size();
    click(x, y);
    canvas.enter_select_mode(&dc, &view);
    if (doc.all_objects.size() == before) {
        // Without a barcode controller on the canvas: the document's object with its defaults.
        CDrawBase* o = doc.add_object(CDrawBase::kBarcode, symbology);
        auto* b = dynamic_cast<CBarcodeBase*>(o);
        std::unique_ptr<CCtrlBarcodeBase> c = CSymbologyControllers::create(symbology);
        if (!b || !c) return nullptr;
        c->init_new_barcode(b, nullptr, x, y, 1.0);
    }
    auto* b = dynamic_cast<CBarcodeBase*>(doc.all_objects.back());
    if (b && !data.empty()) b->data_sources.set_value_at(0, data);
    return b;
}

CPoint Board::find_handle_in(int low, int high, int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const int code = canvas.set_handle_cursor(x, y);
            if (code >= low && code <= high) return CPoint(x, y);
        }
    return CPoint();
}

std::string Board::save() {
    doc.save_list.clear();
    for (auto* o : doc.all_objects)
        if (!o->deleted) doc.save_list.push_back(o);
    platform::CArchive ar(platform::CArchive::store);
    doc.Serialize(ar);
    return ar.GetBuffer();
}

unsigned Board::pixel(int x, int y) {
    dc.DeleteDC(); // ends the painting: every pixel is in the image
    const unsigned p = screen.pixel(x - 2400, y - 2400) & 0xFFFFFF;
    dc.AttachImage(&screen);
    dc.SetViewportOrg(-2400, -2400);
    return p;
}

int Board::steps() { return doc.undo_manager ? static_cast<int>(doc.undo_manager->undo_list.size()) : 0; }

} // namespace canvastest
