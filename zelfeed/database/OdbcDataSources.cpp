#include "zelfeed/database/OdbcDataSources.h"

#include <sql.h>
#include <sqlext.h>

#include "zelfeed/database/OdbcHandles.h"

namespace zelfeed {

int get_odbc_datasource(std::map<std::string, std::string>& out) {
    odbc::EnvHandle env = odbc::new_env();
    if (!env) return 0;
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR driver[512];
    SQLSMALLINT nlen = 0, dlen = 0;
    int n = 0;
    SQLUSMALLINT dir = SQL_FETCH_FIRST;
    while (odbc::ok(SQLDataSources(env.get(), dir, name, sizeof name, &nlen, driver, sizeof driver, &dlen))) {
        out[reinterpret_cast<char*>(name)] = reinterpret_cast<char*>(driver);
        ++n;
        dir = SQL_FETCH_NEXT;
    }
    return n;
}

} // namespace zelfeed
