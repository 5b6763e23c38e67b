/*
 * Sets up what the data-source tests run on: scripted dialog answers, a printer and an active
 * document, SQLite, PostgreSQL and MariaDB databases, and helpers that add sources to a set and
 * read back the text a label would print. Databases are made over direct ODBC calls with a driver
 * named in the connection text, then registered as DSNs, through which add_odbc reaches their
 * tables. Each server database is made once per process, on the first request, and queued for
 * dropping at exit. Setup steps that fail report to gtest or fill the server's error text instead
 * of throwing, so a test goes on unless it checks.
 */
#include "zelmark/datasource_ui/tests/DatasourceFixture.h"

#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <mutex>

#include "tests/common/OdbcRegistry.h"
#include "tests/common/TestServers.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/TextRecords.h"
#include "zelmark/barcode/CBarcodeList.h"

namespace dstest {

namespace {

// Runs statements on a connection, quietly: for the clean-up as the process ends.
void exec_quietly(const std::string& connection_text, const std::vector<std::string>& statements) {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // ODBC wants the version set on the environment before a connection handle is allocated from
    // it; without it the next allocation fails.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // The ODBC call takes a non-const buffer, so it gets a copy; the same holds for each statement
    // below.
    std::string text = connection_text;
    if (SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0,
                                       nullptr, SQL_DRIVER_NOPROMPT))) {
        for (const std::string& sql : statements) {
            SQLHSTMT st = SQL_NULL_HSTMT;
            SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
            std::string s = sql;
            SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(s.data()), SQL_NTS);
            SQLFreeHandle(SQL_HANDLE_STMT, st);
        }
        SQLDisconnect(dbc);
    }
    // Handles go in reverse order of allocation: statement, disconnect, connection, environment.
    // This also runs after a failed connect, when only the last two are left to free.
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

// The databases this process made on the shared servers (administrator's connection, statement
// that drops it), dropped as it ends: the servers are left as they were found. Made after the ODBC
// registry, so it goes before the registry does.
struct MadeDatabases {
    std::vector<std::pair<std::string, std::string>> drops;
    MadeDatabases() = default;
    // A copy would run every drop a second time from its own destructor.
    MadeDatabases(const MadeDatabases&) = delete;
    MadeDatabases& operator=(const MadeDatabases&) = delete;
    ~MadeDatabases() {
        for (const auto& [admin, drop] : drops) exec_quietly(admin, {drop});
    }
};

// The list is built on the first call, and statics are destroyed in reverse order of construction.
// Callers run odbc_exec first, which reaches for the registry, so that exists before the list and
// outlives it.
void drop_at_exit(const std::string& admin, const std::string& drop) {
    static MadeDatabases made;
    made.drops.emplace_back(admin, drop);
}

} // namespace

// Plays one file dialog: the filter is recorded even when no path is left, and the next path is
// used up. With no path queued it returns false and leaves request.path alone, like a cancelled
// dialog.
bool ScriptedDialogs::run_file_dialog(zelmark::file_dialog_request& request) {
    filters.push_back(request.filter);
    if (paths.empty()) return false;
    request.path = paths.front();
    paths.erase(paths.begin());
    return true;
}

// Answers each dialog by name with the earliest handler queued under it, and each handler serves
// once. The lambda holds this, so the object must stay at its address while on_dialog can be
// called.
Messages::Messages() {
    on_dialog = [this](const std::string& name) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->first != name) continue;
            // The handler is moved out and erased before it runs, since it may open another dialog
            // or queue more handlers, which would change handlers_ under the iterator. An inner
            // dialog also writes dialog_answer; the outer handler's result is stored last and so
            // stands.
            Handler h = std::move(it->second);
            handlers_.erase(it);
            dialog_answer = h(nullptr);
            return;
        }
        // A dialog nobody scripted is answered as cancelled, so the code under test carries on.
        dialog_answer = platform::IDCANCEL;
    };
}

void Messages::add_handler(const std::string& name, Handler handler) {
    handlers_.emplace_back(name, std::move(handler));
}

std::vector<std::string> Messages::texts() const {
    std::vector<std::string> out;
    for (const auto& m : messages) out.push_back(m.text);
    return out;
}

Environment::Environment() : printer_guard_(&printers) {
    // Paper sizes are in tenths of a millimetre: 2100 by 2970 is A4, 210 by 297 mm.
    auto& p = printers.add("Office", {{9, "A4", 2100, 2970}});
    p.dpi_x = p.dpi_y = 300;
    printers.default_name = "Office";
    testsupport::use_test_odbc();
    zelmark::CBarcodeList::register_classes();
}

Environment::~Environment() = default;

Label::Label(Environment& e) : doc(e.services), view(&doc), env(e) { env.shell.active = &doc; }

// Clears the active document only if it is still this one. If label B was made after label A, B is
// active, and destroying A must not take that away.
Label::~Label() {
    if (env.shell.active == &doc) env.shell.active = nullptr;
}

