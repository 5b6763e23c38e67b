// Code 128 symbols of 12 characters encoded and painted into 1-bit images, beside libzint's
// ZBarcode_Encode_and_Buffer on the same data, in the same run: compare the items per second.
// Before timing, the first symbols are painted both straight into the bitmap and through the
// painter, which must give the same pixels.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include <string>
#include <vector>
#include <zint.h>

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "zelmark/barcode_controllers/CCtrlBarcode_Code128.h"
#include "zelmark/model/CDataSource_ScreenData.h"

namespace {

constexpr int kSymbols = 10000;

// 12 characters each: digits, capitals and lower case letters in changing runs.
const std::vector<std::string>& data() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-./+";
        unsigned seed = 12345;
        for (int i = 0; i < kSymbols; ++i) {
            std::string s;
            for (int k = 0; k < 12; ++k) {
                seed = seed * 1103515245u + 12345u;
                // Runs of digits now and then, so that code set C is used too.
                const unsigned r = (seed >> 16) % 100;
                s += r < 40 ? static_cast<char>('0' + r % 10) : alphabet[(seed >> 8) % 66];
            }
            t.push_back(s);
        }
        return t;
    }();
    return texts;
}

// A memory context with a 1-bit bitmap and a Code 128 object to paint into it.
struct Code128Setup {
    platform::CDC dc;
    platform::CBitmap bitmap;
    zelmark::CCtrlBarcode_Code128 controller;
    zelmark::CBarcode_Code128 symbol;
    zelmark::CDataSourceBase* source = nullptr;

    Code128Setup() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(400, 120, 1, 1);
        dc.SelectObject(&bitmap);
        controller.init_new_barcode(&symbol, &dc, 10, 10, 1.0);
        symbol.narrow_width_mm = 0.2; // 2 pixels per module
        symbol.bar_height_mm = 10.0;
        symbol.readable_hidden = 1;
        source = symbol.data_sources.sources.front().get();
    }
    void paint(const std::string& text) {
        dc.PatBlt(0, 0, 400, 120, platform::WHITENESS);
        source->set_value(text);
        controller.draw_barcode(&dc, &symbol, 1.0);
    }
};

// Black pixels of a 1-bit image.
int black_pixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0;
    return n;
}

// The timed loop writes pixels straight into the bitmap: its first symbols must equal what the
// painter draws, and hold bars.
bool paints_as_the_painter() {
    Code128Setup direct, painter;
    for (std::size_t i = 0; i < 100; ++i) {
        direct.paint(data()[i]);
        platform::CDC::SetDirectPixels(false);
        painter.paint(data()[i]);
        platform::CDC::SetDirectPixels(true);
        const QImage& a = *direct.bitmap.image();
        if (a != *painter.bitmap.image() || black_pixels(a) == 0) return false;
    }
    return true;
}

void BM_ZelmarkCode128(benchmark::State& state) {
    if (!paints_as_the_painter()) {
        state.SkipWithError("pixels differ from the painter's");
        return;
    }
    Code128Setup setup;
    for (auto _ : state) {
        for (const std::string& text : data()) setup.paint(text);
        benchmark::DoNotOptimize(setup.bitmap.image());
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_ZelmarkCode128)->Unit(benchmark::kMillisecond);

void BM_ZintCode128(benchmark::State& state) {
    zint_symbol* symbol = ZBarcode_Create();
    for (auto _ : state) {
        for (const std::string& text : data()) {
            ZBarcode_Clear(symbol);
            symbol->symbology = BARCODE_CODE128;
            symbol->show_hrt = 0;
            symbol->scale = 1.0f; // 2 pixels per module
            symbol->height = 50.0f;
            ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()), 0);
            benchmark::DoNotOptimize(symbol->bitmap);
        }
    }
    ZBarcode_Delete(symbol);
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_ZintCode128)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
