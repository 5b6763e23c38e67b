#include "zelfeed/database/AdoConnection.h"

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/paths/RegularFile.h"
#include "platform/text/Text.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/ExcelWorkbook.h"
#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/database/SqlDialects.h"
#include "zelfeed/database/SqlText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

namespace {

// Only a regular file is looked at: a device or pipe is never read, nor waited for.
bool is_sqlite_file(const std::string& path) {
    std::string why;
    const int fd = platform::files::open_regular(path, why);
    if (fd < 0) return false;
    char head[16] = {0};
    ssize_t got = 0;
    do got = ::pread(fd, head, sizeof head, 0);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    return got == 16 && std::memcmp(head, "SQLite format 3", 16) == 0;
}

// The file a driver opens for this ODBC text (a file data source the driver manager reads, an
// Access file of MDBTools) must be a regular file: a pipe would hold the driver, and the program,
// waiting for a writer.
void check_driver_file(const std::string& odbc_text) {
    const conntext::Pairs pairs = conntext::parse(odbc_text);
    bool file_dsn = false;
    std::string file = conntext::find(pairs, "FileDSN", &file_dsn);
    if (!file_dsn) {
        if (!platform::text::iequals(conntext::find(pairs, "Driver"), "MDBTools")) return;
        file = conntext::find(pairs, "DBQ");
    }
    std::string why;
    if (!file.empty() && !platform::files::is_regular(file, why))
        throw _com_error(_com_error::E_FAIL, "The file \"" + file + "\" cannot be read: " + why + ".");
}

// Connects `link` with the text; throws _com_error with the driver's reason.
void connect(odbc::Connection& link, const std::string& text, std::string* completed) {
    if (odbc::ok(link.connect(text, completed))) return;
    if (!link.env) throw _com_error(_com_error::E_FAIL, "The ODBC driver manager cannot be started.");
    std::string diag = odbc::diagnostics(SQL_HANDLE_DBC, link.dbc.get());
    if (diag.empty()) diag = "The data source cannot be connected.";
    throw _com_error(_com_error::E_FAIL, diag);
}

// A text the connection reports about itself (SQLGetInfo); empty when it reports none.
std::string info_text(void* dbc, SQLUSMALLINT what) {
    char buf[256] = {0};
    SQLSMALLINT len = 0;
    return odbc::ok(SQLGetInfo(dbc, what, buf, sizeof buf, &len)) ? std::string(buf) : std::string();
}

// The character sets of a MySQL or MariaDB session's texts from and to the program: "utf8mb4" when
// all three are, else each of them (client, connection, results) with "/" between them; empty when
// the session does not say.
std::string session_character_sets(void* dbc) {
    odbc::StmtHandle st = odbc::new_stmt(dbc);
    if (!st) return {};
    std::string sql = "SELECT @@character_set_client, @@character_set_connection, @@character_set_results";
    if (!odbc::ok(SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)) ||
        !odbc::ok(SQLFetch(st.get())))
        return {};
    std::string sets[3];
    for (SQLUSMALLINT i = 0; i < 3; ++i) {
        char value[64] = {0};
        SQLLEN len = 0;
        if (!odbc::ok(SQLGetData(st.get(), i + 1, SQL_C_CHAR, value, sizeof value, &len))) return {};
        sets[i] = len == SQL_NULL_DATA ? "NULL" : value;
    }
    if (sets[0] == "utf8mb4" && sets[1] == "utf8mb4" && sets[2] == "utf8mb4") return "utf8mb4";
    return sets[0] == sets[1] && sets[1] == sets[2] ? sets[0] : sets[0] + "/" + sets[1] + "/" + sets[2];
}

} // namespace

