// Glyphcast's draw against libzint, like for like: one symbol of each symbology family with its
// readable text into a colour bitmap. Ours: a caller's display record (filled once, as a caller
// keeps it) drawn by glyphcast::draw into a white 32-bit image of the size of zint's bitmap, one
// dot a module; zint: ZBarcode_Encode_and_Buffer with its readable text into the 24-bit buffer
// it allocates, two pixels a module. Before timing, each family's two pictures are checked: read
// back by ZXing to the same text (the four-state bars compared for Royal Mail), and, where zint
// draws readable text, both show dark pixels below the bars. Prints zint's time over ours for
// each family (higher is better; at least 1 is the aim). Run pinned to one core, for example
//   taskset -c 2 build-bench/bench/bench_glyphcast --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true
// For instruction counts, `--calls=N --only=Ours/Code128` (or Zint/...) makes N calls of one side
// after the checks and exits: run it under callgrind for two N and take the difference.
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
#include "glyphcast/Glyphcast.h"
#include "platform/gdi/CDC.h"

namespace {

struct Family {
    const char* name;
    const char* key;     // Glyphcast's symbology key
    std::string data;    // the data on both sides
    const char* special; // Glyphcast's option string
    int dpi;             // the record's resolution: two dots a module at narrow width 2
    const char* narrow;
    const char* wide;
    const char* height; // bar height in hundredths of an inch
    int zint_symbology;
    std::function<void(zint_symbol*)> zint_set;
    ZXing::BarcodeFormat format; // None: compare the four-state bars
    bool text;                   // zint draws readable text
    std::string zint_data = {};  // zint's data when not the same bytes
};

const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {"Code128", "e", "Zelmark 0042", "AUTOSET", 200, "2", "0", "40", BARCODE_CODE128, nullptr,
         ZXing::BarcodeFormat::Code128, true},
        {"Code39", "a", "CODE-39 TEST", "**000", 200, "2", "4", "40", BARCODE_CODE39, nullptr,
         ZXing::BarcodeFormat::Code39, true},
        {"EAN13", "f", "590123412345", "", 200, "2", "0", "40", BARCODE_EANX, nullptr, ZXing::BarcodeFormat::EAN13,
         true},
        {"QRCode", "QrCode", "QR Code, thirty characters: M", "0M00", 200, "2", "0", "0", BARCODE_QRCODE,
         [](zint_symbol* s) { s->option_1 = 2; }, ZXing::BarcodeFormat::QRCode, false},
        {"DataMatrix", "W1c", "Data Matrix of 30 characters..", "AUTOSQ", 200, "2", "0", "0", BARCODE_DATAMATRIX,
         [](zint_symbol* s) { s->option_3 = DM_SQUARE; }, ZXing::BarcodeFormat::DataMatrix, false},
        {"RoyalMail", "RM4SCC", "SN34RD1A", "0", 200, "2", "0", "8", BARCODE_RM4SCC, nullptr,
         ZXing::BarcodeFormat::None, false},
        // MaxiCode has its fixed size: ours at the resolution that makes it about zint's. Our
        // message ends with an end of transmission, which zint is given as data.
        {"MaxiCode", "u", "Glyphcast MaxiCode 4", "4", 280, "1", "0", "0", BARCODE_MAXICODE,
         [](zint_symbol* s) { s->option_1 = 4; }, ZXing::BarcodeFormat::MaxiCode, false,
         std::string("Glyphcast MaxiCode 4\x04")},
    };
    return list;
}

// zint's symbol of the family at two pixels a module (scale 1: below it zint leaves out the
// readable text) with its readable text.
void zint_encode(zint_symbol* s, const Family& f) {
    ZBarcode_Clear(s);
    s->symbology = f.zint_symbology;
    s->show_hrt = 1;
    s->scale = 1.0f;
    s->input_mode = DATA_MODE;
    if (f.zint_symbology == BARCODE_RM4SCC) s->height = 8.0f;
    else if (f.zint_symbology != BARCODE_MAXICODE && f.format != ZXing::BarcodeFormat::QRCode &&
             f.format != ZXing::BarcodeFormat::DataMatrix)
        s->height = 40.0f;
    s->output_options = 0;
    if (f.zint_set) f.zint_set(s);
    const std::string& data = f.zint_data.empty() ? f.data : f.zint_data;
    ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()),
                               0);
}

