// Device-context operations the label drawing leans on: module rectangles of a 2-D symbol,
// turning a label bitmap pixel by pixel, and rotated text.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

using namespace platform;

namespace {

struct Label {
    CDC screen, dc;
    CBitmap bmp;
    Label(int w, int h) {
        screen.CreateDC("DISPLAY");
        dc.CreateCompatibleDC(&screen);
        bmp.CreateCompatibleBitmap(&screen, w, h);
        dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
};

void BM_MatrixModules(benchmark::State& state) {
    Label label(800, 800);
    CBrush black(RGB(0, 0, 0));
    label.dc.SelectObject(&black);
    const int n = 57, m = 12; // a version 10 QR symbol, 12-dot modules
    for (auto _ : state) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if ((x * 7 + y * 3) % 5 < 2) label.dc.Rectangle(x * m, y * m, x * m + m, y * m + m);
    }
}
BENCHMARK(BM_MatrixModules)->Unit(benchmark::kMillisecond);

void BM_TurnBitmapPixelByPixel(benchmark::State& state) {
    const int w = 799, h = 400; // 100 x 50 mm at 203 dpi
    Label src(w, h), dst(h, w);
    for (auto _ : state)
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) dst.dc.BitBlt(h - 1 - j, i, 1, 1, &src.dc, i, j, SRCCOPY);
}
BENCHMARK(BM_TurnBitmapPixelByPixel)->Unit(benchmark::kMillisecond);

void BM_RotatedText(benchmark::State& state) {
    Label label(800, 800);
    CFont font;
    font.CreateFont(-50, 0, 900, 0, 400, 0, 0, 0, 0, 4, 1, 2, 0, "Liberation Sans");
    label.dc.SelectObject(&font);
    label.dc.SetTextAlign(TA_CENTER | TA_TOP);
    for (auto _ : state) label.dc.TextOut(400, 400, "0123456789 ABCDEFGH");
}
BENCHMARK(BM_RotatedText)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
