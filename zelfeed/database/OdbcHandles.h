#pragma once
// The one place where ODBC handles are allocated, disconnected and freed and where diagnostic
// records are read. Handles are owned by unique_ptr with deleters; holders list the environment
// before its connection and the connection before its statements, so they go in that order
// reversed. This header needs no ODBC header: handles are void*, return codes and handle types
// are the ODBC short integers (SQLRETURN, SQLSMALLINT).
#include <memory>
#include <string>
#include <vector>

namespace zelfeed::odbc {

struct EnvFree {
    void operator()(void* env) const;
};
// Disconnects when connected (rolling back a transaction the driver will not disconnect with),
// then frees.
struct DbcFree {
    void operator()(void* dbc) const;
};
struct StmtFree {
    void operator()(void* stmt) const;
};
using EnvHandle = std::unique_ptr<void, EnvFree>;
using DbcHandle = std::unique_ptr<void, DbcFree>;
using StmtHandle = std::unique_ptr<void, StmtFree>;

// SQL_SUCCESS or SQL_SUCCESS_WITH_INFO.
bool ok(short result);

// A new environment set to ODBC 3; null when the driver manager gives none.
EnvHandle new_env();
// A new connection handle of the environment with a 15 s login timeout; null on failure.
DbcHandle new_dbc(void* env);
// A new statement handle of the connection; null on failure (the reason stays on `dbc`).
StmtHandle new_stmt(void* dbc);

// An environment and its one connection.
struct Connection {
    EnvHandle env;
    DbcHandle dbc;

    Connection() = default;
    Connection(Connection&&) = default;
    // The connection held before goes before its environment.
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            reset();
            env = std::move(other.env);
            dbc = std::move(other.dbc);
        }
        return *this;
    }
    // Allocates both and connects with the connection text without prompting; returns the
    // connect's result (SQL_ERROR when a handle cannot be allocated). After a failure the handles
    // stay for their diagnostics until reset. `completed` receives the complete text the driver
    // reports.
    short connect(const std::string& text, std::string* completed = nullptr);
    void reset() {
        dbc.reset();
        env.reset();
    }
};

struct DiagRecord {
    std::string state; // the five-character SQLSTATE
    int native = 0;
    std::string message;
};
// Every diagnostic record of the handle (`type` SQL_HANDLE_ENV/DBC/STMT), in order; messages of
// any length. Empty for a null handle.
std::vector<DiagRecord> diag_records(short type, void* handle);
// The records as one message: "[state] message" joined by line feeds.
std::string diagnostics(short type, void* handle);

// Whether a system error number is one of a write or a new file the system refused (no room, no
// quota, a file too large, an I/O error, a read-only file system): the reason a driver that says
// only "disk full" or "connect failed" was given.
bool write_refused(int number);
// Why the system would not open or make the file `path` for writing (its own words), "" when it
// would: the reason an SQLite file was not connected to where its driver says only "connect
// failed". A file made for the asking is removed again.
std::string file_refusal(const std::string& path);

} // namespace zelfeed::odbc
