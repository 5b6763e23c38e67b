// Printalk jobs of 10,000 labels: the DPL stream alone (a counter job and a job over a 10,000-record
// text database, both to a printer kept in memory) and the database job spooled label by label to
// a queue of a private CUPS server whose device keeps each job. Reports labels per second; the
// aim is 10,000 labels/s or more for the stream and 100 labels/s or more through CUPS. The counter
// job is also run at 1,000 labels: its time per label must be the same as at 10,000.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/paths/Paths.h"
#include "platform/printing/CupsPrinterBackend.h"
#include "platform/printing/FakePrinterBackend.h"
#include "platform/profile/Profile.h"
#include "printalk/Printalk.h"
#include "tests/common/CommandXmlBuilder.h"
#include "tests/common/CupsServer.h"
#include "tests/common/TestSupport.h"

namespace {

using namespace pttest;

constexpr int kRecords = 10000;

struct Folder {
    Folder() { setenv("ZELMARK_IPC_NAMESPACE", ("bench" + std::to_string(getpid())).c_str(), 1); }
    testsupport::TempDir dir;
    // The program's folder, whose ini marks the bench's CUPS queue as speaking DPL.
    testsupport::TempHome home;
    std::string folder() const { return dir.str() + "/"; }
};

const Folder& folder() {
    static Folder f;
    return f;
}

// 10,000 records of three fields.
std::string records_file() {
    static const std::string path = [] {
        const std::string p = (folder().dir / "people.txt").string();
        std::ofstream out(p);
        out << "name,city,code\n";
        for (int i = 1; i <= kRecords; ++i) out << "Name" << i << ",City" << i % 97 << "," << 100000 + i << "\n";
        return p;
    }();
    return path;
}

// A label with a box, a fixed text, and texts and a Code 128 barcode of the record's fields or a
// counter.
std::string command_xml(bool database, int labels) {
    CommandXml xml("101", "50", "203", "1", database ? "1" : std::to_string(labels));
    xml.add_rectangle("0010", "0010", "002", "300", "150");
    TextSpec fixed;
    fixed.name = "Fixed";
    fixed.sources = {screen("Printed by Zelmark")};
    xml.add_text(fixed);
    TextSpec a;
    a.name = "A";
    a.row = "0150";
    TextSpec b;
    b.name = "B";
    b.row = "0120";
    if (database) {
        const std::string file = records_file();
        const std::string k = xml.add_database("TextFile", "T1^~people^~,^~yes^~" + file + "^~", file);
        xml.add_table(k, "people,people.txt,,TABLE;", {},
                      {"name,name,20,TEXT;", "city,city,20,TEXT;", "code,code,20,TEXT;"});
        a.sources = {database_field("people_name"), screen(" "), database_field("people_city")};
        b.sources = {database_field("people_code")};
    } else {
        a.sources = {screen("Label ")};
        b.sources = {screen("000001", Source::counter())};
    }
    xml.add_text(a);
    xml.add_text(b);
    BarcodeSpec code;
    code.sources = b.sources;
    xml.add_barcode(code);
    const std::string path =
        folder().folder() + (database ? "database.xml" : "counter" + std::to_string(labels) + ".xml");
    xml.save(path);
    return path;
}

// Marks the CUPS queue `printer` as a label printer speaking DPL in the program's ini.
void speaks_dpl(const std::string& printer) {
    folder();
    platform::profile::WritePrivateProfileString("Printer:" + printer, "Language", "DPL",
                                                 platform::paths::program_ini().string());
}

int run_job(const std::string& xml, const std::string& printer) {
    const std::string f = folder().folder(), command = f + "command.zel";
    printalk::PrintalkJob job;
    job.xml_path = xml.c_str();
    job.command_file = command.c_str();
    job.command_folder = f.c_str();
    job.job_name = "bench";
    job.printer_name = printer.c_str();
    return printalk::printalk(&job);
}

void stream_job(benchmark::State& state, bool database, int labels) {
    const std::string xml = command_xml(database, labels);
    platform::FakePrinterBackend backend;
    backend.add("memory").language = "DPL";
    platform::ScopedPrinterBackend use(&backend);
    std::size_t bytes = 0;
    for (auto _ : state) {
        backend.jobs.clear();
        if (run_job(xml, "memory") != printalk::kJobDone) state.SkipWithError("the job failed");
        if (backend.jobs.size() != static_cast<std::size_t>(labels)) state.SkipWithError("not one job per label");
        bytes = 0;
        for (const auto& j : backend.jobs) bytes += j.bytes.size();
    }
    state.counters["labels/s"] =
        benchmark::Counter(static_cast<double>(labels), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["us/label"] = benchmark::Counter(
        static_cast<double>(labels) / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes/label"] = static_cast<double>(bytes) / labels;
}

void BM_StreamCounterJob(benchmark::State& state) { stream_job(state, false, static_cast<int>(state.range(0))); }
BENCHMARK(BM_StreamCounterJob)->Arg(1000)->Arg(kRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StreamDatabaseJob(benchmark::State& state) { stream_job(state, true, kRecords); }
BENCHMARK(BM_StreamDatabaseJob)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CupsDatabaseJob(benchmark::State& state) {
    printtest::CupsServer server;
    if (!server.unavailable().empty() || !server.error().empty()) {
        state.SkipWithError("no CUPS server");
        return;
    }
    printtest::CapturePrinter printer;
    if (!server.add_queue("ZmBench", printer.uri())) {
        state.SkipWithError("no queue");
        return;
    }
    speaks_dpl("ZmBench");
    const std::string xml = command_xml(true, kRecords);
    platform::CupsPrinterBackend cups;
    platform::ScopedPrinterBackend use(&cups);
    for (auto _ : state) {
        if (run_job(xml, "ZmBench") != printalk::kJobDone) state.SkipWithError("the job failed");
    }
    state.counters["labels/s"] = benchmark::Counter(kRecords, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CupsDatabaseJob)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    // Texts are measured with the fonts of a Qt application.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
