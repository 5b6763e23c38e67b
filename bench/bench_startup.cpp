// Start-up to an idle main window: the application object's start (language, services, main
// frame with menus, bars, tool box and status bar, a new label in its child frame, first paint),
// in this process and as the whole program started from its binary. The aim is under 1 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/printing/FakePrinterBackend.h"
#include "platform/printing/PrinterBackend.h"
#include "platform/ui/MessageSink.h"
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
    for (auto _ : state) {
        auto app = std::make_unique<zelmark::CZelmarkApp>();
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

void BM_ProgramStartToIdle(benchmark::State& state) {
    const std::string program = ZELMARK_BINARY;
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
BENCHMARK(BM_ProgramStartToIdle)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const fs::path dir = scratch_folder();
    setenv("ZELMARK_HOME", (dir / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
