#include "zelfeed/database/OdbcDataSources.h"

#include "zelfeed/database/OdbcHandles.h"

namespace zelfeed {

int get_odbc_datasource(std::map<std::string, std::string>& out) {
    SQLHENV env = nullptr;
    if (!odbc::ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return 0;
    odbc::EnvHandle owner(env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR driver[512];
    SQLSMALLINT nlen = 0, dlen = 0;
    int n = 0;
    SQLUSMALLINT dir = SQL_FETCH_FIRST;
    while (odbc::ok(SQLDataSources(env, dir, name, sizeof name, &nlen, driver, sizeof driver, &dlen))) {
        out[reinterpret_cast<char*>(name)] = reinterpret_cast<char*>(driver);
        ++n;
        dir = SQL_FETCH_NEXT;
    }
    return n;
}

} // namespace zelfeed
