// Opening and saving label files of 1,000, 10,000 and 100,000 objects: lines, rectangles, ellipses,
// texts with data sources, pictures and barcodes of several symbologies, a sixth of each, with the
// barcode classes and services registered as the program registers them. Open is timed without
// making and destroying the document; save from the document to the file. Reported as objects
// per second (save should stay linear: the same rate at every size). BM_OpenPeak reports the
// peak memory of opening the two larger files over the file's size (aim: 3 or less).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>

#include <fstream>
#include <map>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/barcode/Barcodes.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace {

// The symbologies of the barcodes, in turn.
constexpr int kSymbologies[] = {zelmark::symbology::kCode128, zelmark::symbology::kEAN13,
                                zelmark::symbology::kCode39,  zelmark::symbology::kQrCode,
                                zelmark::symbology::kPdf417,  zelmark::symbology::kDataMatrix};

// A private program folder, a printer and no message boxes for the whole run.
struct Environment {
    std::filesystem::path home;
    platform::FakePrinterBackend printers;
    platform::RecordingSink messages;
    Environment() {
        home = std::filesystem::temp_directory_path() / ("zelmark-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        ::setenv("ZELMARK_HOME", home.c_str(), 1);
        auto& p = printers.add("Office", {{9, "A4", 2100, 2970}});
        p.dpi_x = p.dpi_y = 300;
        printers.default_name = "Office";
        platform::set_printer_backend(&printers);
        platform::set_message_sink(&messages);
        zelmark::CBarcodeList::register_classes();
        zelmark::CBarcodeControllerServices::install();
    }
    ~Environment() {
        platform::set_printer_backend(nullptr);
        platform::set_message_sink(nullptr);
        std::filesystem::remove_all(home);
    }
};

Environment& environment() {
    static Environment env;
    return env;
}

void fill(zelmark::CZelmarkDoc& doc, int objects) {
    using namespace zelmark;
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(20, 40, 200));
    CText* previous = nullptr;
    for (int i = 0; i < objects; ++i) {
        const int x = (i % 40) * 20, y = (i / 40 % 100) * 20;
        switch (i % 6) {
        case 0: {
            auto* l = static_cast<CLine*>(doc.add_object(CDrawBase::kLine));
            l->first_corner = {x, y};
            l->second_corner = {x + 15, y + 5};
            l->reference_scale = 1.0;
            l->name = "Line" + std::to_string(i);
            break;
        }
        case 1:
        case 2: {
            auto* e = static_cast<CEllipse*>(doc.add_object(i % 6 == 1 ? CDrawBase::kRectangle : CDrawBase::kEllipse));
            e->corner[0] = {x, y}, e->corner[1] = {x + 15, y}, e->corner[2] = {x, y + 10},
            e->corner[3] = {x + 15, y + 10};
            e->reference_scale = 1.0;
            e->name = "Shape" + std::to_string(i);
            break;
        }
        case 3: {
            auto* t = static_cast<CText*>(doc.add_object(CDrawBase::kText));
            t->reference_scale = 1.0;
            t->name = "Text" + std::to_string(i);
            t->data_sources.set_value_at(0, "No. " + std::to_string(i));
            // Every other text follows the text before it, which itself shows a date: the texts
            // stay short (a chain of followers would make the file grow with the square).
            CDataSourceBase* s = nullptr;
            if (previous) {
                t->data_sources.insert_source(CDataSourceBase::kLabel, -1, &s);
                static_cast<CDataSource_Label*>(s)->set_source_object(previous);
                previous = nullptr;
            } else {
                t->data_sources.insert_source(CDataSourceBase::kDate, -1, &s);
                previous = t;
            }
            break;
        }
        case 4: {
            auto* p = static_cast<CImage*>(doc.add_object(CDrawBase::kImage));
            p->reference_scale = 1.0;
            p->set_source_picture(std::make_unique<platform::CxImage>(img, platform::CXIMAGE_FORMAT_PNG));
            p->display_size = {16, 16};
            p->place_corners(x, y);
            p->name = "Picture" + std::to_string(i);
            break;
        }
        case 5: {
            const int type = kSymbologies[i / 6 % std::size(kSymbologies)];
            auto* b = static_cast<CBarcodeBase*>(doc.add_object(CDrawBase::kBarcode, type));
            b->id = doc.barcode_array.get_next_id();
            b->name = "Barcode" + std::to_string(i);
            b->reference_scale = 1.0;
            b->origin_x = x, b->origin_y = y;
            b->data_sources.set_value_at(0, type == symbology::kEAN13 ? "590123412345" : std::to_string(100000 + i));
            if (auto* qr = dynamic_cast<CBarcode_QrCode*>(b)) qr->encode(qr->error_level);
            if (auto* dm = dynamic_cast<CBarcode_DataMatrix*>(b))
                dm->encode(dm->shape, dm->fixed_columns, dm->fixed_rows);
            if (auto* pdf = dynamic_cast<CBarcode_Pdf417*>(b)) pdf->encode();
            break;
        }
        }
    }
}

// The label file of `objects` objects, made once.
const std::string& label_file(int objects) {
    static std::map<int, std::string> files;
    auto it = files.find(objects);
    if (it != files.end()) return it->second;
    environment();
    zelmark::CZelmarkDoc doc("Bench");
    fill(doc, objects);
    std::string file = (environment().home / ("bench" + std::to_string(objects) + ".sav")).string();
    if (!doc.OnSaveDocument(file)) std::fprintf(stderr, "the label file was not written\n");
    return files[objects] = file;
}

void BM_OpenLabel(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string& file = label_file(objects);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<zelmark::CZelmarkDoc>();
        state.ResumeTiming();
        const bool ok = doc->OnOpenDocument(file);
        state.PauseTiming();
        if (!ok || static_cast<int>(doc->all_objects.size()) != objects)
            state.SkipWithError("the label did not open whole");
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["objects/s"] = benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}
BENCHMARK(BM_OpenLabel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveLabel(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    zelmark::CZelmarkDoc doc;
    doc.OnOpenDocument(label_file(objects));
    const std::string out = (environment().home / "saved.sav").string();
    for (auto _ : state) {
        if (!doc.OnSaveDocument(out)) state.SkipWithError("the label was not saved");
    }
    state.counters["objects/s"] = benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SaveLabel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A line of /proc/self/status in kB.
long status_kb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// The peak resident memory that opening the file adds, over the file's size.
void BM_OpenPeak(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string& file = label_file(objects);
    double ratio = 0, peak_mb = 0;
    for (auto _ : state) {
        malloc_trim(0);                                // what earlier runs freed goes back first
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const long before = status_kb("VmRSS:");
        {
            zelmark::CZelmarkDoc doc;
            if (!doc.OnOpenDocument(file)) state.SkipWithError("the label did not open");
            peak_mb = static_cast<double>(status_kb("VmHWM:") - before) / 1024;
        }
        ratio = peak_mb * 1024 * 1024 / static_cast<double>(std::filesystem::file_size(file));
    }
    state.counters["peak_MB"] = peak_mb;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024 * 1024);
    state.counters["peak/file"] = ratio;
}
BENCHMARK(BM_OpenPeak)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv); // the font list of an opened label needs the font database
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