std::string brackets_to_double_quotes(const std::string& sql, bool awkward_only) {
    std::string out;
    out.reserve(sql.size() + 8);
    std::size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            // A literal or an identifier already in double quotes: copied as it stands.
            std::size_t j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.append(sql, i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // "[" right after a name, "]" or ")" is a subscript, not a quoted name.
        bool subscript = c == '[' && !out.empty() &&
                         (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_' ||
                          out.back() == ']' || out.back() == ')' || out.back() == '"');
        if ((c == '[' && !subscript) || c == '`') {
            char close = c == '[' ? ']' : '`';
            std::string name;
            std::size_t j = i + 1;
            bool closed = false, escaped = false;
            while (j < sql.size()) {
                if (sql[j] == close) {
                    if (j + 1 < sql.size() && sql[j + 1] == close) {
                        name += close;
                        escaped = true;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                name += sql[j++];
            }
            if (!closed) {
                out.append(sql, i, std::string::npos);
                break;
            }
            if (awkward_only && !escaped && sql::plain_name(name)) {
                out.append(sql, i, j + 1 - i);
                i = j + 1;
                continue;
            }
            out += '"';
            for (char n : name) {
                out += n;
                if (n == '"') out += '"';
            }
            out += '"';
            i = j + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

AdoConnection::AdoConnection() : dialect_(&sql_dialect_family("standard")) {}

AdoConnection::~AdoConnection() { free_kept(); }

void AdoConnection::keep(odbc::StmtHandle* statement) {
    if (std::find(kept_.begin(), kept_.end(), statement) == kept_.end()) kept_.push_back(statement);
}

void AdoConnection::forget(odbc::StmtHandle* statement) {
    kept_.erase(std::remove(kept_.begin(), kept_.end(), statement), kept_.end());
}

void AdoConnection::free_kept() {
    for (odbc::StmtHandle* statement : kept_) statement->reset();
    kept_.clear();
}

std::vector<std::string> AdoConnection::installed_drivers() {
    std::vector<std::string> out;
    odbc::EnvHandle env = odbc::new_env();
    if (!env) return out;
    SQLCHAR desc[512];
    SQLCHAR attrs[2048];
    SQLSMALLINT dlen = 0, alen = 0;
    SQLUSMALLINT dir = SQL_FETCH_FIRST;
    while (odbc::ok(SQLDrivers(env.get(), dir, desc, sizeof desc, &dlen, attrs, sizeof attrs, &alen))) {
        out.emplace_back(reinterpret_cast<char*>(desc));
        dir = SQL_FETCH_NEXT;
    }
    return out;
}

void AdoConnection::Open(const std::string& connection_text) {
    if (link_.dbc) throw _com_error(_com_error::adErrObjectOpen, "The connection is already open.");

    std::string odbc_text = connection_text;
    std::shared_ptr<const ExcelWorkbook> excel;
    bool has_provider = false;
    conntext::Pairs pairs = conntext::parse(connection_text);
    conntext::find(pairs, "Provider", &has_provider);
    if (has_provider) {
        std::string source = conntext::find(pairs, "Data Source");
        std::string provider = platform::text::to_lower(conntext::find(pairs, "Provider"));
        if (provider.rfind("microsoft.jet.oledb", 0) == 0 && is_sqlite_file(source)) {
            // The Jet cache file of this program is an SQLite file.
            odbc_text = conntext::sqlite_text(source);
        } else {
            conntext::OdbcTarget t = conntext::oledb_to_odbc(connection_text, installed_drivers());
            if (t.way == conntext::OdbcTarget::missing) throw _com_error(_com_error::adErrProviderNotFound, t.problem);
            if (t.way == conntext::OdbcTarget::excel_file) {
                std::vector<std::string> drivers = installed_drivers();
                bool sqlite = false;
                for (const auto& d : drivers) sqlite = sqlite || d == "SQLite3";
                if (!sqlite)
                    throw _com_error(_com_error::adErrProviderNotFound,
                                     "The ODBC driver \"SQLite3\" that reads Excel workbooks here is not installed.");
                std::string error;
                excel = ExcelWorkbook::shared(t.text, &error);
                if (!excel) throw _com_error(_com_error::E_FAIL, error);
                odbc_text = excel->odbc_text();
            } else {
                odbc_text = t.text;
            }
        }
    }

    if (!excel) check_driver_file(odbc_text);
    odbc::Connection link;
    std::string completed;
    connect(link, odbc_text, &completed);
    const std::string dbms = info_text(link.dbc.get(), SQL_DBMS_NAME);
    const SqlDialect& dialect = sql_dialect_of_database(dbms);
    if (dialect.in_utf8mb4 && session_character_sets(link.dbc.get()) != "utf8mb4") {
        // The data source's character set (CHARSET=gbk...) would have values read and written in it,
        // while the program's are UTF-8: connected again with the driver's option after the source's.
        std::string text = odbc_text;
        if (!text.empty() && text.back() != ';') text += ';';
        connect(link, text + "CHARSET=utf8mb4;", nullptr);
        // A server that sets its own character set on every session keeps it.
        if (const std::string sets = session_character_sets(link.dbc.get()); sets != "utf8mb4")
            throw _com_error(_com_error::E_FAIL,
                             "The database server keeps this connection's texts in the character set " +
                                 (sets.empty() ? std::string("it does not name") : sets) +
                                 ", not in utf8mb4, in which the program reads and searches them. Let the server "
                                 "take the character set its clients ask for (or make utf8mb4 its own).");
    }
    link_ = std::move(link);
    complete_ = completed;
    excel_ = std::move(excel);
    dbms_ = dbms;
    dialect_ = &dialect;
    double_quote_idents_ = info_text(link_.dbc.get(), SQL_IDENTIFIER_QUOTE_CHAR) == "\"" && !dialect_->reads_brackets;
}

void AdoConnection::Close() {
    if (!link_.dbc) throw _com_error(_com_error::adErrObjectClosed, "The connection is closed.");
    free_kept();
    link_.reset();
    complete_.clear();
    dbms_.clear();
    double_quote_idents_ = false;
    dialect_ = &sql_dialect_family("standard");
    excel_.reset();
}

std::string AdoConnection::CurrentCatalog() const {
    SQLHDBC dbc = link_.dbc.get();
    if (!dbc) return {};
    std::string name(512, '\0');
    SQLINTEGER len = 0;
    SQLRETURN r =
        SQLGetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, name.data(), static_cast<SQLINTEGER>(name.size()), &len);
    if (r == SQL_SUCCESS_WITH_INFO && len >= static_cast<SQLINTEGER>(name.size())) {
        name.assign(static_cast<std::size_t>(len) + 1, '\0');
        r = SQLGetConnectAttr(dbc, SQL_ATTR_CURRENT_CATALOG, name.data(), static_cast<SQLINTEGER>(name.size()), &len);
    }
    if (!odbc::ok(r)) {
        // Drivers that keep no catalog attribute may still name the database.
        SQLSMALLINT info_len = 0;
        name.assign(512, '\0');
        r = SQLGetInfo(dbc, SQL_DATABASE_NAME, name.data(), static_cast<SQLSMALLINT>(name.size()), &info_len);
        if (!odbc::ok(r)) return {};
    }
    name.resize(std::strlen(name.c_str()));
    return name;
}

std::vector<std::string> AdoConnection::ColumnNames(const std::string& table, const std::string& owner) const {
    if (!link_.dbc) throw _com_error(_com_error::adErrObjectClosed, "The connection is closed.");
    odbc::StmtHandle st = odbc::new_stmt(link_.dbc.get());
    if (!st) throw _com_error(_com_error::E_FAIL, odbc::diagnostics(SQL_HANDLE_DBC, link_.dbc.get()));
    std::string t = table, o = owner;
    SQLRETURN r = SQLColumns(st.get(), nullptr, 0, o.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(o.data()),
                             o.empty() ? 0 : SQL_NTS, reinterpret_cast<SQLCHAR*>(t.data()), SQL_NTS, nullptr, 0);
    if (!odbc::ok(r)) throw _com_error(_com_error::E_FAIL, odbc::diagnostics(SQL_HANDLE_STMT, st.get()));
    // The names are patterns ("_" and "%" match any character): only the table's own rows count.
    auto text = [&](SQLUSMALLINT column) {
        std::string out;
        char buf[512];
        SQLLEN len = 0;
        for (;;) {
            SQLRETURN g = SQLGetData(st.get(), column, SQL_C_CHAR, buf, sizeof buf, &len);
            if (!odbc::ok(g) || len == SQL_NULL_DATA) break;
            const std::size_t avail = sizeof buf - 1;
            out.append(buf, len == SQL_NO_TOTAL || static_cast<std::size_t>(len) > avail
                                ? avail
                                : static_cast<std::size_t>(len));
            if (g == SQL_SUCCESS) break;
        }
        return out;
    };
    std::vector<std::string> names;
    while (odbc::ok(r = SQLFetch(st.get()))) {
        // The columns read in their order, as every driver takes them.
        const std::string row_owner = text(2), row_table = text(3);
        std::string name = text(4);
        if (row_table == table && (owner.empty() || row_owner == owner)) names.push_back(std::move(name));
    }
    if (r != SQL_NO_DATA) throw _com_error(_com_error::E_FAIL, odbc::diagnostics(SQL_HANDLE_STMT, st.get()));
    return names;
}

std::string AdoConnection::adapt_sql(const std::string& sql) const {
    if (double_quote_idents_) return brackets_to_double_quotes(sql);
    return dialect_->markers_in_brackets ? brackets_to_double_quotes(sql, true) : sql;
}

long AdoConnection::PreparedColumnCount(const std::string& sql) const {
    odbc::StmtHandle st = link_.dbc ? odbc::new_stmt(link_.dbc.get()) : odbc::StmtHandle();
    if (!st) return -1;
    std::string text = adapt_sql(sql);
    SQLSMALLINT columns = 0;
    if (!odbc::ok(SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)) ||
        !odbc::ok(SQLNumResultCols(st.get(), &columns)) || columns <= 0)
        return -1;
    return columns;
}

void AdoConnection::Execute(const std::string& sql) {
    if (!link_.dbc) throw _com_error(_com_error::adErrObjectClosed, "The connection is closed.");
    odbc::StmtHandle st = odbc::new_stmt(link_.dbc.get());
    if (!st) throw _com_error(_com_error::E_FAIL, odbc::diagnostics(SQL_HANDLE_DBC, link_.dbc.get()));
    std::string text = adapt_sql(sql);
    SQLRETURN r = SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    if (!odbc::ok(r) && r != SQL_NO_DATA)
        throw _com_error(_com_error::E_FAIL, odbc::diagnostics(SQL_HANDLE_STMT, st.get()));
}

} // namespace zelfeed