// Runs each statement in order on one connection. A failure is added to the running test but does
// not stop the later statements, and a failed connect skips them all.
void odbc_exec(const std::string& connection_text, const std::vector<std::string>& statements) {
    testsupport::use_test_odbc();
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string text = connection_text;
    SQLRETURN r = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr,
                                   SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(r)) {
        // The connection text can carry a password, so it is masked before it reaches the test
        // log.
        ADD_FAILURE() << "cannot connect for setup: " << zelfeed::conntext::mask_passwords(connection_text);
    } else {
        for (const std::string& sql : statements) {
            SQLHSTMT st = SQL_NULL_HSTMT;
            SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
            std::string s = sql;
            SQLRETURN e = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(s.data()), SQL_NTS);
            // ODBC 3 returns SQL_NO_DATA for an UPDATE or DELETE that touches no rows, which is no
            // failure here.
            if (!(SQL_SUCCEEDED(e) || e == SQL_NO_DATA)) ADD_FAILURE() << "setup statement failed: " << sql;
            SQLFreeHandle(SQL_HANDLE_STMT, st);
        }
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

// Makes a fresh database file in the registry's folder and returns its path; "zm_dp_screen" gives
// zm_dp_screen.db3. A file left under that name is removed first, or its tables would make CREATE
// TABLE fail. The statements connect by driver and path because the DSN is registered only
// afterwards.
std::filesystem::path make_sqlite_dsn(const std::string& dsn, const std::vector<std::string>& statements) {
    auto& registry = testsupport::use_test_odbc();
    std::filesystem::path file = registry.folder() / (dsn + ".db3");
    std::error_code ec;
    std::filesystem::remove(file, ec);
    odbc_exec("DRIVER={SQLite3};Database=" + file.string() + ";", statements);
    registry.add_dsn(dsn, {{"Driver", "SQLite3"}, {"Database", file.string()}});
    return file;
}

std::string PgServer::odbc_text() const {
    return "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=" + std::to_string(port) + ";DATABASE=" + database +
           ";UID=postgres;PWD=" + zelfeed::conntext::quote_value(password) + ";";
}

// The DSN registered in pg_server holds no user or password, so this text has to be passed as the
// login of add_odbc.
std::string PgServer::login() const { return "UID=postgres;PWD=" + zelfeed::conntext::quote_value(password) + ";"; }

// The first call makes the database and later calls return the same object. When the server is
// unavailable or its facts are unusable, the lambda returns early with unavailable or error
// filled, and neither database nor DSN is made.
const PgServer& pg_server() {
    static PgServer server;
    static std::once_flag once;
    std::call_once(once, [] {
        const testservers::Facts& facts = testservers::server("postgres");
        // A missing fact reads as an empty string, so an absent port becomes 0 through atoi and is
        // caught by the check below.
        auto get = [&](const char* key) {
            auto it = facts.find(key);
            return it == facts.end() ? std::string() : it->second;
        };
        server.unavailable = get("unavailable");
        server.error = get("error");
        if (!server.unavailable.empty() || !server.error.empty()) return;
        const int port = std::atoi(get("port").c_str());
        if (port <= 0) {
            server.error = "the facts of the PostgreSQL server name no port";
            return;
        }
        server.password = get("password");
        // The process id keeps test processes running side by side on the shared server out of
        // each other's database.
        server.database = "zmdsui_" + std::to_string(getpid());
        // Connects to the postgres database, since PostgreSQL cannot drop the database a session
        // is connected to.
        const std::string admin =
            "DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=" + std::to_string(port) +
            ";DATABASE=postgres;UID=postgres;PWD=" + zelfeed::conntext::quote_value(server.password) + ";";
        // Two separate statements, because PostgreSQL refuses DROP DATABASE and CREATE DATABASE
        // inside a transaction block, and statements sent together share one. The drop clears a
        // leftover from an earlier process with the same id.
        odbc_exec(admin, {"DROP DATABASE IF EXISTS " + server.database, "CREATE DATABASE " + server.database});
        // FORCE ends sessions still open on the database, which would otherwise make the drop fail
        // at exit.
        drop_at_exit(admin, "DROP DATABASE IF EXISTS " + server.database + " WITH (FORCE)");
        server.port = port;
        testsupport::use_test_odbc().add_dsn(server.dsn, {{"Driver", "PostgreSQL Unicode"},
                                                          {"Servername", "127.0.0.1"},
                                                          {"Port", std::to_string(port)},
                                                          {"Database", server.database}});
    });
    return server;
}

// INITSTMT runs as the connection opens and turns the session to standard SQL: double quotes
// enclose identifiers, a backslash is an ordinary character and || joins strings.
std::string MariaServer::standard_odbc_text() const {
    return "DRIVER={MariaDB Unicode};SOCKET=" + zelfeed::conntext::quote_value(socket) + ";DATABASE=" + database +
           ";USER=" + zelfeed::conntext::quote_value(user) +
           ";INITSTMT={SET sql_mode='ANSI_QUOTES,NO_BACKSLASH_ESCAPES,PIPES_AS_CONCAT'};";
}

