// Filling the local cache from a 100,000-row, 8-column delimited file and reading every joined
// record back, beside sqlite3's own shell doing the same work the same way: ".import" of the file
// into a database file with the cache's settings (64 KiB pages, synchronous off, the journal in
// memory), then every row read back. Both run on the cores this process may use (run it under
// `taskset -c <core>`: the sqlite3 process inherits the pinning). Prints the ratio of the two
// times (sqlite3 / cache; higher is better, the aim is 0.5 or more): the median and the spread
// over the repetitions when run with --benchmark_repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"

extern char** environ;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 8;

const std::filesystem::path& data_file() {
    static const std::filesystem::path path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("zelfeed_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        auto p = dir / "rows.csv";
        std::ofstream out(p, std::ios::binary);
        for (int c = 1; c <= kColumns; ++c) out << (c > 1 ? "," : "") << "col" << c;
        out << "\n";
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kColumns; ++c) out << (c > 1 ? "," : "") << "value" << r << "_" << c;
            out << "\n";
        }
        return p;
    }();
    return path;
}

void BM_CacheFillAndRead(benchmark::State& state) {
    const std::string path = data_file().string();
    for (auto _ : state) {
        zelfeed::CAllDataBase_SQLite set;
        auto* db = static_cast<zelfeed::CEachDataBase_File*>(set.NewEachDataBase_Base(6));
        db->alias = "Text1";
        db->first_row_names = 1;
        db->get_setting_from_wizard(path, ",");
        zelfeed::CEachTable* table = nullptr;
        db->create_table(zelfeed::TableInfo{"rows.csv", "TABLE", ""}, "file", &table);
        if (set.open() != 0) {
            state.SkipWithError("cache connection failed");
            break;
        }
        int rows = 0, columns = 0;
        if (set.build_data(&rows, &columns) != 0 || rows != kRows) {
            state.SkipWithError("cache filling failed");
            break;
        }
        std::string value;
        unsigned counter = 1;
        set.first(&counter, rows, columns);
        for (; counter <= static_cast<unsigned>(rows); ++counter) {
            set.get_record(&counter, rows, columns);
            set.get_field_value(&value, "file_col8");
            benchmark::DoNotOptimize(value);
            set.next(&counter, rows, columns);
        }
        set.close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Sqlite3FileImportAndRead(benchmark::State& state) {
    const std::string path = data_file().string();
    const std::string db = (data_file().parent_path() / "anchor.db3").string();
    const std::string import = ".import " + path + " t";
    for (auto _ : state) {
        std::filesystem::remove(db);
        std::vector<const char*> argv = {"sqlite3",
                                         "-batch",
                                         "-csv",
                                         "-cmd",
                                         "PRAGMA page_size=65536",
                                         "-cmd",
                                         "PRAGMA synchronous=OFF",
                                         "-cmd",
                                         "PRAGMA journal_mode=MEMORY",
                                         db.c_str(),
                                         import.c_str(),
                                         "SELECT * FROM t;",
                                         nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned =
            posix_spawnp(&pid, "sqlite3", &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("sqlite3 not found");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("sqlite3 .import failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The console output, plus the real time of every run of each benchmark.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    TimesReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> times;
};

// sqlite3's time over the cache's, run by run, sorted; empty without both.
std::vector<double> ratios(const std::map<std::string, std::vector<double>>& times) {
    auto cache = times.find("BM_CacheFillAndRead"), anchor = times.find("BM_Sqlite3FileImportAndRead");
    if (cache == times.end() || anchor == times.end()) return {};
    std::vector<double> r;
    for (std::size_t i = 0; i < cache->second.size() && i < anchor->second.size(); ++i)
        if (cache->second[i] > 0) r.push_back(anchor->second[i] / cache->second[i]);
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

BENCHMARK(BM_CacheFillAndRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Sqlite3FileImportAndRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const std::vector<double> r = ratios(reporter.times); !r.empty())
        std::printf("ratio (sqlite3 import and read / cache fill and read): %.2f (%.2f-%.2f)\n", r[r.size() / 2],
                    r.front(), r.back());
    std::error_code ec;
    std::filesystem::remove_all(data_file().parent_path(), ec);
    return 0;
}
