// Two-dimensional symbols encoded and drawn through their controllers at screen zoom, as every
// redraw of the canvas does: the largest PDF417 symbol (1700 digits, 927 codewords), a text of
// 3000 characters that PDF417 refuses (the invalid mark alone drawn in its place), a QR Code of
// 300 characters and a MaxiCode symbol (its message file included).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <string>

#include "platform/gdi/CDC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_CodePdf417.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Maxi.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_QrCode.h"

namespace {

using namespace zelmark;

template <class Controller, class Object>
void draw_repeatedly(benchmark::State& state, const std::string& text, int size, void (*set)(Object&), int valid = 1) {
    QImage image(size, size, QImage::Format_RGB32);
    platform::CDC dc;
    dc.AttachImage(&image);
    Controller controller;
    Object symbol;
    controller.init_new_barcode(&symbol, &dc, 10, 10, 1.0);
    symbol.data_sources.set_value_at(0, text);
    if (set) set(symbol);
    for (auto _ : state) {
        image.fill(Qt::white);
        controller.draw_barcode(&dc, &symbol, 1.0);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (symbol.layout.valid != valid) state.SkipWithError("the symbol was not encoded as expected");
    dc.DeleteDC(); // ends the painting: every pixel is in the image
    // A symbol (or the invalid mark) is drawn: dark pixels, and light ones among them.
    long dark = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) dark += qGray(image.pixel(x, y)) < 128;
    if (dark < 200 || dark > static_cast<long>(size) * size * 3 / 4) state.SkipWithError("no symbol was drawn");
}

void set_pdf417(CBarcode_Pdf417& o) {
    o.narrow_width_mm = 0.1;
    o.row_height = 2.0;
}

void BM_Pdf417Largest(benchmark::State& state) {
    std::string digits;
    for (int i = 0; i < 1700; ++i) digits += static_cast<char>('0' + i * 7 % 10);
    draw_repeatedly<CCtrlBarcode_CodePdf417, CBarcode_Pdf417>(state, digits, 1600, set_pdf417);
}
BENCHMARK(BM_Pdf417Largest)->Unit(benchmark::kMillisecond);

void BM_Pdf417Refused3000(benchmark::State& state) {
    std::string text;
    for (int i = 0; text.size() < 3000; ++i) text += "Item " + std::to_string(i) + "; ";
    text.resize(3000);
    draw_repeatedly<CCtrlBarcode_CodePdf417, CBarcode_Pdf417>(state, text, 1600, set_pdf417, 0);
}
BENCHMARK(BM_Pdf417Refused3000)->Unit(benchmark::kMillisecond);

void BM_QrCode300(benchmark::State& state) {
    draw_repeatedly<CCtrlBarcode_QrCode, CBarcode_QrCode>(state, std::string(300, 'Q'), 600, nullptr);
}
BENCHMARK(BM_QrCode300)->Unit(benchmark::kMillisecond);

void BM_MaxiCode(benchmark::State& state) {
    draw_repeatedly<CCtrlBarcode_Maxi, CBarcode_MaxiCode>(
        state, "152382802", 400, [](CBarcode_MaxiCode& o) { o.data_sources.set_value_at(1, "840"); });
}
BENCHMARK(BM_MaxiCode)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
