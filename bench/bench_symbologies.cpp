// One symbol of each symbology family made from its data, like for like with libzint: ours
// through its controller into a 1-bit bitmap against zint's ZBarcode_Encode_and_Buffer with
// OUT_BUFFER_INTERMEDIATE (one byte a module), and ours into a 32-bit image against zint's
// 24-bit buffer. Both sides draw one pixel a module without readable text, a fresh symbol every
// time (ours into a cleared bitmap of the size of zint's, zint into the buffer it allocates), the
// same extent on both sides (MaxiCode about it: ours fits inside zint's). Before timing, each
// family's symbols are checked to be the same on both sides: read back by ZXing to the same
// text, or the same bars. Prints zint's time over ours for each family and kind of bitmap
// (higher is better; at least 1 is the aim): the median and the spread of the repetitions, wall
// clock and CPU. Run pinned to one core with repetitions, for example
//   taskset -c 2 build-bench/bench/bench_symbologies --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <zint.h>

#include "bench/PeerRatios.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "zelmark/barcode/Barcodes.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CDataSource_ScreenData.h"

namespace {

using namespace zelmark;

struct Family {
    const char* name;
    int type;                               // our symbology index
    std::string data;                       // the data text (the first data source)
    std::function<void(CBarcodeBase&)> set; // our options
    int zint_symbology;                     // and zint's
    std::function<void(zint_symbol*)> zint_set;
    std::string zint_data;
    ZXing::BarcodeFormat format; // None: compare bars instead of reading
};

const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {"Code128", symbology::kCode128, "Zelmark 0042",
         [](CBarcodeBase& o) { static_cast<CBarcode_Code128&>(o).code_set_mode = CBarcode_Code128::kAuto; },
         BARCODE_CODE128, nullptr, "Zelmark 0042", ZXing::BarcodeFormat::Code128},
        {"Code39", symbology::kCode39, "CODE-39 TEST", nullptr, BARCODE_CODE39, nullptr, "CODE-39 TEST",
         ZXing::BarcodeFormat::Code39},
        // zint's guards reach five modules below the data bars.
        {"EAN13", symbology::kEAN13, "590123412345", [](CBarcodeBase& o) { o.guard_extension_mm = 0.5; }, BARCODE_EANX,
         nullptr, "590123412345", ZXing::BarcodeFormat::EAN13},
        {"PDF417", symbology::kPdf417, "Zelmark prints labels: PDF417 of 60 characters, level three.",
         [](CBarcodeBase& o) {
             auto& p = static_cast<CBarcode_Pdf417&>(o);
             p.auto_columns = 0, p.columns() = 5;
             p.auto_level = 0, p.security_level() = 3;
             p.row_height = 4.0; // rows of three pixels, as zint's
         },
         BARCODE_PDF417,
         [](zint_symbol* s) {
             s->option_1 = 3;
             s->option_2 = 5;
         },
         "Zelmark prints labels: PDF417 of 60 characters, level three.", ZXing::BarcodeFormat::PDF417},
        {"QRCode", symbology::kQrCode, "QR Code, thirty characters: M",
         [](CBarcodeBase& o) { static_cast<CBarcode_QrCode&>(o).error_level = 0; }, BARCODE_QRCODE,
         [](zint_symbol* s) { s->option_1 = 2; }, "QR Code, thirty characters: M", ZXing::BarcodeFormat::QRCode},
        {"DataMatrix", symbology::kDataMatrix, "Data Matrix of 30 characters..", nullptr, BARCODE_DATAMATRIX,
         [](zint_symbol* s) { s->option_3 = DM_SQUARE; }, "Data Matrix of 30 characters..",
         ZXing::BarcodeFormat::DataMatrix},
        {"RoyalMail", symbology::kRM4SCC, "SN34RD1A", nullptr, BARCODE_RM4SCC, nullptr, "SN34RD1A",
         ZXing::BarcodeFormat::None},
        // MaxiCode is drawn at its fixed size: ours at the zoom that makes its box about as large
        // as zint's bitmap; the same symbol is the same dark modules of the 33 x 30 grid.
        {"MaxiCode", symbology::kMaxiCode, "152382802",
         [](CBarcodeBase& o) {
             o.data_sources.set_value_at(1, "840");
             o.data_sources.set_value_at(2, "001");
         },
         BARCODE_MAXICODE,
         [](zint_symbol* s) {
             s->option_1 = 2;
             std::strcpy(s->primary, "152382802840001");
         },
         std::string("\x04"), ZXing::BarcodeFormat::None},
    };
    return list;
}

// A new object of the family's symbology with the controller's defaults at the top left corner,
// one pixel a module at zoom 1 and no readable text.
struct Ours {
    std::unique_ptr<CCtrlBarcodeBase> controller;
    std::unique_ptr<CBarcodeBase> object;

