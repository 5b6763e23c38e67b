// Start-up to an idle main window: the application object's start (language, services, main
// frame with menus, bars, tool box and status bar, a new label in its child frame, first paint),
// in this process and as the whole program started from its binary, beside a plain Qt main window
// started the same way (bench_plain_window). The aim is under 1 s, and the program within 1.5
// times the plain window: the ratio is printed with its spread. Run it pinned with repetitions:
//   taskset -c 2 build-bench/bench/bench_startup --benchmark_repetitions=9
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/ui/MessageSink.h"
#include "zelmark/services/CServices.h"
#include "zelmark/shell/CZelmarkApp.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path scratch_folder() {
    fs::path dir = fs::temp_directory_path() / ("zelmark-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);
    return dir;
}

void idle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents(QEventLoop::AllEvents);
    }
}

void BM_StartToIdleMainWindow(benchmark::State& state) {
    platform::RecordingSink messages;
    platform::ScopedMessageSink sink(&messages);
    platform::FakePrinterBackend printers;
    printers.add("Label printer");
    printers.default_name = "Label printer";
    platform::ScopedPrinterBackend backend(&printers);
    zelmark::CDefaultServices services;
    for (auto _ : state) {
        auto app = std::make_unique<zelmark::CZelmarkApp>(services.services);
        app->InitApplication();
        app->InitInstance({});
        idle();
        benchmark::DoNotOptimize(app->active_view());
        state.PauseTiming();
        app.reset();
        idle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToIdleMainWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// Starts a binary with the environment of the program's scripted runs until it exits once idle.
void start_to_idle(benchmark::State& state, const std::string& program) {
    if (!fs::exists(program)) {
        state.SkipWithError("the program is not built");
        return;
    }
    std::vector<std::string> env_strings;
    for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
    env_strings.push_back("ZELMARK_EXIT_WHEN_IDLE=1");
    env_strings.push_back("ZELMARK_MESSAGES=stderr");
    env_strings.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> env;
    for (auto& s : env_strings) env.push_back(s.data());
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env.data()) != 0) {
            state.SkipWithError("the program could not be started");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not reach an idle main window");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BM_ProgramStartToIdle(benchmark::State& state) { start_to_idle(state, ZELMARK_BINARY); }
BENCHMARK(BM_ProgramStartToIdle)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PlainWindowStartToIdle(benchmark::State& state) { start_to_idle(state, PLAIN_WINDOW_BINARY); }
BENCHMARK(BM_PlainWindowStartToIdle)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The console output, plus every repetition's real time of each benchmark.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> times;
};

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path dir = scratch_folder();
    setenv("ZELMARK_HOME", (dir / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The program's time over the plain window's, repetition by repetition.
    const auto& ours = reporter.times["BM_ProgramStartToIdle"];
    const auto& plain = reporter.times["BM_PlainWindowStartToIdle"];
    std::vector<double> r;
    for (std::size_t i = 0; i < ours.size() && i < plain.size(); ++i)
        if (plain[i] > 0) r.push_back(ours[i] / plain[i]);
    std::sort(r.begin(), r.end());
    if (!r.empty())
        std::printf("ratio (program / plain window, start to idle): %.2f (%.2f-%.2f)\n", r[r.size() / 2], r.front(),
                    r.back());
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
