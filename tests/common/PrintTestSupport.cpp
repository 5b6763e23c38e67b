#include "tests/common/PrintTestSupport.h"
#include "tests/common/PrintJobOf.h"

#include "tests/common/OdbcRegistry.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/editing/CCtrlLabelFormat.h"

namespace printtest {

using namespace zelmark;

bool RecordingHost::ask_output_file(const std::string& document_name, std::string* path) {
    asked.push_back(document_name);
    if (files.empty()) return false;
    *path = files.front();
    files.pop_front();
    return !path->empty();
}

Label::Label(Environment& e) : env(e), doc(e.services), view(&doc), screen(1240, 1760, QImage::Format_RGB32) {
    env.shell.active = &doc;
    view.client_rect = platform::CRect(2400, 2400, 3640, 4160);
    screen.fill(0xFFFFFFFF);
    dc.AttachImage(&screen);
    dc.SetViewportOrg(-2400, -2400);
    canvas.set_view_services(&view.object_view());
    canvas.set_host(&canvas_host);
    canvas.attach_command_editor(&view);
    canvas.set_zoom(1.0);
    canvas.set_printer_dot_size(static_cast<float>(25.4 / 300));
    job = std::make_unique<CPrintJob>(testsupport::document_of(view), testsupport::canvas_geometry(), &host);
}

Label::~Label() {
    job.reset();
    dc.DeleteDC();
    if (env.shell.active == &doc) env.shell.active = nullptr;
}

void Label::layout(double paper_w, double paper_h, int rows, int columns, double label_w, double label_h,
                   double margin_left, double margin_top, double gap_h, double gap_v) {
    CPaperFormat& f = doc.paper_format;
    f.paper_width = paper_w;
    f.paper_height = paper_h;
    f.rows = rows;
    f.columns = columns;
    f.margin_left = f.margin_right = margin_left;
    f.margin_top = f.margin_bottom = margin_top;
    f.gap_h = gap_h;
    f.gap_v = gap_v;
    f.label_setting.label_width = label_w;
    f.label_setting.label_height = label_h;
}

CDrawBase* Label::make(const char* tool, int x0, int y0, int x1, int y1) {
    const std::string t = tool;
    if (t == "line") canvas.use_line_tool();
    else if (t == "rect") canvas.use_rect_tool();
    else if (t == "ellipse") canvas.use_ellipse_tool();
    else if (t == "text") canvas.use_text_tool();
    else if (t == "image") canvas.use_image_tool();
    const std::size_t before = doc.all_objects.size();
    canvas.on_lbutton_down(&dc, &view, x0, y0);
    if (t != "text" && t != "image")
        for (int i = 1; i <= 4; ++i) canvas.on_mouse_move(&dc, &view, x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
    canvas.on_lbutton_up(&dc, &view, t == "text" || t == "image" ? x0 : x1, t == "text" || t == "image" ? y0 : y1);
    canvas.enter_select_mode(&dc, &view);
    return doc.all_objects.size() > before ? doc.all_objects.back() : nullptr;
}

CDrawBase* Label::make_barcode(int symbology, int x, int y, const std::string& data) {
    view.current_symbology = symbology;
    canvas.use_barcode_tool();
    const std::size_t before = doc.all_objects.size();
    canvas.on_lbutton_down(&dc, &view, x, y);
    canvas.on_lbutton_up(&dc, &view, x, y);
    canvas.enter_select_mode(&dc, &view);
    if (doc.all_objects.size() == before) return nullptr;
    auto* b = dynamic_cast<CBarcodeBase*>(doc.all_objects.back());
    if (b && !data.empty()) b->data_sources.set_value_at(0, data);
    return b;
}

void Label::add_csv_database(const std::string& csv, const std::string& name) {
    const auto path = dir / (name + ".txt");
    testsupport::write_file(path, csv);
    auto* db = static_cast<zelfeed::CEachDataBase_File*>(doc.database_set.NewEachDataBase_Base(6));
    db->alias = name;
    db->first_row_names = 1;
    db->get_setting_from_wizard(path.string(), ",");
    zelfeed::CEachTable* t = nullptr;
    db->create_table(zelfeed::TableInfo{name + ".txt", "TABLE", ""}, name, &t);
}

} // namespace printtest
