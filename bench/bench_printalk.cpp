// Printalk jobs of 10,000 labels: the DPL stream alone (a counter job and a job over a 10,000-record
// text database, both to a printer kept in memory) and the database job (1,000 and 10,000 records)
// spooled label by label to a queue of a private CUPS server whose device keeps each job, timed
// until the device has the last one and checked label by label against the stream. Reports labels
// per second; the aim is 10,000 labels/s or more for the stream; through CUPS the anchor is CUPS's
// own client spooling the same documents to the same queue. The counter job is also run at 1,000
// labels: its time per label must be the same as at 10,000.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <cups/cups.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// `records` records of three fields, in a folder of their own.
std::string records_file(int records) {
    static std::map<int, std::string> paths;
    std::string& path = paths[records];
    if (path.empty()) {
        const std::filesystem::path dir = folder().dir / std::to_string(records);
        std::filesystem::create_directories(dir);
        path = (dir / "people.txt").string();
        std::ofstream out(path);
        out << "name,city,code\n";
        for (int i = 1; i <= records; ++i) out << "Name" << i << ",City" << i % 97 << "," << 100000 + i << "\n";
    }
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
        const std::string file = records_file(labels);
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
    const std::string path = folder().folder() + (database ? "database" : "counter") + std::to_string(labels) + ".xml";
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

// The DPL documents of the database job, one a label, as a printer kept in memory receives them.
const std::vector<std::string>& database_documents(int records) {
    static std::map<int, std::vector<std::string>> documents;
    std::vector<std::string>& out = documents[records];
    if (out.empty()) {
        const std::string xml = command_xml(true, records);
        platform::FakePrinterBackend backend;
        backend.add("memory").language = "DPL";
        platform::ScopedPrinterBackend use(&backend);
        if (run_job(xml, "memory") != printalk::kJobDone) return out;
        for (auto& j : backend.jobs) out.push_back(std::move(j.bytes));
    }
    return out;
}

// Waits until the queue has no job left: the capture device has finished the last one.
bool queue_printed(const std::string& queue) {
    platform::CupsPrinterBackend cups;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(30);
    for (;;) {
        std::optional<platform::PrinterInfo> info = cups.printer_info(queue);
        if (!info) return false;
        if (info->jobs == 0) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Empty when the device captured every document, in order, each whole; else what differs.
std::string captured_check(const printtest::CapturePrinter& printer, const std::vector<std::string>& sent) {
    const std::vector<std::string> got = printer.jobs();
    if (got.size() != sent.size())
        return "the device captured " + std::to_string(got.size()) + " of " + std::to_string(sent.size()) + " jobs";
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != sent[i]) return "job " + std::to_string(i + 1) + " differs from the document sent";
    return {};
}

// A queue of the private CUPS server with a capture device, for the duration of a benchmark.
struct BenchQueue {
    printtest::CupsServer server;
    printtest::CapturePrinter printer;
    std::string error;
    BenchQueue() {
        if (!server.unavailable().empty() || !server.error().empty()) error = "no CUPS server";
        else if (!server.add_queue(kQueue, printer.uri())) error = "no queue";
    }
    static constexpr const char* kQueue = "ZmBench";
    // Null when the queue is there and the job to memory made every record's document.
    const char* unready(const std::vector<std::string>& documents, int records) const {
        if (!error.empty()) return error.c_str();
        return documents.size() != static_cast<std::size_t>(records) ? "the job to memory failed" : nullptr;
    }
};

// The database job spooled label by label through CUPS, timed until the device has the last label.
void BM_CupsDatabaseJob(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::vector<std::string>& documents = database_documents(records);
    BenchQueue queue;
    if (const char* why = queue.unready(documents, records)) return state.SkipWithError(why);
    speaks_dpl(BenchQueue::kQueue);
    const std::string xml = command_xml(true, records);
    platform::CupsPrinterBackend cups;
    platform::ScopedPrinterBackend use(&cups);
    for (auto _ : state) {
        if (run_job(xml, BenchQueue::kQueue) != printalk::kJobDone) state.SkipWithError("the job failed");
        if (!queue_printed(BenchQueue::kQueue)) state.SkipWithError("the queue did not finish");
    }
    if (const std::string why = captured_check(queue.printer, documents); !why.empty())
        state.SkipWithError(why.c_str());
    state.counters["labels/s"] = benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CupsDatabaseJob)->Arg(1000)->Arg(kRecords)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The anchor: the same documents spooled to the same queue by CUPS's own client, cupsPrintFile of
// each as a raw file in a loop. A refusal of a full queue is asked again after 100 ms (the queue
// holds hundreds of jobs then, so the device never waits for it).
void BM_CupsPrintFileLoop(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::vector<std::string>& documents = database_documents(records);
    BenchQueue queue;
    if (const char* why = queue.unready(documents, records)) return state.SkipWithError(why);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        files.push_back((folder().dir / ("label" + std::to_string(i + 1) + ".dpl")).string());
        std::ofstream(files.back(), std::ios::binary) << documents[i];
    }
    cups_option_t* options = nullptr;
    const int n = cupsAddOption("raw", "true", 0, &options);
    for (auto _ : state) {
        for (const std::string& file : files) {
            while (cupsPrintFile(BenchQueue::kQueue, file.c_str(), "bench", n, options) == 0) {
                const ipp_status_t st = cupsLastError();
                if (st != IPP_STATUS_ERROR_NOT_POSSIBLE && st != IPP_STATUS_ERROR_TOO_MANY_JOBS &&
                    st != IPP_STATUS_ERROR_BUSY && st != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
                    state.SkipWithError(cupsLastErrorString());
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        if (!queue_printed(BenchQueue::kQueue)) state.SkipWithError("the queue did not finish");
    }
    cupsFreeOptions(n, options);
    if (const std::string why = captured_check(queue.printer, documents); !why.empty())
        state.SkipWithError(why.c_str());
    state.counters["labels/s"] = benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CupsPrintFileLoop)->Arg(1000)->Arg(kRecords)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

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
