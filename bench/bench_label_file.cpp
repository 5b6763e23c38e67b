// Opening and saving a label file of 1,000 objects: lines, rectangles, ellipses, texts with data
// sources and pictures, 200 of each. Reported as objects per second.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/model/CDataSource_Label.h"
#include "zelmark/model/CZelmarkDoc.h"

namespace {

constexpr int kObjects = 1000;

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

void fill(zelmark::CZelmarkDoc& doc) {
    using namespace zelmark;
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(qRgb(20, 40, 200));
    CText* previous = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        const int x = (i % 40) * 20, y = (i / 40) * 20;
        switch (i % 5) {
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
            auto* e = static_cast<CEllipse*>(doc.add_object(i % 5 == 1 ? CDrawBase::kRectangle : CDrawBase::kEllipse));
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
            CDataSourceBase* s = nullptr;
            if (previous) {
                t->data_sources.insert_source(CDataSourceBase::kLabel, -1, &s);
                static_cast<CDataSource_Label*>(s)->set_source_object(previous);
            } else {
                t->data_sources.insert_source(CDataSourceBase::kDate, -1, &s);
            }
            previous = t;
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
        }
    }
}

const std::string& label_file() {
    static const std::string path = [] {
        environment();
        zelmark::CZelmarkDoc doc("Bench");
        fill(doc);
        std::string file = (environment().home / "bench.sav").string();
        doc.OnSaveDocument(file);
        return file;
    }();
    return path;
}

void BM_OpenLabel(benchmark::State& state) {
    const std::string& file = label_file();
    for (auto _ : state) {
        zelmark::CZelmarkDoc doc;
        const bool ok = doc.OnOpenDocument(file);
        if (!ok || doc.all_objects.size() != kObjects) state.SkipWithError("the label did not open whole");
        benchmark::DoNotOptimize(doc.all_objects.data());
    }
    state.counters["objects/s"] = benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenLabel)->Unit(benchmark::kMillisecond);

void BM_SaveLabel(benchmark::State& state) {
    zelmark::CZelmarkDoc doc;
    doc.OnOpenDocument(label_file());
    const std::string out = (environment().home / "saved.sav").string();
    for (auto _ : state) {
        if (!doc.OnSaveDocument(out)) state.SkipWithError("the label was not saved");
    }
    state.counters["objects/s"] = benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SaveLabel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv); // the font list of an opened label needs the font database
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