// Works like pg_server, but reaches the server through a socket and logs in with a user name
// alone. The administrator's text names no database, as the one to be used does not exist yet.
const MariaServer& maria_server() {
    static MariaServer server;
    static std::once_flag once;
    std::call_once(once, [] {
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
        server.database = "zmdsui_" + std::to_string(getpid());
        const std::string admin = "DRIVER={MariaDB Unicode};SOCKET=" + zelfeed::conntext::quote_value(get("socket")) +
                                  ";USER=" + zelfeed::conntext::quote_value(server.user) + ";";
        odbc_exec(admin, {"DROP DATABASE IF EXISTS " + server.database, "CREATE DATABASE " + server.database});
        drop_at_exit(admin, "DROP DATABASE IF EXISTS " + server.database);
        server.socket = get("socket");
        testsupport::use_test_odbc().add_dsn(server.dsn, {{"Driver", "MariaDB Unicode"},
                                                          {"SOCKET", server.socket},
                                                          {"DATABASE", server.database},
                                                          {"USER", server.user}});
    });
    return server;
}

// Adds an ODBC source with the given tables to the set, or returns null if the set does not make
// an ODBC database. The connection text must be in place before setup_connection, and the
// connection is cut again before returning. Failed steps are reported to the test, yet db is still
// returned.
zelfeed::CEachDataBase_ODBC* add_odbc(zelfeed::CAllDataBase_SQLite& set, const std::string& alias,
                                      const std::string& dsn, const std::string& driver,
                                      const std::vector<std::string>& tables, const std::string& login) {
    auto* db = dynamic_cast<zelfeed::CEachDataBase_ODBC*>(set.NewEachDataBase_Base(5));
    if (!db) return nullptr;
    db->alias = alias;
    db->name = dsn;
    db->data_source_name = dsn;
    db->driver = driver;
    db->connection_text = "DSN=" + dsn + ";" + login;
    EXPECT_EQ(db->setup_connection(), 0) << db->connection.last_error();
    db->enum_tables_in_database(db->connection_text, &db->table_infos);
    for (const std::string& t : tables) {
        zelfeed::CEachTable* table = nullptr;
        EXPECT_EQ(db->create_table(zelfeed::TableInfo{t, "TABLE", ""}, t, &table), 0) << t;
    }
    db->cut_connection();
    return db;
}

zelfeed::CEachDataBase_File* add_file(zelfeed::CAllDataBase_SQLite& set, const std::string& alias,
                                      const std::string& path, const std::string& delimiter, int first_row_names) {
    auto* db = dynamic_cast<zelfeed::CEachDataBase_File*>(set.NewEachDataBase_Base(6));
    if (!db) return nullptr;
    db->alias = alias;
    db->name = alias;
    db->source = path;
    db->delimiter = delimiter;
    db->first_row_names = first_row_names;
    // Only the last extension is dropped: "parts.csv" gives "parts", "a.b.csv" gives "a.b". The
    // title stays the source name, while the set works out the table's own name from it.
    const std::string title = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    std::string name;
    set.modify_table_name(title, &name);
    zelfeed::CEachTable* table = nullptr;
    db->create_table(zelfeed::TableInfo{title, "TABLE", ""}, name, &table);
    return db;
}

// Lists the first-column texts of the direct children in tree order, without going deeper. The
// node must not be null.
std::vector<std::string> children(const QTreeWidgetItem* node) {
    std::vector<std::string> out;
    for (int i = 0; i < node->childCount(); ++i) out.push_back(node->child(i)->text(0).toStdString());
    return out;
}

std::string text_file_failure(const std::filesystem::path& path) {
    zelfeed::TextRecords reader(",");
    if (!reader.open(path.string())) return reader.failure();
    std::string_view record;
    std::vector<std::string_view> values;
    // Reads to the end, since a bad record anywhere in the file shows up only when the reader gets
    // there.
    while (reader.next(record, values)) {}
    return reader.failure();
}

// Three rounds, because handling events can post new ones. processEvents alone may leave
// deleteLater objects waiting, so deferred deletes are sent explicitly. It does not wait for
// timers that are not yet due.
void pump() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Returns the text object's value for each record, in print order, working on a copy so that the
// caller's set is not opened. If the cache cannot be opened or built, the test gets a failure and
// the list is empty.
std::vector<std::string> printed_records(const zelfeed::CAllDataBase_SQLite& set, zelmark::CText& text) {
    zelfeed::CAllDataBase_SQLite cache;
    set.copy(cache);
    std::vector<std::string> labels;
    int rows = 0, columns = 0;
    if (cache.open() != 0 || cache.build_data(&rows, &columns) != 0) {
        ADD_FAILURE() << "no print cache: " << cache.last_status();
        cache.close();
        return labels;
    }
    unsigned counter = 1;
    cache.first(&counter, rows, columns);
    // The cache stands on the first record before the loop, so text is read before moving on. With
    // 3 rows it is read after first and after two calls of next; the third next is followed by no
    // read.
    for (int r = 0; r < rows; ++r) {
        labels.push_back(text.data_sources.get_record_text(&cache));
        cache.next(&counter, rows, columns);
    }
    cache.close();
    return labels;
}

} // namespace dstest
