/*
 * Sets up the ODBC side of the live tests: data sources in the private registry, SQLite files, and
 * one database for this process on each shared server. pg_server and maria_server build theirs on
 * the first call: a constructor reads the server's facts, creates the database over an admin
 * connection and registers its removal with drop_at_exit. Without usable facts it returns early
 * and ok() stays false. Setup statements go through odbc_exec, which reports failures to the
 * running test, while exec_quietly does the removal at exit, when no test is left to report to.
 */
#include "zelfeed/database/tests/OutsideDatabasesEnvironment.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include <QApplication>
#include <QTreeWidget>

#include "platform/resources/DialogBuilder.h"
#include "tests/common/OdbcRegistry.h"
#include "tests/common/TestServers.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/translation/CErrorDlg.h"
#include "zelfeed/translation/resource.h"

namespace zmtest {

namespace fs = std::filesystem;

namespace {

// Runs statements on a connection, quietly: the clean-up as the process ends.
void exec_quietly(const std::string& connection_text, const std::vector<std::string>& statements) {
    zelfeed::odbc::Connection link;
    if (!zelfeed::odbc::ok(link.connect(connection_text))) return;
    for (const auto& sql : statements) {
        zelfeed::odbc::StmtHandle st = zelfeed::odbc::new_stmt(link.dbc.get());
        std::string s = sql;
        if (st) SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(s.data()), SQL_NTS);
    }
}

// Drops the databases this process made on the shared servers as it ends. The list is made after
// the first connection, so it goes before what the drivers' libraries clean up at exit.
void drop_at_exit(const std::string& admin, const std::string& drop) {
    // Statics are destroyed in the reverse order of their making: dropper is made after drops, so
    // its destructor runs while the list is still there. Swapping the two would have it read a
    // destroyed vector.
    static std::vector<std::pair<std::string, std::string>> drops;
    static const struct Dropper {
        ~Dropper() {
            for (const auto& [text, statement] : drops) exec_quietly(text, {statement});
        }
    } dropper;
    drops.emplace_back(admin, drop);
}

// The test run's PostgreSQL server with a database of this process's own, so test programs that
// share the server do not meet each other's tables.
struct PgProcess {
    PgServer server;

    PgProcess() {
        const testservers::Facts& facts = testservers::server("postgres");
        auto get = [&](const char* key) {
            auto it = facts.find(key);
            return it == facts.end() ? std::string() : it->second;
        };
        server.unavailable = get("unavailable");
        server.error = get("error");
        if (!server.unavailable.empty() || !server.error.empty()) return;
        // An absent port gives an empty text, which atoi turns into 0, so the check below catches
        // it too.
        int port = std::atoi(get("port").c_str());
        if (port <= 0) {
            server.error = "the facts of the PostgreSQL server name no port";
            return;
        }
        server.password = get("password");
        server.database = "zmtest_" + std::to_string(getpid());
        // Connects to the postgres database, as PostgreSQL cannot drop the database a session is
        // connected to.
        std::string admin = "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=" + std::to_string(port) +
                            ";DATABASE=postgres;UID=postgres;PWD=" + zelfeed::conntext::quote_value(server.password) +
                            ";";
        // Process numbers come round again, so a database left by an earlier process of this
        // number is dropped first.
        odbc_exec(admin, {"DROP DATABASE IF EXISTS " + server.database, "CREATE DATABASE " + server.database});
        // FORCE ends sessions that are still open on the database, which would otherwise make the
        // drop fail.
        drop_at_exit(admin, "DROP DATABASE IF EXISTS " + server.database + " WITH (FORCE)");
        server.port = port;
        add_dsn(server.dsn, {{"Driver", "PostgreSQL Unicode"},
                             {"Servername", "127.0.0.1"},
                             {"Port", std::to_string(port)},
                             {"Database", server.database}});
    }
};

// The test run's MariaDB server with a database of this process's own.
struct MariaProcess {
    MariaServer server;

    MariaProcess() {
        const testservers::Facts& facts = testservers::server("mariadb");
        auto get = [&](const char* key) {
            auto it = facts.find(key);
            return it == facts.end() ? std::string() : it->second;
        };
        server.unavailable = get("unavailable");
        server.error = get("error");
        if (!server.unavailable.empty() || !server.error.empty()) return;
        if (get("socket").empty()) {
            server.error = "the facts of the MariaDB server name no socket";
            return;
        }
        server.user = get("user");
        server.database = "zmtest_" + std::to_string(getpid());
        const std::string admin = "DRIVER={MariaDB Unicode};SOCKET=" + zelfeed::conntext::quote_value(get("socket")) +
                                  ";USER=" + zelfeed::conntext::quote_value(server.user) + ";";
        odbc_exec(admin, {"DROP DATABASE IF EXISTS " + server.database, "CREATE DATABASE " + server.database});
        drop_at_exit(admin, "DROP DATABASE IF EXISTS " + server.database);
        // add_dsn reads the member socket, so this assignment has to come before it; ok() turns
        // true with it as well.
        server.socket = get("socket");
        server.add_dsn(server.dsn);
    }
};

} // namespace

