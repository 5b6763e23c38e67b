// A full redraw of a label with 500 mixed objects (lines, ellipses, rectangles, texts, pictures)
// through the editing controllers into an image the size of a 1920 x 1080 view.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/CDC.h"
#include "platform/printing/FakePrinterBackend.h"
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
    CEditingServices editing;
    CanvasServices::Scoped canvas_guard(&editing);

    CZelmarkDoc doc;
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
}
BENCHMARK(BM_RedrawLabelOf500Objects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
