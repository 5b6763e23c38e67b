#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <QApplication>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/translation/CErrorDlg.h"
#include "zelfeed/translation/resource.h"

namespace zmtest {

namespace fs = std::filesystem;

namespace {

struct OdbcConfig {
    fs::path dir;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> dsns;

    OdbcConfig() {
        std::string tmpl = (fs::temp_directory_path() / "zm-odbc-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        // Drivers: the installed ones, with absolute library paths.
        std::ifstream in("/etc/odbcinst.ini");
        std::ofstream out(dir / "odbcinst.ini");
        std::string line;
        while (std::getline(in, line)) {
            for (const char* key : {"Driver=", "Setup="}) {
                std::string k = key;
                if (line.rfind(k, 0) == 0 && line.find('/') == std::string::npos) {
                    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/",
                                            "/usr/lib/odbc/"}) {
                        fs::path p = fs::path(lib) / line.substr(k.size());
                        if (fs::exists(p)) {
                            line = k + p.string();
                            break;
                        }
                    }
                }
            }
            out << line << "\n";
        }
        out.close();
        write();
        use();
    }
    // Points unixODBC at this configuration (other helpers of the test program may have
    // pointed it elsewhere).
    void use() const {
        setenv("ODBCSYSINI", dir.c_str(), 1);
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
        setenv("ODBCINI", (dir / "odbc.ini").c_str(), 1);
    }
    ~OdbcConfig() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write() {
        std::ofstream out(dir / "odbc.ini");
        for (const auto& [name, keys] : dsns) {
            out << "[" << name << "]\n";
            for (const auto& [k, v] : keys) out << k << "=" << v << "\n";
            out << "\n";
        }
        std::ofstream(dir / "odbc.ini.sys").close();
    }
};

OdbcConfig& config() {
    static OdbcConfig c;
    c.use();
    return c;
}

// Set up before any test touches ODBC.
[[maybe_unused]] const bool configured = (config(), true);

int free_port() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    int port = ntohs(a.sin_port);
    close(s);
    return port;
}

