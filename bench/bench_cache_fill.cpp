// Filling the local cache from a 100,000-row, 8-column delimited file and reading every joined
// record back, beside sqlite3's own ".import" of the same file into ":memory:".
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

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

void BM_Sqlite3MemoryImport(benchmark::State& state) {
    const std::string path = data_file().string();
    const std::string import = ".import " + path + " t";
    for (auto _ : state) {
        std::vector<const char*> argv = {"sqlite3", "-batch", ":memory:", "-cmd", ".mode csv", import.c_str(),
                                         nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "sqlite3", nullptr, nullptr, const_cast<char* const*>(argv.data()), environ) != 0) {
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

} // namespace

BENCHMARK(BM_CacheFillAndRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Sqlite3MemoryImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(data_file().parent_path(), ec);
    return 0;
}
