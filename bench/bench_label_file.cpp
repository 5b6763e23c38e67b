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

#include "bench/LabelFileObjects.h"
#include "platform/printing/FakePrinterBackend.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/barcode/CBarcodeList.h"
#include "zelmark/barcode_controllers/CSymbologyControllers.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace {

// A private program folder, a printer and no message boxes for the whole run.
struct Environment {
    std::filesystem::path home;
    platform::FakePrinterBackend printers;
    platform::RecordingSink messages;
    // The documents' services: the barcode controllers' defaults, the rest headless.
    zelmark::CShellServices shell;
    zelmark::CCanvasServices canvas;
    zelmark::CBarcodeControllerServices barcodes;
    zelmark::CDataTreeServices trees;
    zelmark::CDocumentServices services{shell, canvas, barcodes, trees};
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

// The label file of `objects` objects, made once.
const std::string& label_file(int objects) {
    static std::map<int, std::string> files;
    auto it = files.find(objects);
    if (it != files.end()) return it->second;
    environment();
    zelmark::CZelmarkDoc doc(environment().services, "Bench");
    benchlabel::fill(doc, objects);
    std::string file = (environment().home / ("bench" + std::to_string(objects) + ".sav")).string();
    if (!doc.OnSaveDocument(file)) std::fprintf(stderr, "the label file was not written\n");
    return files[objects] = file;
}

void BM_OpenLabel(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string& file = label_file(objects);
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<zelmark::CZelmarkDoc>(environment().services);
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
    zelmark::CZelmarkDoc doc(environment().services);
    doc.OnOpenDocument(label_file(objects));
    const std::string out = (environment().home / "saved.sav").string();
    for (auto _ : state) {
        if (!doc.OnSaveDocument(out)) state.SkipWithError("the label was not saved");
    }
    zelmark::CZelmarkDoc saved(environment().services);
    if (!saved.OnOpenDocument(out) || static_cast<int>(saved.all_objects.size()) != objects)
        state.SkipWithError("the saved label does not open whole");
    state.counters["objects/s"] = benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SaveLabel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak resident memory that opening the file adds, over the file's size.
void BM_OpenPeak(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string& file = label_file(objects);
    double ratio = 0, peak_mb = 0;
    for (auto _ : state) {
        malloc_trim(0);                                // what earlier runs freed goes back first
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const long before = benchlabel::status_kb("VmRSS:");
        {
            zelmark::CZelmarkDoc doc(environment().services);
            if (!doc.OnOpenDocument(file)) state.SkipWithError("the label did not open");
            peak_mb = static_cast<double>(benchlabel::status_kb("VmHWM:") - before) / 1024;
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