// Runs a program (as user postgres when this process is root); true on exit status 0.
bool run(std::vector<std::string> args, bool quiet = true) {
    if (geteuid() == 0) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
    pid_t pid = fork();
    if (pid == 0) {
        if (quiet) {
            FILE* f = freopen("/dev/null", "w", stdout);
            (void)f;
            f = freopen("/dev/null", "w", stderr);
            (void)f;
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

fs::path pg_bin() {
    fs::path base = "/usr/lib/postgresql";
    std::error_code ec;
    fs::path best;
    for (const auto& e : fs::directory_iterator(base, ec)) {
        if (fs::exists(e.path() / "bin" / "initdb")) best = e.path() / "bin";
    }
    return best;
}

struct PgProcess {
    PgServer server;
    fs::path dir;
    fs::path bin;

    PgProcess() {
        bin = pg_bin();
        if (bin.empty()) return;
        std::string tmpl = (fs::temp_directory_path() / "zm-pg-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        if (geteuid() == 0) {
            if (passwd* pw = getpwnam("postgres")) {
                if (chown(dir.c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
            }
        }
        server.password = "zm;pa}ss{" + std::to_string(getpid());
        {
            std::ofstream pw(dir / "pw");
            pw << server.password << "\n";
        }
        if (geteuid() == 0) {
            if (passwd* pw = getpwnam("postgres")) {
                if (chown((dir / "pw").c_str(), pw->pw_uid, pw->pw_gid) != 0) return;
            }
        }
        int port = free_port();
        if (!run({(bin / "initdb").string(), "-D", (dir / "data").string(), "-U", "postgres", "-E", "UTF8",
                  "--locale=C", "--auth=scram-sha-256", "--pwfile=" + (dir / "pw").string()}))
            return;
        std::string opts = "-p " + std::to_string(port) + " -k " + dir.string() +
                           " -c listen_addresses=127.0.0.1 -c fsync=off";
        if (!run({(bin / "pg_ctl").string(), "-D", (dir / "data").string(), "-o", opts, "-l",
                  (dir / "log").string(), "-w", "start"}))
            return;
        server.port = port;
        start_watchdog();
        // The test database.
        std::string admin = "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=" + std::to_string(port) +
                            ";DATABASE=postgres;UID=postgres;PWD=" +
                            zelfeed::conntext::quote_value(server.password) + ";";
        odbc_exec(admin, {"CREATE DATABASE zmtest"});
        add_dsn(server.dsn, {{"Driver", "PostgreSQL Unicode"},
                             {"Servername", "127.0.0.1"},
                             {"Port", std::to_string(port)},
                             {"Database", "zmtest"}});
    }
    // A child that stops the server and removes its folder when this process ends in any way
    // (its end of the pipe then reads end-of-file), so a crashed test leaves no server behind.
    void start_watchdog() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        std::string stop = geteuid() == 0 ? "runuser -u postgres -- \"$0\" -D \"$1\" -m immediate stop"
                                          : "\"$0\" -D \"$1\" -m immediate stop";
        std::string script = stop + " >/dev/null 2>&1; rm -rf \"$2\"";
        std::string pg_ctl = (bin / "pg_ctl").string(), data = (dir / "data").string(), folder = dir.string();
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[1]);
            char c;
            while (read(fds[0], &c, 1) > 0) {
            }
            const char* argv[] = {"/bin/sh", "-c", script.c_str(), pg_ctl.c_str(), data.c_str(), folder.c_str(), nullptr};
            execv("/bin/sh", const_cast<char* const*>(argv));
            _exit(127);
        }
        close(fds[0]);
        watchdog_fd = fds[1];
    }
    int watchdog_fd = -1;

    ~PgProcess() {
        if (server.port) run({(bin / "pg_ctl").string(), "-D", (dir / "data").string(), "-m", "immediate", "stop"});
        if (!dir.empty()) {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    }
};

} // namespace

ErrorDialogs::ErrorDialogs() {
    on_dialog = [this](const std::string& name) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!dynamic_cast<zelfeed::CErrorDlg*>(w)) continue;
            QWidget* place = platform::resources::find_control(w, IDC_ERRORDLG_PLACE);
            places.push_back(name + " " + (place ? platform::resources::window_text(place) : std::string()));
            auto* list = dynamic_cast<QTreeWidget*>(platform::resources::find_control(w, IDC_ERRORDLG_LIST));
            QTreeWidgetItem* row = list ? list->topLevelItem(0) : nullptr;
            descriptions.push_back(row ? row->text(2).toStdString() : std::string());
        }
    };
}

fs::path odbc_folder() { return config().dir; }

void add_dsn(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
    config().dsns[name] = keys;
    config().write();
}

void odbc_exec(const std::string& connection_text, const std::vector<std::string>& statements) {
    zelfeed::odbc::Connection link;
    if (!zelfeed::odbc::ok(link.connect(connection_text))) {
        ADD_FAILURE() << "cannot connect for setup: " << zelfeed::conntext::mask_passwords(connection_text);
        return;
    }
    for (const auto& sql : statements) {
        zelfeed::odbc::StmtHandle st = zelfeed::odbc::new_stmt(link.dbc.get());
        std::string s = sql;
        SQLRETURN e = SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(s.data()), SQL_NTS);
        if (!(zelfeed::odbc::ok(e) || e == SQL_NO_DATA))
            ADD_FAILURE() << "setup statement failed: " << sql << ": "
                          << zelfeed::odbc::diagnostics(SQL_HANDLE_STMT, st.get());
    }
}

std::filesystem::path make_sqlite_dsn(const std::string& dsn, const std::vector<std::string>& statements) {
    fs::path file = config().dir / (dsn + ".db3");
    std::error_code ec;
    fs::remove(file, ec);
    odbc_exec("DRIVER={SQLite3};Database=" + file.string() + ";", statements);
    add_dsn(dsn, {{"Driver", "SQLite3"}, {"Database", file.string()}});
    return file;
}

std::string PgServer::odbc_text() const {
    return "DRIVER={PostgreSQL Unicode};SERVER=" + host + ";PORT=" + std::to_string(port) +
           ";DATABASE=" + database + ";UID=" + user + ";PWD=" + zelfeed::conntext::quote_value(password) + ";";
}

void use_outside_databases() { config(); }

const PgServer& pg_server() {
    config();
    static std::once_flag once;
    static std::unique_ptr<PgProcess> p;
    std::call_once(once, [] { p = std::make_unique<PgProcess>(); });
    return p->server;
}

} // namespace zmtest