// The record a caller fills: the symbol's top-left corner at the label's top-left corner.
glyphcast::_s_displaybarcode_param record(const Family& f) {
    glyphcast::_s_displaybarcode_param p;
    p.dpi = f.dpi;
    // A label of 254 mm is 10 inches: the bars' bottom `row` dots above its bottom edge.
    p.label_width_mm = 254;
    p.label_height_mm = 254;
    p.symbology_key = f.key;
    p.RotationAngle = "1";
    p.BarcodeType = f.key;
    p.NarrowBarWidth = f.narrow;
    p.WideBarWidth = f.wide;
    p.BarcodeHeight = f.height;
    const double label_dots = 254 / 25.4 * f.dpi;
    const int row_dots = static_cast<int>(label_dots + 0.5) - std::atoi(f.height) * f.dpi / 100;
    p.RowAddress = std::to_string(row_dots * 100 / f.dpi);
    p.ColumnAddress = "0";
    p.ReadableFontName = "DejaVu Sans";
    p.ReadableFontSize = "6";
    p.ReadableHOffset = "0";
    p.ReadableVOffset = "0";
    p.ReadablePosition = "UNDER_BARCODE";
    p.ReadableAlign = "LEFT";
    p.Special = f.special;
    p.print_data = f.data;
    p.IsUnderLine = p.IsStrikeOut = p.IsReverse = "0";
    return p;
}

using ZintPtr = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;
ZintPtr new_zint() { return ZintPtr(ZBarcode_Create(), ZBarcode_Delete); }

// Ours: a white image of zint's size with a device context on it, and the record.
struct Ours {
    explicit Ours(const Family& f) : param(record(f)) {
        ZintPtr z = new_zint();
        zint_encode(z.get(), f);
        image = QImage(z->bitmap_width, z->bitmap_height, QImage::Format_RGB32);
        dc.AttachImage(&image, f.dpi);
    }
    ~Ours() { dc.DeleteDC(); }
    int draw() {
        image.fill(0xffffffu);
        return glyphcast::draw(&dc, &param);
    }
    glyphcast::_s_displaybarcode_param param;
    QImage image;
    platform::CDC dc;
};

// With a quiet zone of ten pixels.
QImage padded(const QImage& bits) {
    QImage img(bits.width() + 20, bits.height() + 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x) img.setPixel(x + 10, y + 10, bits.pixel(x, y));
    return img;
}

QImage zint_picture(const zint_symbol* s) {
    QImage img(s->bitmap_width, s->bitmap_height, QImage::Format_RGB32);
    for (int y = 0; y < s->bitmap_height; ++y)
        for (int x = 0; x < s->bitmap_width; ++x) {
            const unsigned char* p = s->bitmap + (y * s->bitmap_width + x) * 3;
            img.setPixel(x, y, qRgb(p[0], p[1], p[2]));
        }
    return img;
}

bool dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

// Readable text below the bars: a dark pixel in the picture's lowest quarter of rows under a
// light pixel of its top row (a space between bars, or the quiet zone).
bool text_below(const QImage& img) {
    for (int x = 0; x < img.width(); ++x)
        if (!dark(img, x, 0))
            for (int y = img.height() * 3 / 4; y < img.height(); ++y)
                if (dark(img, x, y)) return true;
    return false;
}

// The rows holding dark pixels: the first and one past the last.
std::pair<int, int> dark_rows(const QImage& img) {
    int top = img.height(), bottom = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (dark(img, x, y)) top = std::min(top, y), bottom = y + 1;
    return {top, bottom};
}