ErrorDialogs::ErrorDialogs() {
    // The hook looks for the dialog among Qt's top-level windows. Each one found adds an entry to
    // both lists, empty where a control or row is absent, so places[i] and descriptions[i] belong
    // together. The lambda holds this, so the object must stay where it is while dialogs can come.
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

fs::path odbc_folder() { return testsupport::use_test_odbc().folder(); }

void add_dsn(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys) {
    testsupport::use_test_odbc().add_dsn(name, keys);
}

// A failed connection ends the call, but a failed statement is only recorded and the ones after it
// still run. Both are non-fatal failures, so the calling test goes on too.
void odbc_exec(const std::string& connection_text, const std::vector<std::string>& statements) {
    use_outside_databases();
    zelfeed::odbc::Connection link;
    if (!zelfeed::odbc::ok(link.connect(connection_text))) {
        ADD_FAILURE() << "cannot connect for setup: " << zelfeed::conntext::mask_passwords(connection_text);
        return;
    }
    for (const auto& sql : statements) {
        zelfeed::odbc::StmtHandle st = zelfeed::odbc::new_stmt(link.dbc.get());
        std::string s = sql;
        SQLRETURN e = SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(s.data()), SQL_NTS);
        // ODBC answers SQL_NO_DATA when a DELETE or UPDATE touches no row, which is no error here.
        if (!(zelfeed::odbc::ok(e) || e == SQL_NO_DATA))
            ADD_FAILURE() << "setup statement failed: " << sql << ": "
                          << zelfeed::odbc::diagnostics(SQL_HANDLE_STMT, st.get());
    }
}

AtEnd::~AtEnd() {
    // An empty text means nothing to do, which lets a test make the guard even when its server is
    // not there.
    if (!text_.empty()) odbc_exec(text_, statements_);
}

std::filesystem::path make_sqlite_dsn(const std::string& dsn, const std::vector<std::string>& statements) {
    fs::path file = odbc_folder() / (dsn + ".db3");
    std::error_code ec;
    // Tables in an old file would make CREATE TABLE fail; the error code takes up the case where
    // the file cannot be removed.
    fs::remove(file, ec);
    // Connects by driver and path, as the data source is only added afterwards.
    odbc_exec("DRIVER={SQLite3};Database=" + file.string() + ";", statements);
    add_dsn(dsn, {{"Driver", "SQLite3"}, {"Database", file.string()}});
    return file;
}

std::string PgServer::odbc_text() const {
    // The password is quoted because a ";" in it would end the value early.
    return "DRIVER={PostgreSQL Unicode};SERVER=" + host + ";PORT=" + std::to_string(port) + ";DATABASE=" + database +
           ";UID=" + user + ";PWD=" + zelfeed::conntext::quote_value(password) + ";";
}

std::string MariaServer::odbc_text(const std::string& init) const {
    std::string text = "DRIVER={MariaDB Unicode};SOCKET=" + zelfeed::conntext::quote_value(socket) +
                       ";DATABASE=" + database + ";USER=" + zelfeed::conntext::quote_value(user) + ";";
    if (!init.empty()) text += "INITSTMT=" + zelfeed::conntext::quote_value(init) + ";";
    return text;
}

void MariaServer::add_dsn(const std::string& name, const std::string& init,
                          const std::vector<std::pair<std::string, std::string>>& more,
                          const std::string& driver) const {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"Driver", driver}, {"SOCKET", socket}, {"DATABASE", database}, {"USER", user}};
    // Values for odbc.ini go in unquoted, unlike those of odbc_text.
    if (!init.empty()) keys.emplace_back("INITSTMT", init);
    keys.insert(keys.end(), more.begin(), more.end());
    // The qualifier is needed: inside the class the member add_dsn hides the free function.
    zmtest::add_dsn(name, keys);
}

void use_outside_databases() { testsupport::use_test_odbc(); }

const PgServer& pg_server() {
    use_outside_databases();
    static std::once_flag once;
    static std::unique_ptr<PgProcess> p;
    std::call_once(once, [] { p = std::make_unique<PgProcess>(); });
    return p->server;
}

const MariaServer& maria_server() {
    use_outside_databases();
    static std::once_flag once;
    static std::unique_ptr<MariaProcess> p;
    std::call_once(once, [] { p = std::make_unique<MariaProcess>(); });
    return p->server;
}

} // namespace zmtest
