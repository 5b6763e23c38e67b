// A full redraw of a label with 500 mixed objects (lines, ellipses, rectangles, texts, pictures)
// through the editing controllers into an image the size of a 1920 x 1080 view; and the same view
// painted by the canvas controller (background, layers, every object and the selection marks) with
// 100 of the 500 objects barcodes of several symbologies.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/CDC.h"
#include "platform/printing/FakePrinterBackend.h"
#include "zelmark/barcode/CBarcodeBase.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/canvas/CCtrlAllDraw.h"
#include "zelmark/editing/CCanvasView.h"
#include "zelmark/editing/CCtrlDrawEllipse.h"
#include "zelmark/editing/CCtrlDrawImage.h"
#include "zelmark/editing/CCtrlDrawLine.h"
#include "zelmark/editing/CCtrlDrawRectangle.h"
#include "zelmark/editing/CCtrlDrawText.h"
#include "zelmark/editing/CEditingServices.h"
#include "zelmark/model/CZelmarkDoc.h"

using namespace zelmark;
using platform::CPoint;
using platform::CRect;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The share of the image's pixels that are not white, every fourth pixel of every fourth row.
double inked(const QImage& image) {
    long ink = 0, all = 0;
    for (int y = 0; y < image.height(); y += 4) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 4, ++all) ink += (row[x] & 0xFFFFFF) != 0xFFFFFF;
    }
    return static_cast<double>(ink) / static_cast<double>(all);
}

// Places `per_kind` objects of every kind in a grid over the view, each created by its controller.
void fill_label(CCanvasView& view, int per_kind, CCtrlDrawBase* (&controllers)[5]) {
    QImage scratch(kWidth, kHeight, QImage::Format_RGB32);
    platform::CDC dc;
    dc.AttachImage(&scratch);
    auto* lines = static_cast<CCtrlDrawLine*>(controllers[0]);
    auto* ellipses = static_cast<CCtrlDrawEllipse*>(controllers[1]);
    auto* rectangles = static_cast<CCtrlDrawRectangle*>(controllers[2]);
    for (int i = 0; i < per_kind; ++i) {
        const int x = 20 + (i % 20) * 94, y = 20 + (i / 20) * 200;
        auto drag = [&](CCtrlDrawBase* c, CPoint from, CPoint to) {
            c->on_create_button_down(&dc, &view, from);
            c->on_create_mouse_move(&dc, &view, to);
            c->on_create_button_up(&dc, &view, to);
        };
        drag(lines, {x, y}, {x + 80, y + 30});
        drag(ellipses, {x, y + 40}, {x + 80, y + 80});
        drag(rectangles, {x, y + 90}, {x + 80, y + 120});
        controllers[3]->on_create_button_down(&dc, &view, {x + 40, y + 140});
        controllers[4]->on_create_button_down(&dc, &view, {x, y + 150});
    }
}

void BM_RedrawLabelOf500Objects(benchmark::State& state) {
    const std::string home = (std::filesystem::temp_directory_path() / "zelmark-bench-canvas").string();
    std::filesystem::create_directories(home);
    setenv("ZELMARK_HOME", home.c_str(), 1);
    platform::FakePrinterBackend printers;
    auto& p = printers.add("Office", {{9, "A4", 2100, 2970}});
    p.dpi_x = p.dpi_y = 300;
    printers.default_name = "Office";
    platform::ScopedPrinterBackend printer_guard(&printers);
    CShellServices shell;
    CEditingServices editing;
    CBarcodeServices barcodes;
    CDataTreeServices trees;
    CZelmarkDoc doc({shell, editing, barcodes, trees});
    CCanvasView view(&doc);
    CCtrlDrawLine lines;
    CCtrlDrawEllipse ellipses;
    CCtrlDrawRectangle rectangles;
    CCtrlDrawText texts;
    CCtrlDrawImage pictures;
    CCtrlDrawBase* controllers[5] = {&lines, &ellipses, &rectangles, &texts, &pictures};
    fill_label(view, 100, controllers);

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    platform::CDC dc;
    dc.AttachImage(&image);
    const CRect clip(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        dc.FillSolidRect(clip, 0xFFFFFF);
        for (CCtrlDrawBase* c : controllers) c->draw_objects_by_mode(&dc, &view, 1.0, 0, 1, clip);
        dc.DeleteDC(); // ends the painting: every pixel is in the image
        benchmark::DoNotOptimize(image.constBits());
        dc.AttachImage(&image);
    }
    state.counters["objects"] = static_cast<double>(doc.all_objects.size());
    // 500 objects over the view: a few per cent of it inked, not nothing and not all.
    const double ink = inked(image);
    state.counters["inked"] = ink;
    if (doc.all_objects.size() != 500 || ink < 0.01 || ink > 0.5) state.SkipWithError("the label was not drawn");
}
BENCHMARK(BM_RedrawLabelOf500Objects)->Unit(benchmark::kMillisecond);

