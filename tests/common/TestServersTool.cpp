// zm_test_servers: starts and stops the servers of the live tests.
//
//   zm_test_servers start postgres|mariadb|mariadb-latin1|cups <facts-file> [<owner-pid>]
//   zm_test_servers stop <facts-file>
//
// "start" starts the server in a temporary folder under a keeper process and writes its facts file
// (see ServerFacts.h). The keeper stops the server and removes the folder when it gets SIGTERM
// ("stop") or when the owner ends, by default the caller (CTest, which runs "start" as a fixture),
// so a killed test run leaves no server behind. Exit status 0 when the server runs or its programs
// are not installed here (the facts say "unavailable"), 1 when it failed to start.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ServerFacts.h"

namespace fs = std::filesystem;
using testservers::Facts;

namespace {

constexpr int kPortAttempts = 8;

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool write_text(const fs::path& p, const std::string& text, mode_t mode = 0644) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return out && chmod(p.c_str(), mode) == 0;
}

fs::path make_folder(const std::string& prefix) {
    std::string tmpl = (fs::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// A port that is free now. The servers cannot be handed a bound socket, so a start that loses the
// port to another process in the meantime is retried on a new one.
int free_port() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// True when process `pid` holds the socket listening on 127.0.0.1:`port`.
bool listens_on(pid_t pid, int port) {
    std::ifstream tcp("/proc/net/tcp");
    std::string line, inode;
    char local[16];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    std::getline(tcp, line); // header
    while (std::getline(tcp, line)) {
        std::istringstream ss(line);
        std::string sl, addr, remote, state, queues, timer, retr, uid, timeout, node;
        ss >> sl >> addr >> remote >> state >> queues >> timer >> retr >> uid >> timeout >> node;
        if (addr == local && state == "0A") {
            inode = node;
            break;
        }
    }
    if (inode.empty()) return false;
    std::error_code ec;
    std::string wanted = "socket:[" + inode + "]";
    for (const auto& e : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code lec;
        if (fs::read_symlink(e.path(), lec).string() == wanted) return true;
    }
    return false;
}

// In a child before exec: the signal handling the keeper changed goes back to the defaults.
void restore_signals() {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGINT, SIGHUP, SIGPIPE}) signal(sig, SIG_DFL);
}

