#include "fuzz/FuzzSupport.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace {

class QuietSink : public platform::MessageSink {
public:
    int message_box(const std::string&, const std::string&, unsigned) override { return platform::IDOK; }
    int modal_dialog(const std::string&, const std::function<int()>&) override { return platform::IDCANCEL; }
};

QApplication*& app() {
    static QApplication* a = nullptr;
    return a;
}

std::filesystem::path& dir() {
    static std::filesystem::path d;
    return d;
}

void remove_dir() {
    std::error_code ec;
    if (!dir().empty()) std::filesystem::remove_all(dir(), ec);
}

} // namespace

void teardown() {
    delete app();
    app() = nullptr;
}

platform::MessageSink& quiet_sink() {
    static QuietSink sink;
    return sink;
}

const std::filesystem::path& temp_dir() { return dir(); }

void setup() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && base[0] == '/' ? base : "/tmp") + "/zelmark-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl.data())) std::abort();
    dir() = tmpl;
    std::atexit(remove_dir);
    for (const char* sub : {"home", "tmp", "data", "config", "cache", "runtime", "home/zelmark"})
        std::filesystem::create_directories(dir() / sub);
    std::filesystem::permissions(dir() / "runtime", std::filesystem::perms::owner_all);
    setenv("HOME", (dir() / "home").c_str(), 1);
    setenv("TMPDIR", (dir() / "tmp").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir() / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir() / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (dir() / "cache").c_str(), 1);
    setenv("ZELMARK_HOME", (dir() / "home/zelmark").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir() / "runtime").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Qt's warnings about broken pictures and odd sizes are expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    app() = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    platform::set_message_sink(&quiet_sink());
}

void note(const char* what) {
    static const bool verbose = std::getenv("ZELMARK_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "  %s\n", what);
}

std::filesystem::path write_temp(const std::string& name, std::string_view bytes) {
    std::filesystem::path p = dir() / name;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

} // namespace fuzz