    explicit Ours(const Family& f) : controller(CSymbologyControllers::create(f.type)) {
        object.reset(static_cast<CBarcodeBase*>(CBarcodeList::get(f.type)->cls->CreateObject()));
        controller->init_new_barcode(object.get(), nullptr, 0, 0, 1.0);
        object->data_sources.set_value_at(0, f.data);
        object->readable_hidden = 1;
        object->narrow_width_mm = 0.1;
        object->bar_height_mm = f.type == symbology::kRM4SCC ? 0.8 : 4.0;
        if (f.set) f.set(*object);
        if (f.type == symbology::kMaxiCode) zoom = kMaxiZoom;
    }
    void draw(platform::CDC& dc) { controller->draw_barcode(&dc, object.get(), zoom); }
    double zoom = 1.0;
    // 131 x 132 pixels, inside zint's 149 x 133 at one pixel a module.
    static constexpr double kMaxiZoom = 0.5;
};

// A memory context on a 1-bit bitmap, or on a 32-bit image.
struct Target {
    platform::CDC dc;
    platform::CBitmap bitmap;
    QImage image;
    int width, height;
    bool mono;

    Target(int w, int h, bool one_bit) : width(w), height(h), mono(one_bit) {
        if (mono) {
            dc.CreateCompatibleDC(nullptr);
            bitmap.CreateBitmap(w, h, 1, 1);
            dc.SelectObject(&bitmap);
        } else {
            image = QImage(w, h, QImage::Format_RGB32);
            dc.AttachImage(&image);
        }
    }
    ~Target() { dc.DeleteDC(); }
    void clear() { dc.PatBlt(0, 0, width, height, platform::WHITENESS); }
    // With a quiet zone of ten pixels, as zint_picture.
    QImage picture() const {
        const QImage bits = mono ? bitmap.image()->convertToFormat(QImage::Format_RGB32) : image;
        QImage img(width + 20, height + 20, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int y = 0; y < height; ++y)
            std::memcpy(img.scanLine(y + 10) + 10 * 4, bits.constScanLine(y), std::size_t(width) * 4);
        return img;
    }
};

// zint's symbol of the family at one pixel a module (scale 0.5), without readable text; MaxiCode's
// structured message of mode 2 is the primary message and an empty secondary one.
void zint_encode(zint_symbol* s, const Family& f, bool intermediate) {
    ZBarcode_Clear(s);
    s->symbology = f.zint_symbology;
    s->show_hrt = 0;
    s->scale = 0.5f;
    s->input_mode = DATA_MODE;
    if (f.zint_symbology == BARCODE_RM4SCC) s->height = 8.0f;
    else if (f.zint_symbology != BARCODE_PDF417 && f.zint_symbology != BARCODE_MAXICODE) s->height = 40.0f;
    s->output_options = intermediate ? OUT_BUFFER_INTERMEDIATE : 0;
    if (f.zint_set) f.zint_set(s);
    ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(f.zint_data.data()),
                               static_cast<int>(f.zint_data.size()), 0);
}

// The size of zint's bitmap of the family: our bitmap's.
QSize zint_size(const Family& f) {
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    zint_encode(symbol.get(), f, false);
    return QSize(symbol->bitmap_width, symbol->bitmap_height);
}

QImage zint_picture(const zint_symbol* s) {
    QImage img(s->bitmap_width + 20, s->bitmap_height + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < s->bitmap_height; ++y)
        for (int x = 0; x < s->bitmap_width; ++x)
            if (s->bitmap[(y * s->bitmap_width + x) * 3] == 0) img.setPixel(x + 10, y + 10, qRgb(0, 0, 0));
    return img;
}

