#pragma once
// Owning ODBC handles and the diagnostics of a failed call.
#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <string>

namespace zelfeed::odbc {

template <SQLSMALLINT Type>
struct HandleDeleter {
    void operator()(void* h) const {
        if (!h) return;
        if constexpr (Type == SQL_HANDLE_DBC) SQLDisconnect(static_cast<SQLHDBC>(h));
        SQLFreeHandle(Type, static_cast<SQLHANDLE>(h));
    }
};
using EnvHandle = std::unique_ptr<void, HandleDeleter<SQL_HANDLE_ENV>>;
// Disconnects (when connected) and frees.
using DbcHandle = std::unique_ptr<void, HandleDeleter<SQL_HANDLE_DBC>>;
using StmtHandle = std::unique_ptr<void, HandleDeleter<SQL_HANDLE_STMT>>;

inline bool ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// Every diagnostic record of the handle, "[state] message" joined by line feeds.
inline std::string diagnostics(SQLSMALLINT type, SQLHANDLE h) {
    std::string out;
    if (!h) return out;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[8] = {0};
        SQLINTEGER native = 0;
        SQLCHAR msg[1024] = {0};
        SQLSMALLINT len = 0;
        SQLRETURN r = SQLGetDiagRec(type, h, i, state, &native, msg, sizeof msg, &len);
        if (!ok(r)) break;
        if (!out.empty()) out += '\n';
        out += "[";
        out += reinterpret_cast<char*>(state);
        out += "] ";
        out += reinterpret_cast<char*>(msg);
    }
    return out;
}

} // namespace zelfeed::odbc