// Runs a program with its output appended to `log`; as user postgres when `as_postgres` and this
// process is root. True on exit status 0.
bool run(std::vector<std::string> args, const fs::path& log, bool as_postgres = false) {
    if (as_postgres && geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    pid_t pid = fork();
    if (pid == 0) {
        restore_signals();
        int in = open("/dev/null", O_RDONLY);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string tail(const std::string& text, std::size_t n = 2000) {
    return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

// A started server: its facts and how to stop it.
struct Server {
    Facts facts;
    std::function<void()> stop;
};

// ---- PostgreSQL -------------------------------------------------------------------------------

fs::path pg_bin() {
    std::error_code ec;
    fs::path best;
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        fs::path bin = e.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && (best.empty() || bin > best)) best = bin;
    }
    return best;
}

Server start_postgres() {
    Server s;
    fs::path bin = pg_bin();
    if (bin.empty()) {
        s.facts["unavailable"] = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
        return s;
    }
    passwd* pg = geteuid() == 0 ? getpwnam("postgres") : nullptr;
    if (geteuid() == 0 && !pg) {
        s.facts["error"] = "running as root, but there is no user postgres to run the server as";
        return s;
    }
    fs::path folder = make_folder("zm-pg-");
    if (folder.empty()) {
        s.facts["error"] = "cannot create a temporary folder";
        return s;
    }
    s.facts["folder"] = folder.string();
    fs::path data = folder / "data", log = folder / "log";
    s.stop = [bin, data, folder, log] {
        if (fs::exists(data / "postmaster.pid"))
            run({(bin / "pg_ctl").string(), "-D", data.string(), "-m", "immediate", "stop"}, log, true);
        std::error_code ec;
        fs::remove_all(folder, ec);
    };
    std::string password = "zm;pa}ss{" + std::to_string(getpid());
    fs::path pwfile = folder / "pw";
    bool owned = write_text(pwfile, password + "\n", 0600);
    if (pg)
        owned = owned && chown(folder.c_str(), pg->pw_uid, pg->pw_gid) == 0 &&
                chown(pwfile.c_str(), pg->pw_uid, pg->pw_gid) == 0;
    if (!owned) {
        s.facts["error"] = "cannot prepare " + folder.string();
        return s;
    }
    fs::path initlog = folder / "initdb.log";
    // A throwaway cluster: nothing of it needs to reach the disk (the server runs with fsync=off).
    bool made = run({(bin / "initdb").string(), "-D", data.string(), "-U", "postgres", "-E", "UTF8", "--locale=C",
                     "--auth=scram-sha-256", "--pwfile=" + pwfile.string(), "--no-sync"},
                    initlog, true);
    std::error_code ec;
    fs::remove(pwfile, ec);
    if (!made) {
        s.facts["error"] = "initdb failed: " + tail(read_text(initlog));
        return s;
    }
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        int port = free_port();
        std::size_t seen = read_text(log).size();
        std::string opts =
            "-p " + std::to_string(port) + " -k " + folder.string() + " -c listen_addresses=127.0.0.1 -c fsync=off";
        if (run({(bin / "pg_ctl").string(), "-D", data.string(), "-o", opts, "-l", log.string(), "-w", "start"},
                folder / "pg_ctl.log", true)) {
            s.facts["port"] = std::to_string(port);
            s.facts["user"] = "postgres";
            s.facts["password"] = password;
            return s;
        }
        std::string all = read_text(log);
        std::string news = all.substr(std::min(seen, all.size()));
        if (news.find("could not bind") == std::string::npos && news.find("in use") == std::string::npos) {
            s.facts["error"] = "PostgreSQL did not start: " + tail(news + read_text(folder / "pg_ctl.log"));
            return s;
        }
    }
    s.facts["error"] = "PostgreSQL found no free port";
    return s;
}

// ---- MariaDB ----------------------------------------------------------------------------------

constexpr const char* kMariadbd = "/usr/sbin/mariadbd";

// True when a client can connect to the Unix socket at `path`.
bool socket_answers(const fs::path& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// A server of the tests' user on a Unix socket in its own folder (mode 0700, so only that user
// reaches it), without TCP. It starts in a fraction of a second on an empty data folder: no
// privilege tables (every login is let in, the folder being the only way there) and no InnoDB
// (tables are Aria's). With `forced_latin1`, the server sets latin1 on every session whatever its
// client asks for.
Server start_mariadb(bool forced_latin1) {
    Server s;
    if (access(kMariadbd, X_OK) != 0) {
        s.facts["unavailable"] = "MariaDB is not installed (package mariadb-server)";
        return s;
    }
    fs::path folder = make_folder("zm-maria-");
    if (folder.empty()) {
        s.facts["error"] = "cannot create a temporary folder";
        return s;
    }
    s.facts["folder"] = folder.string();
    auto server = std::make_shared<pid_t>(-1);
    // Its data goes with the folder: the server is killed, not shut down (as PostgreSQL's
    // immediate stop), which saves the shutdown's half second.
    s.stop = [server, folder] {
        if (*server > 0) {
            kill(*server, SIGKILL);
            waitpid(*server, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    };
    std::error_code ec;
    fs::create_directories(folder / "data", ec);
    const fs::path sock = folder / "sock", log = folder / "log";
    if (sock.string().size() >= sizeof(sockaddr_un::sun_path)) {
        s.facts["error"] = "the socket path " + sock.string() + " is too long for a Unix socket";
        return s;
    }
    passwd* me = getpwuid(geteuid());
    std::vector<std::string> args = {kMariadbd,
                                     "--no-defaults",
                                     "--datadir=" + (folder / "data").string(),
                                     "--socket=" + sock.string(),
                                     "--pid-file=" + (folder / "pid").string(),
                                     "--log-error=" + log.string(),
                                     "--skip-networking",
                                     "--skip-grant-tables",
                                     "--skip-innodb",
                                     "--default-storage-engine=Aria",
                                     "--default-tmp-storage-engine=Aria",
                                     forced_latin1 ? "--character-set-server=latin1" : "--character-set-server=utf8mb4",
                                     forced_latin1 ? "--collation-server=latin1_swedish_ci"
                                                   : "--collation-server=utf8mb4_general_ci"};
    if (forced_latin1) args.emplace_back("--skip-character-set-client-handshake");
    // As root the server must be told to stay root; as any other user it runs as that user.
    if (geteuid() == 0 && me) args.push_back(std::string("--user=") + me->pw_name);
    pid_t pid = fork();
    if (pid == 0) {
        restore_signals();
        int in = open("/dev/null", O_RDONLY);
        int out = open((folder / "out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        s.facts["error"] = "cannot start mariadbd";
        return s;
    }
    *server = pid;
    for (int i = 0; i < 1500; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            *server = -1;
            s.facts["error"] = "mariadbd exited at start: " + tail(read_text(log) + read_text(folder / "out"));
            return s;
        }
        if (socket_answers(sock)) {
            s.facts["socket"] = sock.string();
            s.facts["user"] = me ? me->pw_name : "root";
            return s;
        }
        usleep(10000);
    }
    s.facts["error"] = "mariadbd does not answer on " + sock.string() + ": " + tail(read_text(log));
    return s;
}

// ---- CUPS -------------------------------------------------------------------------------------

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kServerBin = "/usr/lib/cups";

// The backend of the test queues: it keeps each job in the folder that the device URI
// "zmcapture:<folder>" names, as job-<id>. Debian's network backends (socket, lpd) come with the
// cups package, which a machine with only cups-daemon does not have.
constexpr const char* kCaptureBackend = R"(#!/bin/sh
# Keeps each job of a zmcapture:<folder> queue in <folder>/job-<job id>, its options before it in
# <folder>/options-<job id>.
if [ $# -eq 0 ]; then
  echo 'direct zmcapture "Unknown" "Zelmark test capture"'
  exit 0
fi
dir=${DEVICE_URI#zmcapture:}
printf '%s' "$5" >"$dir/options-$1"
if [ -n "$6" ]; then exec <"$6"; fi
cat >"$dir/.job-$1" && mv "$dir/.job-$1" "$dir/job-$1"
)";

// The server's own ServerBin: the capture backend next to links to everything the system's has.
bool make_server_bin(const fs::path& bin) {
    std::error_code ec;
    fs::create_directories(bin / "backend", ec);
    for (const auto& e : fs::directory_iterator(kServerBin, ec)) {
        if (e.path().filename() == "backend") continue;
        fs::create_symlink(e.path(), bin / e.path().filename(), ec);
    }
    for (const auto& e : fs::directory_iterator(fs::path(kServerBin) / "backend", ec))
        fs::create_symlink(e.path(), bin / "backend" / e.path().filename(), ec);
    // Mode 0700: cupsd running as root runs it as root, so it can write into a test's folder.
    return write_text(bin / "backend" / "zmcapture", kCaptureBackend, 0700);
}

Server start_cups() {
    Server s;
    if (access(kCupsd, X_OK) != 0) {
        s.facts["unavailable"] = "cupsd is not installed (package cups-daemon)";
        return s;
    }
    fs::path folder = make_folder("zm-cups-");
    if (folder.empty()) {
        s.facts["error"] = "cannot create a temporary folder";
        return s;
    }
    s.facts["folder"] = folder.string();
    auto cupsd = std::make_shared<pid_t>(-1);
    s.stop = [cupsd, folder] {
        if (*cupsd > 0) {
            kill(*cupsd, SIGTERM);
            int status = 0;
            for (int i = 0; i < 200 && waitpid(*cupsd, &status, WNOHANG) == 0; ++i) usleep(50000);
            if (waitpid(*cupsd, &status, WNOHANG) == 0) {
                kill(*cupsd, SIGKILL);
                waitpid(*cupsd, &status, 0);
            }
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    };
    // cupsd running as root checks that its folders belong to root and only root writes them; the
    // filters it runs as its user "lp" read the queue's PPD and run from ServerBin, whatever the
    // umask of the test run.
    chmod(folder.c_str(), 0755);
    std::error_code ec;
    for (const char* sub : {"conf/ppd", "spool", "tmp", "cache", "state", "log"})
        fs::create_directories(folder / sub, ec);
    if (!make_server_bin(folder / "bin")) {
        s.facts["error"] = "cannot write the capture backend";
        return s;
    }
    for (const char* sub : {"conf", "conf/ppd", "spool", "cache", "state", "log", "bin", "bin/backend"})
        chmod((folder / sub).c_str(), 0755);
    chmod((folder / "tmp").c_str(), 01777);
    std::string r = folder.string();
    write_text(folder / "conf/cups-files.conf", "ServerRoot " + r + "/conf\nRequestRoot " + r + "/spool\nTempDir " + r +
                                                    "/tmp\n"
                                                    "CacheDir " +
                                                    r + "/cache\nStateDir " + r +
                                                    "/state\n"
                                                    "AccessLog " +
                                                    r + "/log/access_log\nErrorLog " + r +
                                                    "/log/error_log\n"
                                                    "PageLog " +
                                                    r + "/log/page_log\nServerBin " + r +
                                                    "/bin\nDataDir /usr/share/cups\n"
                                                    "FileDevice Yes\nPrintcap " +
                                                    r + "/printcap\n");
    for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
        int port = free_port();
        std::string address = "127.0.0.1:" + std::to_string(port);
        write_text(folder / "conf/cupsd.conf",
                   "LogLevel warn\nFatalErrors config listen\n"
                   "Listen " +
                       address +
                       "\n"
                       "Browsing No\nWebInterface No\nDefaultAuthType None\nDefaultEncryption Never\n"
                       "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                       "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        write_text(folder / "conf/client.conf", "ServerName " + address + "\n");
        std::string conf = r + "/conf/cupsd.conf", files = r + "/conf/cups-files.conf", out = r + "/log/cupsd.out";
        pid_t pid = fork();
        if (pid == 0) {
            restore_signals();
            int in = open("/dev/null", O_RDONLY);
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (in < 0 || o < 0) _exit(127);
            dup2(in, 0);
            dup2(o, 1);
            dup2(o, 2);
            execl(kCupsd, "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0) {
            s.facts["error"] = "cannot start cupsd";
            return s;
        }
        *cupsd = pid;
        bool exited = false;
        for (int i = 0; i < 400; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            if (listens_on(pid, port)) {
                s.facts["address"] = address;
                s.facts["serverroot"] = r + "/conf";
                return s;
            }
            usleep(25000);
        }
        *cupsd = -1;
        std::string log = read_text(folder / "log/error_log") + read_text(out);
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            s.facts["error"] = "cupsd does not listen on " + address + ": " + tail(log);
            return s;
        }
        if (log.find("Unable to open listen socket") == std::string::npos) {
            s.facts["error"] = "cupsd exited at start: " + tail(log);
            return s;
        }
        fs::remove(folder / "log/error_log", ec);
    }
    s.facts["error"] = "cupsd found no free port";
    return s;
}

// ---- the keeper ---------------------------------------------------------------------------------

// Closes every inherited descriptor above stderr except `keep`.
void close_inherited(int keep) {
    std::vector<int> fds;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
        int fd = std::atoi(e.path().filename().c_str());
        if (fd > 2 && fd != keep) fds.push_back(fd);
    }
    for (int fd : fds) close(fd);
}

// Waits until SIGTERM arrives or process `owner` ends.
void wait_for_end(pid_t owner) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    int sfd = signalfd(-1, &set, SFD_CLOEXEC);
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, owner, 0));
    for (;;) {
        pollfd p[2] = {{sfd, POLLIN, 0}, {pidfd, POLLIN, 0}};
        int n = poll(p, pidfd >= 0 ? 2 : 1, 1000);
        if (n > 0 && (p[0].revents & POLLIN)) return;
        if (n > 0 && pidfd >= 0 && (p[1].revents & (POLLIN | POLLHUP))) return;
        if (!testservers::process_alive(owner)) return;
    }
}

int start(const std::string& kind, const fs::path& facts_file, pid_t owner) {
    if (kind != "postgres" && kind != "cups" && kind != "mariadb" && kind != "mariadb-latin1") {
        std::cerr << "zm_test_servers: unknown server " << kind << "\n";
        return 2;
    }
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return 1;
    pid_t keeper = fork();
    if (keeper < 0) return 1;
    if (keeper == 0) {
        close(ready[0]);
        setsid();
        close_inherited(ready[1]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (null > 2) close(null);
        signal(SIGINT, SIG_IGN);
        signal(SIGHUP, SIG_IGN);
        signal(SIGPIPE, SIG_IGN);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGTERM);
        sigprocmask(SIG_BLOCK, &set, nullptr);

        Server s = kind == "postgres"         ? start_postgres()
                   : kind == "mariadb"        ? start_mariadb(false)
                   : kind == "mariadb-latin1" ? start_mariadb(true)
                                              : start_cups();
        s.facts["kind"] = kind;
        bool running = s.facts.count("error") == 0 && s.facts.count("unavailable") == 0;
        if (running) s.facts["keeper"] = std::to_string(getpid());
        if (!testservers::write_facts(facts_file, s.facts)) {
            s.facts["error"] = "cannot write " + facts_file.string();
            running = false;
        }
        std::string status = running ? "ok" : s.facts.count("unavailable") ? "unavailable" : "error";
        ssize_t w = write(ready[1], status.data(), status.size());
        (void)w;
        close(ready[1]);
        if (running) wait_for_end(owner);
        if (s.stop) s.stop();
        _exit(0);
    }
    close(ready[1]);
    std::string status;
    char buf[64];
    ssize_t n;
    while ((n = read(ready[0], buf, sizeof buf)) > 0) status.append(buf, static_cast<std::size_t>(n));
    close(ready[0]);
    Facts facts = testservers::read_facts(facts_file);
    if (status == "ok") {
        std::cout << "zm_test_servers: " << kind << " runs" << (facts.count("address") ? " on " + facts["address"] : "")
                  << (facts.count("port") ? " on port " + facts["port"] : "")
                  << (facts.count("socket") ? " on socket " + facts["socket"] : "") << ", folder " << facts["folder"]
                  << "\n";
        return 0;
    }
    if (status == "unavailable") {
        std::cout << "zm_test_servers: " << kind << " unavailable: " << facts["unavailable"] << "\n";
        return 0;
    }
    if (status.empty()) {
        // The keeper died before it reported: leave no stale facts behind.
        testservers::write_facts(facts_file, {{"kind", kind}, {"error", "the keeper of the server ended at start"}});
        facts["error"] = "the keeper of the server ended at start";
    }
    std::cerr << "zm_test_servers: " << kind << " did not start: " << facts["error"] << "\n";
    return 1;
}

int stop(const fs::path& facts_file) {
    Facts facts = testservers::read_facts(facts_file);
    bool stopped = testservers::stop_server(facts, facts_file);
    std::error_code ec;
    fs::remove(facts_file, ec);
    if (!stopped) {
        std::cerr << "zm_test_servers: the keeper of " << facts_file << " does not end\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 3 && args[0] == "start") {
        pid_t owner = args.size() >= 4 ? static_cast<pid_t>(std::atol(args[3].c_str())) : getppid();
        return start(args[1], fs::absolute(args[2]), owner);
    }
    if (args.size() == 2 && args[0] == "stop") return stop(fs::absolute(args[1]));
    std::cerr << "usage: zm_test_servers start postgres|mariadb|mariadb-latin1|cups <facts-file> [<owner-pid>]\n"
                 "       zm_test_servers stop <facts-file>\n";
    return 2;
}
