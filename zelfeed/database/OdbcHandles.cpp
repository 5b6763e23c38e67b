#include "zelfeed/database/OdbcHandles.h"

#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zelfeed::odbc {

void EnvFree::operator()(void* env) const {
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
}

void DbcFree::operator()(void* dbc) const {
    if (!dbc) return;
    if (SQLDisconnect(dbc) == SQL_ERROR) {
        // Refused while a transaction is open (or never connected): roll back and try again.
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
}

void StmtFree::operator()(void* stmt) const {
    if (stmt) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

bool write_refused(int number) {
    return number == ENOSPC || number == EDQUOT || number == EFBIG || number == EIO || number == EROFS;
}

std::string file_refusal(const std::string& path) {
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return std::string();
}

bool ok(short result) { return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO; }

EnvHandle new_env() {
    SQLHENV env = SQL_NULL_HENV;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return EnvHandle();
    EnvHandle owned(env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return owned;
}

DbcHandle new_dbc(void* env) {
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!env || !ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) return DbcHandle();
    DbcHandle owned(dbc);
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    return owned;
}

StmtHandle new_stmt(void* dbc) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!dbc || !ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return StmtHandle();
    return StmtHandle(stmt);
}

short Connection::connect(const std::string& text, std::string* completed) {
    reset();
    env = new_env();
    dbc = new_dbc(env.get());
    if (!dbc) return SQL_ERROR;
    std::string in = text;
    std::string out(completed ? 4096 : 0, '\0');
    SQLSMALLINT out_len = 0;
    SQLRETURN r = SQLDriverConnect(dbc.get(), nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS,
                                   completed ? reinterpret_cast<SQLCHAR*>(out.data()) : nullptr,
                                   static_cast<SQLSMALLINT>(out.size()), &out_len, SQL_DRIVER_NOPROMPT);
    if (completed && ok(r)) *completed = out.c_str();
    return r;
}

std::vector<DiagRecord> diag_records(short type, void* handle) {
    std::vector<DiagRecord> out;
    if (!handle) return out;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLCHAR state[8] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        std::string msg(1024, '\0');
        SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, reinterpret_cast<SQLCHAR*>(msg.data()),
                                    static_cast<SQLSMALLINT>(msg.size()), &len);
        if (!ok(r)) break;
        if (len >= static_cast<SQLSMALLINT>(msg.size())) {
            // A longer message: read it again whole.
            msg.assign(static_cast<std::size_t>(len) + 1, '\0');
            SQLGetDiagRec(type, handle, i, state, &native, reinterpret_cast<SQLCHAR*>(msg.data()),
                          static_cast<SQLSMALLINT>(msg.size()), &len);
        }
        msg.resize(std::strlen(msg.c_str()));
        out.push_back({reinterpret_cast<char*>(state), static_cast<int>(native), std::move(msg)});
    }
    return out;
}

std::string diagnostics(short type, void* handle) {
    std::string out;
    for (const DiagRecord& d : diag_records(type, handle)) {
        if (!out.empty()) out += '\n';
        out += "[" + d.state + "] " + d.message;
    }
    return out;
}

} // namespace zelfeed::odbc