std::string read(const QImage& image, ZXing::BarcodeFormat format) {
    // Four pixels a module: the reader wants more than one.
    const QImage gray = image.scaled(image.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

// The bars of a 4-state picture: 'c' full, 'a' ascender, 'd' descender, 't' tracker, read from
// the columns that hold dark pixels.
std::string four_state_bars(const QImage& img) {
    int top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) top = std::min(top, y), bottom = std::max(bottom, y);
    std::string bars;
    bool in_bar = false;
    for (int x = 0; x < img.width(); ++x) {
        int first = -1, last = -1;
        for (int y = 0; y < img.height(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0) first = y;
                last = y;
            }
        if (first < 0) {
            in_bar = false;
            continue;
        }
        if (in_bar) continue;
        in_bar = true;
        const bool up = first == top, down = last == bottom;
        bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return bars;
}

// The dark modules of our last MaxiCode encoding and of zint's symbol, as "row,column" lines.
std::string maxi_modules(const CBarcode_MaxiCode& o) {
    std::string out;
    for (int i = 0; i + 1 < o.layout.maxi.point_count; ++i) {
        const int r = (o.layout.maxi.ys[i] - 1) / 9, c = (o.layout.maxi.xs[i] - 5 * (r % 2)) / 10;
        out += std::to_string(r) + "," + std::to_string(c) + "\n";
    }
    return out;
}

std::string maxi_modules(const zint_symbol* s) {
    std::string out;
    for (int r = 0; r < s->rows; ++r)
        for (int c = 0; c < s->width; ++c)
            if ((s->encoded_data[r][c / 8] >> (c % 8)) & 1) out += std::to_string(r) + "," + std::to_string(c) + "\n";
    return out;
}

// Each family's symbols the same on both sides, in both kinds of bitmap.
bool same_symbols(std::string* why) {
    bool ok = true;
    for (const Family& f : families()) {
        // A fresh symbol: ZBarcode_Clear keeps the options of the family before.
        std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
        zint_symbol* z = symbol.get();
        zint_encode(z, f, false);
        const QImage theirs = zint_picture(z);
        for (bool mono : {true, false}) {
            Ours ours(f);
            Target t(z->bitmap_width, z->bitmap_height, mono);
            t.clear();
            ours.draw(t.dc);
            const QImage mine = t.picture();
            if (f.type == symbology::kMaxiCode) {
                const auto& o = static_cast<const CBarcode_MaxiCode&>(*ours.object);
                if (o.layout.valid != 1 || maxi_modules(o).empty() || maxi_modules(o) != maxi_modules(z)) {
                    *why += std::string(f.name) + ": " + std::to_string(o.layout.maxi.point_count) + " points, valid " +
                            std::to_string(o.layout.valid) + ", " + o.layout.error_text + "; zint " +
                            std::to_string(z->rows) + " rows: " + z->errtxt + "\n";
                    ok = false;
                }
                continue;
            }
            const std::string a = f.format == ZXing::BarcodeFormat::None ? four_state_bars(mine) : read(mine, f.format);
            const std::string b =
                f.format == ZXing::BarcodeFormat::None ? four_state_bars(theirs) : read(theirs, f.format);
            if (a != b || a == "<none>" || a.empty()) {
                *why += std::string(f.name) + (mono ? " 1-bit: " : " 32-bit: ") + a + " / zint: " + b + "\n";
                ok = false;
            }
        }
    }
    return ok;
}

void BM_Ours(benchmark::State& state, const Family& f, bool mono) {
    Ours ours(f);
    const QSize size = zint_size(f);
    Target t(size.width(), size.height(), mono);
    for (auto _ : state) {
        t.clear();
        ours.draw(t.dc);
        benchmark::DoNotOptimize(mono ? t.bitmap.image() : &t.image);
    }
}

void BM_Zint(benchmark::State& state, const Family& f, bool intermediate) {
    zint_symbol* z = ZBarcode_Create();
    for (auto _ : state) {
        zint_encode(z, f, intermediate);
        benchmark::DoNotOptimize(z->bitmap);
    }
    ZBarcode_Delete(z);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    std::string why;
    if (!same_symbols(&why)) {
        std::fprintf(stderr, "the symbols differ from zint's:\n%s", why.c_str());
        return 1;
    }
    for (const Family& f : families()) {
        const std::string n = f.name;
        benchmark::RegisterBenchmark(("Ours1Bit/" + n).c_str(), BM_Ours, f, true);
        benchmark::RegisterBenchmark(("ZintIntermediate/" + n).c_str(), BM_Zint, f, true);
        benchmark::RegisterBenchmark(("Ours32Bit/" + n).c_str(), BM_Ours, f, false);
        benchmark::RegisterBenchmark(("Zint24Bit/" + n).c_str(), BM_Zint, f, false);
    }
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Every line says "ratio": bench/run-pinned shows the lines of each process that do.
    std::printf("\nratio %-11s %-24s %-24s %-24s %-24s\n", "zint/ours", "1-bit wall", "1-bit CPU", "32-bit wall",
                "32-bit CPU");
    for (const Family& f : families()) {
        const std::string n = f.name;
        std::printf("ratio %-11s %-24s %-24s %-24s %-24s\n", f.name,
                    bench::ratios(reporter.wall["ZintIntermediate/" + n], reporter.wall["Ours1Bit/" + n]).c_str(),
                    bench::ratios(reporter.cpu["ZintIntermediate/" + n], reporter.cpu["Ours1Bit/" + n]).c_str(),
                    bench::ratios(reporter.wall["Zint24Bit/" + n], reporter.wall["Ours32Bit/" + n]).c_str(),
                    bench::ratios(reporter.cpu["Zint24Bit/" + n], reporter.cpu["Ours32Bit/" + n]).c_str());
    }
    return 0;
}
