// Filling the local cache from a 100,000-row, 8-column delimited file and reading every joined
// record back, beside sqlite3's own shell doing the same work the same way: ".import" of the file
// into a database file with the cache's settings (64 KiB pages, synchronous off, the journal in
// memory), then every row read back. Both run on the cores this process may use (run it under
// `taskset -c <core>`: the sqlite3 process inherits the pinning). Prints the ratio of the two
// times (sqlite3 / cache; higher is better, the aim is 0.5 or more): the median and the spread
// over the repetitions when run with --benchmark_repetitions. BM_CacheFillPeak gives the peak
// resident memory that filling the cache from 100,000 and 1,000,000 such rows and reading them back
// adds, beside the file's size: the peak, the peak over the file's size and the peak per record.
// BM_WorkbookAttachAndRead attaches a workbook of 65,535 records as the database wizard does and
// fills the cache from it as a print does, with the peak resident memory that adds, beside
// BM_XlrdReadWorkbook: xlrd (Debian's python3-xlrd) reading every record of the same workbook in a
// process of its own, with the same records checked; its time is that process's CPU time (user and
// system), its peak the process's peak resident memory over that of one that only loads xlrd.
// BM_TextFileRead/<k> opens a delimited file of 1,000,000 records and reads every record, the file
// in ASCII, UTF-8, Windows-1252 and GB18030 (k = 0 to 3): what judging how the file is stored (a
// pass over it at open, another for a code page) and decoding it cost beside reading ASCII.
// BM_TextFileFirstRecord/<k> opens the same files and reads their first record, as the database
// wizard does before it shows it: what judging the file costs, beside the ASCII file's.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <map>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/Workbook.h"
#include "zelfeed/database/CAllDataBase_SQLite.h"
#include "zelfeed/database/CEachDataBase_File.h"
#include "zelfeed/database/CEachDataBase_ODBC.h"
#include "zelfeed/database/TextRecords.h"

extern char** environ;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 8;

const std::filesystem::path& data_folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("zelfeed_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// A header of kColumns names and `rows` rows of values "value<row>_<column>".
std::filesystem::path write_rows(int rows) {
    auto p = data_folder() / ("rows" + std::to_string(rows) + ".csv");
    if (std::filesystem::exists(p)) return p;
    std::ofstream out(p, std::ios::binary);
    for (int c = 1; c <= kColumns; ++c) out << (c > 1 ? "," : "") << "col" << c;
    out << "\n";
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kColumns; ++c) out << (c > 1 ? "," : "") << "value" << r << "_" << c;
        out << "\n";
    }
    return p;
}

const std::filesystem::path& data_file() {
    static const std::filesystem::path path = write_rows(kRows);
    return path;
}

// Fills the cache from the file and reads every record back; "" when every record came back with
// its own last value, else what went wrong.
std::string fill_and_read(const std::string& path, int expected_rows) {
    zelfeed::CAllDataBase_SQLite set;
    auto* db = static_cast<zelfeed::CEachDataBase_File*>(set.NewEachDataBase_Base(6));
    db->alias = "Text1";
    db->first_row_names = 1;
    db->get_setting_from_wizard(path, ",");
    zelfeed::CEachTable* table = nullptr;
    db->create_table(zelfeed::TableInfo{"rows.csv", "TABLE", ""}, "file", &table);
    if (set.open() != 0) return "cache connection failed";
    int rows = 0, columns = 0;
    if (set.build_data(&rows, &columns) != 0 || rows != expected_rows) return "cache filling failed";
    std::string value;
    unsigned counter = 1;
    int wrong = 0;
    set.first(&counter, rows, columns);
    for (; counter <= static_cast<unsigned>(rows); ++counter) {
        set.get_record(&counter, rows, columns);
        set.get_field_value(&value, "file_col8");
        // Checked at a few rows only: the comparison is not what is timed.
        if ((counter & 0x3FFF) == 1 || counter == static_cast<unsigned>(rows))
            wrong += value != "value" + std::to_string(counter) + "_8";
        benchmark::DoNotOptimize(value);
        set.next(&counter, rows, columns);
    }
    set.close();
    return wrong == 0 ? std::string() : "records came back wrong";
}

