// A print job of a 2 x 5 sheet of labels on A4 (a text of a CSV column, a Code 128 of another
// column, a counter) merged with 1,000, 10,000 and 100,000 records and printed to the "PDF file"
// printer at 300 dpi: the preparation (the records into the local cache), the page loop and the
// spooled PDF. Reports labels per second, which must stay the same as the records grow (time
// linear in records), and the process's peak memory after each size. Aim: 10,000 records in
// under 20 seconds.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/PrintTestSupport.h"
#include "zelmark/barcode/CBarcodeBase.h"

namespace {

using namespace zelmark;

std::string csv(int records) {
    std::string text = "Id,Name\n";
    text.reserve(static_cast<std::size_t>(records) * 24);
    for (int i = 1; i <= records; ++i) text += "A" + std::to_string(100000 + i) + ",Name " + std::to_string(i) + "\n";
    return text;
}

void add_field(CDrawBase* o, const std::string& prefix, const std::string& field) {
    o->data_sources.set_value_at(0, prefix);
    CDataSourceBase* s = nullptr;
    o->data_sources.insert_source(CDataSourceBase::kDataBase, -1, &s);
    s->set_value(field);
}

void BM_PrintToPdf(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    printtest::Environment env;
    printtest::Label label(env);
    label.layout(210, 297, 5, 2, 100, 55, 5, 10);
    label.add_csv_database(csv(records));
    CDrawBase* name = label.make("text", 2450, 2450, 0, 0);
    auto* code = dynamic_cast<CBarcodeBase*>(label.make_barcode(5, 2450, 2600, "x"));
    CDrawBase* counter = label.make("text", 2450, 2850, 0, 0);
    if (!name || !code || !counter) {
        state.SkipWithError("the label's objects could not be made");
        return;
    }
    add_field(name, "Item ", "Items_Name");
    code->bar_height_mm = 10.0;
    code->narrow_width_mm = 3 * 25.4 / 300;
    add_field(code, "", "Items_Id");
    counter->data_sources.set_value_at(0, "1");
    CDataSourceBase* c = nullptr;
    counter->data_sources.get_at(0, &c);
    c->sequence().counter_on = 1;

    CPrinter_setting& printer = label.doc.paper_format.printer;
    printer.printer_name = platform::DesktopPrinterBackend::kPdfPrinter;
    printer.LoadDriverDevMode();
    printer.resolution = 0;
    const std::string out = (label.dir / "labels.pdf").string();
    for (auto _ : state) {
        label.host.files.push_back(out);
        if (label.job->PreparePrintData() != 0 || label.job->record_count != records || !label.job->run_print(false)) {
            state.SkipWithError("the print job failed");
            break;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["labels/s"] = benchmark::Counter(
        static_cast<double>(records) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::error_code ec;
    state.counters["pdf_MiB"] = static_cast<double>(std::filesystem::file_size(out, ec)) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_PrintToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
