/*
 * Hands out the facts of a live test server, looked up once per kind and then kept for the rest of
 * the process. A facts file named in the environment comes first; otherwise start_own runs the
 * tool and adds the server to a list whose destruction at exit stops it.
 */
#include "tests/common/TestServers.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "tests/common/TestSupport.h"

extern char** environ;

namespace testservers {

namespace {

// A server started by this process, stopped when the process ends.
struct OwnServer {
    testsupport::TempDir dir;
    std::filesystem::path file;
    Facts facts;
    ~OwnServer() { stop_server(facts, file); }
};

Facts start_own(const std::string& kind, std::vector<std::unique_ptr<OwnServer>>& own) {
    auto s = std::make_unique<OwnServer>();
    s->file = s->dir / (kind + ".facts");
    // With this process as owner, the keeper stops the server even when a kill lets no destructor
    // run.
    std::vector<std::string> args = {ZM_TEST_SERVERS_TOOL, "start", kind, s->file.string(), std::to_string(getpid())};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    s->facts = read_facts(s->file);
    if (s->facts.empty()) s->facts["error"] = std::string(ZM_TEST_SERVERS_TOOL) + " start " + kind + " failed";
    Facts facts = s->facts;
    own.push_back(std::move(s));
    return facts;
}

} // namespace

const Facts& server(const std::string& kind) {
    static std::mutex mutex;
    static std::map<std::string, Facts> known;
    static std::vector<std::unique_ptr<OwnServer>> own;
    // Held during the start too, so a second thread asking for the same kind waits instead of
    // starting another server.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = known.find(kind);
    if (it != known.end()) return it->second;
    std::string variable = "ZELMARK_TEST_";
    for (char c : kind) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Facts facts;
    if (const char* file = std::getenv(variable.c_str())) {
        facts = read_facts(file);
        if (facts.empty()) facts["error"] = std::string("no facts of the test run's ") + kind + " server in " + file;
    } else {
        facts = start_own(kind, own);
    }
    // Later insertions do not move map entries, so references already returned stay valid. Errors
    // are kept as well: a failed start is not tried again.
    return known[kind] = facts;
}

} // namespace testservers
