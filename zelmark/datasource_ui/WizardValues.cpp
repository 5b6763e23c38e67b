/*
 * Keeps the wizard's program-wide values, lists ODBC data sources and shows the password hint.
 * Each wizard_ function returns a reference to its own static, so what one page writes the next
 * one reads, and a value stays until it is overwritten.
 */
#include "zelmark/datasource_ui/WizardValues.h"

#include <sql.h>
#include <sqlext.h>

#include "zelfeed/database/CCtrlDatasource.h"
#include "zelmark/datasource_ui/CDialog_Prompt.h"
#include "zelmark/datasource_ui/DatasourceUi.h"
#include "zelmark/model/CIniFile.h"

namespace zelmark {

std::string& wizard_odbc_source() {
    static std::string value;
    return value;
}

std::map<std::string, std::string>& wizard_odbc_drivers() {
    static std::map<std::string, std::string> value;
    return value;
}

std::string& wizard_oledb_provider() {
    static std::string value;
    return value;
}

std::string& wizard_text_delimiter() {
    static std::string value;
    return value;
}

int get_odbc_datasource(std::map<std::string, std::string>& sources, int direction) {
    sources.clear();
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return 1;
    // The driver manager needs the version before any other call on the environment; without it
    // SQLDataSources fails.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLCHAR driver[512];
    SQLSMALLINT name_length = 0, driver_length = 0;
    // An unknown direction falls back to listing both user and system sources.
    const SQLUSMALLINT first = direction == kOdbcFirstUser     ? SQL_FETCH_FIRST_USER
                               : direction == kOdbcFirstSystem ? SQL_FETCH_FIRST_SYSTEM
                                                               : SQL_FETCH_FIRST;
    SQLUSMALLINT dir = first;
    SQLRETURN r;
    while (SQL_SUCCEEDED(
        r = SQLDataSources(env, dir, name, sizeof name, &name_length, driver, sizeof driver, &driver_length))) {
        sources[reinterpret_cast<char*>(name)] = reinterpret_cast<char*>(driver);
        // Only the first call carries the direction; the following ones continue the listing it
        // started.
        dir = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    // SQL_NO_DATA is the normal end, also for a machine with no sources. Any other result is a
    // failure, and the part already read is dropped.
    if (r != SQL_NO_DATA) {
        sources.clear();
        return 1;
    }
    return 0;
}

void password_hint_if_wanted() {
    std::string folder;
    zelfeed::CCtrlDatasource().get_current_file_path(&folder);
    CIniFile ini;
    if (!ini.open(folder + "/Tesmiro.ini")) return;
    // Has to come before the read, so that a new file already has its section.
    ini.ensure_prompt_section("prompt");
    std::string value;
    ini.read_value("prompt", "IsPrompt", value);
    if (value == "true") CDialog_Prompt(ini.path()).DoModal();
}

} // namespace zelmark