void BM_CacheFillAndRead(benchmark::State& state) {
    const std::string path = data_file().string();
    for (auto _ : state) {
        if (const std::string why = fill_and_read(path, kRows); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// BM_CustomSelectPrint: N labels of two fields printed from a custom select of an SQLite file
// through the SQLite3 ODBC driver, as the print job reads them (the cache filled, then each label's
// two fields read). Its instructions, the labels' reads alone or the whole job, are counted by
// callgrind:
//   valgrind --tool=callgrind --toggle-collect='*read_custom_labels*'
//       bench_cache_fill --benchmark_filter=BM_CustomSelectPrint

// An SQLite file of table items (id, name) of `records` rows: id r, name "name <r>"; empty when it
// cannot be made.
std::string custom_select_file(int records) {
    const auto p = data_folder() / ("items" + std::to_string(records) + ".db3");
    if (std::filesystem::exists(p)) return p.string();
    zelfeed::CCtrlDatasource maker;
    if (maker.setup_connection("Driver=SQLite3;Database=" + p.string() + ";") != 0) return {};
    bool made = true;
    try {
        maker.connection->Execute("CREATE TABLE items (id INTEGER, name VARCHAR(20))");
        maker.connection->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                  std::to_string(records) + ") INSERT INTO items SELECT i, 'name ' || i FROM n");
    } catch (...) {
        made = false;
    }
    maker.cut_connection();
    return made ? p.string() : std::string();
}

// Every label's two fields, read as the print job reads them; the number of labels whose fields
// came back wrong.
[[gnu::noinline]] int read_custom_labels(zelfeed::CAllDataBase_SQLite& set, int rows, int columns) {
    std::string id, name;
    int wrong = 0;
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (; counter <= static_cast<unsigned>(rows); ++counter) {
        set.get_record(&counter, rows, columns);
        id.clear();
        name.clear();
        set.get_field_value(&id, "id");
        set.get_field_value(&name, "name");
        // Checked at a few labels only: the comparison is not what is counted.
        if ((counter & 0xFF) == 1 || counter == static_cast<unsigned>(rows))
            wrong += id != std::to_string(counter) || name != "name " + std::to_string(counter);
        benchmark::DoNotOptimize(name);
        set.next(&counter, rows, columns);
    }
    return wrong;
}

void BM_CustomSelectPrint(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    const std::string path = custom_select_file(records);
    if (path.empty()) {
        state.SkipWithError("the SQLite file could not be made");
        return;
    }
    for (auto _ : state) {
        zelfeed::CAllDataBase_SQLite set;
        auto* db = static_cast<zelfeed::CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
        db->alias = "ODBC1";
        db->driver = "SQLite3";
        db->connection_text = "Driver=SQLite3;Database=" + path + ";";
        db->custom_sql = "select id, name from items";
        int rows = 0, columns = 0;
        if (set.open() != 0 || set.build_data(&rows, &columns) != 0 || rows != records) {
            state.SkipWithError("cache filling failed");
            break;
        }
        const int wrong = read_custom_labels(set, rows, columns);
        set.close();
        if (wrong != 0) {
            state.SkipWithError("labels came back wrong");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * records);
}

BENCHMARK(BM_CustomSelectPrint)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

long status_kb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// The peak resident memory that filling the cache and reading it back adds.
void BM_CacheFillPeak(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string path = write_rows(rows).string();
    double peak_mb = 0;
    for (auto _ : state) {
        malloc_trim(0);                                // what earlier runs freed goes back first
        std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
        const long before = status_kb("VmRSS:");
        if (const std::string why = fill_and_read(path, rows); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        peak_mb = static_cast<double>(status_kb("VmHWM:") - before) / 1024;
    }
    const double file_mb = static_cast<double>(std::filesystem::file_size(path)) / (1024 * 1024);
    state.counters["peak_MB"] = peak_mb;
    state.counters["file_MB"] = file_mb;
    state.counters["peak/file"] = peak_mb / file_mb;
    state.counters["peak_B/record"] = peak_mb * 1024 * 1024 / rows;
}

// BM_CustomSelectCount: the rows and columns of a custom select of an SQLite file of N rows through
// the SQLite3 ODBC driver, measured as the Browse page measures them (the database counts the rows
// over the select, the driver describes its columns prepared), beside BM_CustomSelectCountByFetching:
// the select opened and every row stepped through, as they were counted before. Each checks the
// count and gives the peak resident memory it adds.
void custom_select_count(benchmark::State& state, bool fetching) {
    const int records = static_cast<int>(state.range(0));
    const std::string path = custom_select_file(records);
    if (path.empty()) {
        state.SkipWithError("the SQLite file could not be made");
        return;
    }
    double peak_mb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = status_kb("VmRSS:");
        state.ResumeTiming();
        zelfeed::CEachDataBase_ODBC db;
        db.driver = "SQLite3";
        db.connection_text = "Driver=SQLite3;Database=" + path + ";";
        db.custom_sql = "select id, name from items;";
        zelfeed::GridSize size;
        std::string select, count;
        bool measured = db.setup_connection() == 0 && db.setup_sql(&select, &count) == 0;
        if (measured && fetching) {
            measured = db.connection.setup_recordset(select) == 0;
            if (measured) {
                size.columns = static_cast<int>(db.connection.recordset->FieldCount());
                size.rows = db.connection.recordset->CountRows();
            }
            db.connection.cut_recordset();
        } else if (measured) {
            measured = db._get_gridSize(&size, select, count) == 0;
        }
        db.cut_connection();
        if (!measured || size.rows != records || size.columns != 2) {
            state.SkipWithError("the select was not counted right");
            break;
        }
        peak_mb = std::max(peak_mb, static_cast<double>(status_kb("VmHWM:") - before) / 1024);
    }
    state.counters["peak_MB"] = peak_mb;
}

void BM_CustomSelectCount(benchmark::State& state) { custom_select_count(state, false); }
void BM_CustomSelectCountByFetching(benchmark::State& state) { custom_select_count(state, true); }

// The workbook of bench/Workbook.h, made once.
constexpr int kWorkbookRecords = benchbook::kRecords;

const std::filesystem::path& workbook_file() {
    static const std::filesystem::path path = [] {
        auto p = data_folder() / "items.xls";
        benchbook::write(p);
        return p;
    }();
    return path;
}

// Attaches the workbook at `path` as the database wizard does (its sheets listed, the chosen
// sheet's fields read), then fills the cache from it and reads every record back as a print does;
// "" when every record came back with its own name.
std::string attach_and_read(const std::string& path) {
    zelfeed::CAllDataBase_SQLite set;
    zelfeed::CEachTable* table = nullptr;
    if (std::string why = benchbook::attach(set, path, &table); !why.empty()) return why;
    if (set.open() != 0) return "cache connection failed";
    int rows = 0, columns = 0;
    if (set.build_data(&rows, &columns) != 0 || rows != kWorkbookRecords) return "cache filling failed";
    std::string value;
    int wrong = 0;
    unsigned counter = 1;
    set.first(&counter, rows, columns);
    for (; counter <= static_cast<unsigned>(rows); ++counter) {
        set.get_record(&counter, rows, columns);
        set.get_field_value(&value, "Items__Name");
        if ((counter & 0x3FFF) == 1 || counter == static_cast<unsigned>(rows))
            wrong += value != benchbook::name_of(static_cast<int>(counter));
        benchmark::DoNotOptimize(value);
        set.next(&counter, rows, columns);
    }
    set.close();
    return wrong == 0 ? std::string() : "records came back wrong";
}

// Attaching a workbook and printing from it, each run a workbook file of its own (a workbook
// attached before is not read again while it is unchanged), with the peak resident memory the run
// adds.
void BM_WorkbookAttachAndRead(benchmark::State& state) {
    const std::filesystem::path& source = workbook_file();
    int run = 0;
    double peak_mb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto path = data_folder() / ("attached" + std::to_string(run++) + ".xls");
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = status_kb("VmRSS:");
        state.ResumeTiming();
        if (const std::string why = attach_and_read(path.string()); !why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        peak_mb = std::max(peak_mb, static_cast<double>(status_kb("VmHWM:") - before) / 1024);
    }
    state.counters["peak_MB"] = peak_mb;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(source)) / (1024 * 1024);
    state.SetItemsProcessed(state.iterations() * kWorkbookRecords);
}

// xlrd's read of the workbook at argv[1]: every row's values, then the checks attach_and_read makes
// (the record count, and the name of a few records); exit status 1 when a check fails. With no
// argument, xlrd is only loaded. Prints the process's peak resident memory in KiB (its own: the
// rusage of a child started by vfork counts its parent's too).
constexpr char kXlrdRead[] = R"(import sys
import xlrd
status = 0
if len(sys.argv) > 1:
    sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
    rows = sheet.nrows - 1
    wrong = 0
    for r in range(1, sheet.nrows):
        values = sheet.row_values(r)
        if r & 0x3FFF == 1 or r == rows:
            wrong += values[2] != "Name %d" % r
    status = 0 if rows == RECORDS and wrong == 0 else 1
print([l.split()[1] for l in open("/proc/self/status") if l.startswith("VmHWM:")][0])
sys.exit(status)
)";

// Debian's interpreter, which python3-xlrd is installed for (another python3 may come first on
// the path).
constexpr char kPython[] = "/usr/bin/python3";

// Runs the script with `args`: its exit status (-1 when it could not be started or did not exit),
// CPU seconds (user and system) and the peak resident KiB it printed.
int run_python(const std::vector<std::string>& args, double* cpu_s, long* peak_kb) {
    std::string script = kXlrdRead;
    script.replace(script.find("RECORDS"), 7, std::to_string(kWorkbookRecords));
    std::vector<const char*> argv = {kPython, "-c", script.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kPython, &actions, nullptr, const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char buf[256];
    for (ssize_t got = 0; spawned == 0 && (got = read(out[0], buf, sizeof buf)) != 0;)
        if (got > 0) printed.append(buf, static_cast<std::size_t>(got));
        else if (errno != EINTR) break;
    close(out[0]);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
    *cpu_s = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    *peak_kb = std::atol(printed.c_str());
    return WEXITSTATUS(status);
}

void BM_XlrdReadWorkbook(benchmark::State& state) {
    const std::string path = workbook_file().string();
    double cpu_s = 0;
    long loaded_kb = 0, peak_kb = 0;
    if (run_python({}, &cpu_s, &loaded_kb) != 0) {
        state.SkipWithError("xlrd cannot be loaded by /usr/bin/python3 (package python3-xlrd)");
        return;
    }
    for (auto _ : state) {
        long kb = 0;
        const int status = run_python({path}, &cpu_s, &kb);
        if (status != 0) {
            state.SkipWithError(status < 0 ? "/usr/bin/python3 could not be run" : "xlrd's records came back wrong");
            return;
        }
        state.SetIterationTime(cpu_s);
        peak_kb = std::max(peak_kb, kb);
    }
    state.counters["peak_MB"] = static_cast<double>(peak_kb - loaded_kb) / 1024;
    state.SetItemsProcessed(state.iterations() * kWorkbookRecords);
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

// A file of 1,000,000 records "<n>,<name>" in the encoding `kind` chooses, and the name as it reads.
std::pair<std::string, std::string> text_file(int kind) {
    static const struct {
        const char* file;
        const char* name; // as the file holds it
        const char* utf8; // as it reads
    } kKinds[] = {
        {"ascii.csv", "Zurich", "Zurich"},
        {"utf8.csv", "Z\xC3\xBCrich \xE5\x8C\x97\xE4\xBA\xAC", "Zürich 北京"},
        {"cp1252.csv", "Z\xFCrich K\xF6ln", "Zürich Köln"},
        {"gb18030.csv", "\xB1\xB1\xBE\xA9\xCA\xD0\xB3\xAF\xD1\xF4\xC7\xF8", "北京市朝阳区"},
    };
    const auto& k = kKinds[kind];
    const auto p = data_folder() / k.file;
    if (!std::filesystem::exists(p)) {
        std::ofstream out(p, std::ios::binary);
        for (int r = 1; r <= 1000000; ++r) out << r << ',' << k.name << '\n';
    }
    return {p.string(), k.utf8};
}

void BM_TextFileRead(benchmark::State& state) {
    const auto [path, name] = text_file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        zelfeed::TextRecords file(",");
        if (!file.open(path)) {
            state.SkipWithError(file.failure().c_str());
            break;
        }
        std::string_view record;
        std::vector<std::string_view> values;
        std::size_t records = 0;
        bool right = true;
        while (file.next(record, values)) {
            ++records;
            right = right && values.size() == 2;
        }
        if (!right || records != 1000000 || !file.failure().empty()) {
            state.SkipWithError("the records came back wrong");
            break;
        }
        benchmark::DoNotOptimize(records);
    }
    // The names as they read, checked on the last record outside the timing.
    zelfeed::TextRecords check(",");
    std::string_view record;
    std::vector<std::string_view> values;
    std::string last;
    if (check.open(path))
        while (check.next(record, values)) last = values.size() == 2 ? std::string(values[1]) : std::string();
    if (last != name) state.SkipWithError(("the last record reads " + last).c_str());
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void BM_TextFileFirstRecord(benchmark::State& state) {
    const auto [path, name] = text_file(static_cast<int>(state.range(0)));
    // The files are judged under an English desktop, where Windows-1252 is the desktop's code page.
    setenv("LANG", "en_US.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    for (auto _ : state) {
        zelfeed::TextRecords file(",");
        std::string_view record;
        std::vector<std::string_view> values;
        if (!file.open(path) || !file.next(record, values) || values.size() != 2 || values[0] != "1" ||
            values[1] != name) {
            state.SkipWithError(("the first record reads wrong: " + file.failure()).c_str());
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_CacheFillAndRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Sqlite3FileImportAndRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_CacheFillPeak)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomSelectCount)->Arg(2000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CustomSelectCountByFetching)->Arg(2000000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkbookAttachAndRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_XlrdReadWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_TextFileRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_TextFileFirstRecord)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (const std::vector<double> r = ratios(reporter.times); !r.empty())
        std::printf("ratio (sqlite3 import and read / cache fill and read): %.2f (%.2f-%.2f)\n", r[r.size() / 2],
                    r.front(), r.back());
    std::error_code ec;
    std::filesystem::remove_all(data_folder(), ec);
    return 0;
}