std::string read(const QImage& image, ZXing::BarcodeFormat format) {
    // Four pixels a module: the reader wants more than one.
    const QImage gray = padded(image)
                            .scaled(image.size() * 4 + QSize(80, 80), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setIsPure(format == ZXing::BarcodeFormat::MaxiCode);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("<none>");
}

// The bars of a 4-state picture's rows top to bottom: 'c' full, 'a' ascender, 'd' descender,
// 't' tracker, read from the columns that hold dark pixels.
std::string four_state_bars(const QImage& img, int top, int bottom) {
    std::string bars;
    bool in_bar = false;
    for (int x = 0; x < img.width(); ++x) {
        int first = -1, last = -1;
        for (int y = top; y < bottom; ++y)
            if (dark(img, x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        if (first < 0) {
            in_bar = false;
            continue;
        }
        if (in_bar) continue;
        in_bar = true;
        const bool up = first == top, down = last == bottom - 1;
        bars += up && down ? 'c' : up ? 'a' : down ? 'd' : 't';
    }
    return bars;
}

// What a picture shows: the text read back (or the four-state bars), and whether readable text
// stands below the bars.
std::string content(const QImage& img, const Family& f, bool* has_text) {
    *has_text = text_below(img);
    if (f.format != ZXing::BarcodeFormat::None) return read(img, f.format);
    const auto [top, bottom] = dark_rows(img);
    return four_state_bars(img, top, bottom);
}

// Each family the same on both sides.
bool same_symbols(std::string* why) {
    bool ok = true;
    for (const Family& f : families()) {
        ZintPtr z = new_zint();
        zint_encode(z.get(), f);
        const QImage theirs = zint_picture(z.get());
        Ours ours(f);
        const int result = ours.draw();
        bool their_text = false, our_text = false;
        const std::string a = content(ours.image, f, &our_text), b = content(theirs, f, &their_text);
        if (result != 0 || a != b || a == "<none>" || a.empty() || (f.text && !(their_text && our_text))) {
            auto shown = [](std::string t) {
                for (char& c : t)
                    if (static_cast<unsigned char>(c) < 32) c = '^';
                return t;
            };
            *why += std::string(f.name) + ": " + shown(a) + (our_text ? " (text)" : "") + " / zint: " + shown(b) +
                    (their_text ? " (text)" : "") + " " + z->errtxt + "\n";
            ok = false;
        }
        if (const char* dir = std::getenv("BENCH_GLYPHCAST_PICTURES")) {
            ours.image.save(QString("%1/%2-ours.png").arg(dir, f.name));
            theirs.save(QString("%1/%2-zint.png").arg(dir, f.name));
        }
    }
    return ok;
}

void BM_Ours(benchmark::State& state, const Family& f) {
    Ours ours(f);
    for (auto _ : state) {
        ours.draw();
        benchmark::DoNotOptimize(ours.image.constBits());
    }
}

void BM_Zint(benchmark::State& state, const Family& f) {
    ZintPtr z = new_zint();
    for (auto _ : state) {
        zint_encode(z.get(), f);
        benchmark::DoNotOptimize(z->bitmap);
    }
}

// `--calls=N --only=Ours/<family>` or `Zint/<family>`: N calls of one side, for callgrind.
[[gnu::noinline]] int count_calls(long calls, const std::string& only) {
    for (const Family& f : families()) {
        if (only == std::string("Ours/") + f.name) {
            Ours ours(f);
            for (long i = 0; i < calls; ++i) ours.draw();
            return 0;
        }
        if (only == std::string("Zint/") + f.name) {
            ZintPtr z = new_zint();
            for (long i = 0; i < calls; ++i) zint_encode(z.get(), f);
            return 0;
        }
    }
    std::fprintf(stderr, "no such side: %s\n", only.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    long calls = -1;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--calls=", 8) == 0) calls = std::atol(argv[i] + 8);
        else if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
    }
    std::string why;
    if (!same_symbols(&why)) {
        std::fprintf(stderr, "the symbols differ from zint's:\n%s", why.c_str());
        return 1;
    }
    if (calls >= 0) return count_calls(calls, only);
    for (const Family& f : families()) {
        const std::string n = f.name;
        benchmark::RegisterBenchmark(("Glyphcast24Bit/" + n).c_str(), BM_Ours, f);
        benchmark::RegisterBenchmark(("ZintText24Bit/" + n).c_str(), BM_Zint, f);
    }
    benchmark::Initialize(&argc, argv);
    bench::TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Every line says "ratio": bench/run-pinned shows the lines of each process that do.
    std::printf("\nratio %-11s %-24s %-24s\n", "zint/ours", "wall", "CPU");
    for (const Family& f : families()) {
        const std::string n = f.name;
        std::printf("ratio %-11s %-24s %-24s\n", f.name,
                    bench::ratios(reporter.wall["ZintText24Bit/" + n], reporter.wall["Glyphcast24Bit/" + n]).c_str(),
                    bench::ratios(reporter.cpu["ZintText24Bit/" + n], reporter.cpu["Glyphcast24Bit/" + n]).c_str());
    }
    return 0;
}
