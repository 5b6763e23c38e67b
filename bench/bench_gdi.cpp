// Device-context operations the label drawing leans on: module rectangles of a 2-D symbol,
// turning a label bitmap pixel by pixel, and rotated text.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

using namespace platform;

namespace {

bool dark(const CDC& dc, int x, int y) { return dc.GetPixel(x, y) == RGB(0, 0, 0); }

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
    // Each module whole: its corners dark or light as the pattern says.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool on = (x * 7 + y * 3) % 5 < 2;
            if (dark(label.dc, x * m, y * m) != on || dark(label.dc, x * m + m - 1, y * m + m - 1) != on) {
                state.SkipWithError("a module is drawn wrong");
                return;
            }
        }
}
BENCHMARK(BM_MatrixModules)->Unit(benchmark::kMillisecond);

void BM_TurnBitmapPixelByPixel(benchmark::State& state) {
    const int w = 799, h = 400; // 100 x 50 mm at 203 dpi
    Label src(w, h), dst(h, w);
    src.dc.FillSolidRect(0, 0, 10, 20, RGB(0, 0, 0)); // a mark at the top left, taller than wide
    for (auto _ : state)
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) dst.dc.BitBlt(h - 1 - j, i, 1, 1, &src.dc, i, j, SRCCOPY);
    // Turned a quarter clockwise: the mark at the top right, wider than tall.
    if (!dark(dst.dc, h - 1, 0) || !dark(dst.dc, h - 20, 9) || dark(dst.dc, h - 21, 0) || dark(dst.dc, h - 1, 10) ||
        dark(dst.dc, 0, 0))
        state.SkipWithError("the bitmap was not turned");
}
BENCHMARK(BM_TurnBitmapPixelByPixel)->Unit(benchmark::kMillisecond);

void BM_RotatedText(benchmark::State& state) {
    Label label(800, 800);
    CFont font;
    font.CreateFont(-50, 0, 900, 0, 400, 0, 0, 0, 0, 4, 1, 2, 0, "Liberation Sans");
    label.dc.SelectObject(&font);
    label.dc.SetTextAlign(TA_CENTER | TA_TOP);
    for (auto _ : state) label.dc.TextOut(400, 400, "0123456789 ABCDEFGH");
    // Turned a quarter counter-clockwise: the ink is a tall, narrow band.
    int top = 800, bottom = -1, left = 800, right = -1;
    for (int y = 0; y < 800; y += 2)
        for (int x = 0; x < 800; x += 2)
            if (dark(label.dc, x, y))
                top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x),
                right = std::max(right, x);
    if (bottom < 0 || bottom - top < 3 * (right - left)) state.SkipWithError("the text was not drawn upright");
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
