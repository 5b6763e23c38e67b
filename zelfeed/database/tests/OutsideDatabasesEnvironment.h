#pragma once
// Outside databases for the tests: the test program's private ODBC configuration
// (tests/common/OdbcRegistry.h), SQLite files as data sources, and the test run's throwaway
// PostgreSQL server on 127.0.0.1 and MariaDB server on a Unix socket (tests/common/TestServers.h).
#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/TestSupport.h"

namespace zmtest {

// Records messages and, for every error dialog of the database classes, "CErrorDlg " and the
// place text it shows.
class ErrorDialogs : public testsupport::RecordingMessages {
public:
    ErrorDialogs();
    std::vector<std::string> places;
    std::vector<std::string> descriptions; // the description of each dialog's error
};

// The private ODBC configuration; every helper below points unixODBC at it again.
std::filesystem::path odbc_folder();
void use_outside_databases();

// Adds (or replaces) a data source in the test odbc.ini.
void add_dsn(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys);

// Runs statements on an ODBC connection text; fails the test on the first error.
void odbc_exec(const std::string& connection_text, const std::vector<std::string>& statements);

// Runs statements on an ODBC connection text when it goes, whether the test passed or not: the
// tables a test made in a shared server dropped again.
class AtEnd {
public:
    AtEnd(std::string connection_text, std::vector<std::string> statements)
        : text_(std::move(connection_text)), statements_(std::move(statements)) {}
    ~AtEnd();
    AtEnd(const AtEnd&) = delete;
    AtEnd& operator=(const AtEnd&) = delete;

private:
    std::string text_;
    std::vector<std::string> statements_;
};

// A new SQLite file with the given statements run on it, registered as data source `dsn`.
std::filesystem::path make_sqlite_dsn(const std::string& dsn, const std::vector<std::string>& statements);

// The throwaway PostgreSQL server of the test run, with a database of this process's own; empty
// port when there is none (PostgreSQL is not installed here, or it did not start).
struct PgServer {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string user = "postgres";
    std::string password;      // holds ";" and "}" on purpose
    std::string database;      // "zmtest_<pid>"
    std::string dsn = "zm_pg"; // data source without login
    std::string unavailable;   // PostgreSQL is not installed here
    std::string error;         // installed, but the server did not start
    bool ok() const { return port != 0; }
    // An ODBC text for the database with the login, values quoted.
    std::string odbc_text() const;
};
const PgServer& pg_server();

// The throwaway MariaDB server of the test run, with a database of this process's own; empty
// socket when there is none.
struct MariaServer {
    std::string socket;
    std::string user;
    std::string database;         // "zmtest_<pid>"
    std::string dsn = "zm_maria"; // data source of the database
    std::string unavailable;      // MariaDB is not installed here
    std::string error;            // installed, but the server did not start
    bool ok() const { return !socket.empty(); }
    // An ODBC text for the database; `init` is run on every connection ("SET sql_mode=...").
    std::string odbc_text(const std::string& init = {}) const;
    // Adds (or replaces) a data source of the database that runs `init` on every connection, with
    // further keys of the driver, through `driver` (a name of the registry or a library's path).
    void add_dsn(const std::string& name, const std::string& init = {},
                 const std::vector<std::pair<std::string, std::string>>& more = {},
                 const std::string& driver = "MariaDB Unicode") const;
};
const MariaServer& maria_server();

} // namespace zmtest