// 80 each of lines, ellipses, rectangles, texts and pictures and 100 barcodes of ten symbologies,
// made with the canvas's tools over a label that fills the view.
void BM_CanvasOnDrawOf500ObjectsWith100Barcodes(benchmark::State& state) {
    const std::string home = (std::filesystem::temp_directory_path() / "zelmark-bench-canvas").string();
    std::filesystem::create_directories(home);
    setenv("ZELMARK_HOME", home.c_str(), 1);
    platform::FakePrinterBackend printers;
    auto& p = printers.add("Office", {{9, "A4", 2100, 2970}});
    p.dpi_x = p.dpi_y = 300;
    printers.default_name = "Office";
    platform::ScopedPrinterBackend printer_guard(&printers);
    CShellServices shell;
    CEditingServices editing;
    CBarcodeControllerServices barcodes;
    CDataTreeServices trees;
    CBarcodeList::register_classes();

    CZelmarkDoc doc({shell, editing, barcodes, trees});
    doc.paper_format.label_setting.label_width = 190.0;
    doc.paper_format.label_setting.label_height = 105.0;
    CCanvasView view(&doc);
    view.client_rect = CRect(2400, 2400, 2400 + kWidth, 2400 + kHeight);
    CCtrlAllDraw canvas;
    canvas.attach_command_editor(&view);
    canvas.set_zoom(1.0);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    platform::CDC dc;
    dc.AttachImage(&image);
    dc.SetViewportOrg(-2400, -2400);

    auto drag = [&](CPoint from, CPoint to) {
        canvas.on_lbutton_down(&dc, &view, from.x, from.y);
        canvas.on_mouse_move(&dc, &view, to.x, to.y);
        canvas.on_lbutton_up(&dc, &view, to.x, to.y);
    };
    const int symbologies[] = {5, 3, 8, 20, 11, 4, 17, 6, 16, 1};
    for (int i = 0; i < 100; ++i) {
        const int x = 2510 + (i % 20) * 94, y = 2510 + (i / 20) * 200;
        canvas.use_line_tool();
        if (i < 80) drag({x, y}, {x + 80, y + 20});
        canvas.use_ellipse_tool();
        if (i < 80) drag({x, y + 25}, {x + 80, y + 55});
        canvas.use_rect_tool();
        if (i < 80) drag({x, y + 60}, {x + 80, y + 85});
        canvas.use_text_tool();
        if (i < 80) drag({x + 40, y + 95}, {x + 40, y + 95});
        canvas.use_image_tool();
        if (i < 80) drag({x, y + 105}, {x, y + 105});
        view.current_symbology = symbologies[i % 10];
        canvas.use_barcode_tool();
        drag({x, y + 130}, {x, y + 130});
        auto* b = dynamic_cast<CBarcodeBase*>(doc.all_objects.back());
        if (b) b->bar_height_mm = 5.0, b->narrow_width_mm = 0.254;
    }
    canvas.enter_select_mode(&dc, &view);
    // Argument 1: every object selected, so each redraw also draws 500 sets of marks.
    if (state.range(0) == 1) canvas.select_all(&dc, &view);
    else canvas.deselect_all(&dc, &view);
    int label_w = 0, label_h = 0;
    doc.paper_format.label_setting.get_width(&label_w);
    doc.paper_format.label_setting.get_height(&label_h);
    for (auto _ : state) {
        canvas.on_draw(&dc, &view, 2500, 2500, label_w, label_h);
        dc.DeleteDC(); // ends the painting: every pixel is in the image
        benchmark::DoNotOptimize(image.constBits());
        dc.AttachImage(&image);
        dc.SetViewportOrg(-2400, -2400);
    }
    state.counters["objects"] = static_cast<double>(doc.all_objects.size());
    state.counters["barcodes"] = static_cast<double>(doc.barcode_array.list.size());
    state.counters["selected"] = static_cast<double>(canvas.selection_count());
    const double ink = inked(image);
    state.counters["inked"] = ink;
    if (doc.all_objects.size() != 500 || doc.barcode_array.list.size() != 100 || ink < 0.02 || ink > 0.9)
        state.SkipWithError("the label was not drawn");
}
BENCHMARK(BM_CanvasOnDrawOf500ObjectsWith100Barcodes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
