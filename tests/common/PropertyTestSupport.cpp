#include "tests/common/PropertyTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "platform/gdi/CRgn.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/editing/CCommandEditor.h"
#include "zelmark/properties/CDrawTabCtrl.h"
#include "zelmark/properties/CPropertyPage.h"

namespace proptest {

using namespace zelmark;
using platform::CPoint;
using platform::CRect;

void SheetHost::run_property_sheet(CPropertySheetRequest& request) {
    ++sheets;
    tabs.clear();
    platform::RecordingSink* sink = dynamic_cast<platform::RecordingSink*>(&platform::message_sink());
    std::function<void(const std::string&)> previous;
    if (sink) {
        previous = sink->on_dialog;
        sink->on_dialog = [this, previous](const std::string& name) {
            if (name != "CDrawPropertySheet") {
                if (previous) previous(name);
                return;
            }
            CDrawPropertySheet* sheet = CDrawPropertySheet::running();
            ASSERT_NE(sheet, nullptr);
            for (int i = 0; i < sheet->GetTabControl()->count(); ++i)
                tabs.push_back(sheet->GetTabControl()->tabText(i).toStdString());
            if (script) script(*sheet);
        };
    }
    runner.run_property_sheet(request);
    target_after = request.request.target;
    if (sink) sink->on_dialog = previous;
}

Board::Board(Environment& e) : env(e), doc(e.services), view(&doc), screen(1240, 1760, QImage::Format_RGB32) {
    env.shell.active = &doc;
    view.client_rect = CRect(2400, 2400, 3640, 4160);
    screen.fill(0xFFFFFFFF);
    dc.AttachImage(&screen);
    dc.SetViewportOrg(-2400, -2400);
    view.canvas = &canvas;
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
    canvas.on_lbutton_down(&dc, &view, x0, y0);
    for (int i = 1; i <= 4; ++i) canvas.on_mouse_move(&dc, &view, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
    canvas.on_lbutton_up(&dc, &view, x1, y1);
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
    paint();
    return doc.all_objects.size() > before ? doc.all_objects.back() : nullptr;
}

CDrawBase* Board::make_barcode(int symbology, int x, int y, const std::string& data) {
    view.current_symbology = symbology;
    canvas.use_barcode_tool();
    const std::size_t before = doc.all_objects.size();
    click(x, y);
    canvas.enter_select_mode(&dc, &view);
    if (doc.all_objects.size() == before) return nullptr;
    auto* b = dynamic_cast<CBarcodeBase*>(doc.all_objects.back());
    if (b && !data.empty()) b->data_sources.set_value_at(0, data);
    paint();
    return b;
}

void Board::select(const std::vector<CDrawBase*>& objects) {
    canvas.deselect_all(&dc, &view);
    for (CDrawBase* o : objects) {
        CCtrlDrawBase* c = canvas.get_controller(o->get_type());
        ASSERT_NE(c, nullptr);
        c->set_object_selected(o, 1);
    }
    paint();
}

namespace {

// A point on the object where the canvas's hit test finds it.
bool point_on(CCtrlAllDraw& canvas, CDrawBase* target, CPoint* out) {
    CRect b;
    target->get_bounds(&b, 1.0, 0);
    b.NormalizeRect();
    for (int y = b.top; y <= b.bottom; y += 1)
        for (int x = b.left; x <= b.right; x += 1) {
            CDrawBase* hit = nullptr;
            if (canvas.hit_test_objects(x, y, &hit) && hit == target) {
                *out = CPoint(x, y);
                return true;
            }
        }
    return false;
}

} // namespace

void Board::properties(CDrawBase* target, std::function<void(CDrawPropertySheet&)> script) {
    CPoint at;
    ASSERT_TRUE(point_on(canvas, target, &at)) << "no point on the target";
    host.script = std::move(script);
    canvas.on_lbutton_dblclk(&dc, &view, at.x, at.y);
    host.script = nullptr;
    paint();
}

void Board::default_properties(int kind, std::function<void(CDrawPropertySheet&)> script) {
    host.script = std::move(script);
    canvas.edit_template_properties(&view, kind);
    canvas.show_property_sheet(&view, 0);
    host.script = nullptr;
    paint();
}

std::string Board::save() {
    doc.save_list.clear();
    for (auto* o : doc.all_objects)
        if (!o->deleted) doc.save_list.push_back(o);
    platform::CArchive ar(platform::CArchive::store);
    doc.Serialize(ar);
    return ar.GetBuffer();
}

int Board::steps() { return doc.undo_manager ? static_cast<int>(doc.undo_manager->undo_list.size()) : 0; }

CPropertyPage* show_page(CDrawPropertySheet& sheet, int kind) {
    CPropertyPage* p = sheet.page_in_slot(kind);
    if (!p) return nullptr;
    const int index = sheet.GetPageIndex(p);
    if (index >= 0) sheet.SetActivePage(index);
    return p;
}

void type_text(QWidget* edit, const std::string& text) {
    if (auto* e = dynamic_cast<QLineEdit*>(edit)) {
        e->setFocus();
        e->selectAll();
        e->del();
        for (char c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(e, &press);
        }
        if (text.empty()) emit e->textEdited(QString());
    } else if (auto* p = dynamic_cast<QPlainTextEdit*>(edit)) {
        p->setPlainText(QString::fromStdString(text));
    }
}

} // namespace proptest
