/*
 * Presents a forward-reading ODBC statement as a result set that can be positioned by row number.
 * Running the statement describes its columns and leaves the position before row 1; a fetch then
 * steps one row on and may copy its values into memory, where the getters read them. Going back
 * means running the statement again, so a move backwards costs a new query and may meet changed
 * data. The connection holds the address of the statement handle and nulls it when it closes, so a
 * set can still count as open with no statement left. New rows are gathered apart from the view
 * and written by a separate insert statement.
 */
#include "zelfeed/database/AdoRecordset.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

#include "platform/text/Text.h"
#include "zelfeed/database/AdoConnection.h"
#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

namespace {

// A type without a case, including the 0 left when a column could not be described, becomes
// adVarChar. Date and time types are matched under both their ODBC 2 and ODBC 3 codes.
int ado_type(SQLSMALLINT t) {
    switch (t) {
    case SQL_SMALLINT: return AdoRecordset::adSmallInt;
    case SQL_INTEGER: return AdoRecordset::adInteger;
    case SQL_REAL: return AdoRecordset::adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE: return AdoRecordset::adDouble;
    case SQL_BIT: return AdoRecordset::adBoolean;
    case SQL_DECIMAL: return AdoRecordset::adDecimal;
    case SQL_NUMERIC: return AdoRecordset::adNumeric;
    case SQL_TINYINT: return AdoRecordset::adUnsignedTinyInt;
    case SQL_BIGINT: return AdoRecordset::adBigInt;
    case SQL_GUID: return AdoRecordset::adGUID;
    case SQL_BINARY: return AdoRecordset::adBinary;
    case SQL_VARBINARY: return AdoRecordset::adVarBinary;
    case SQL_LONGVARBINARY: return AdoRecordset::adLongVarBinary;
    case SQL_CHAR: return AdoRecordset::adChar;
    case SQL_WCHAR: return AdoRecordset::adWChar;
    case SQL_VARCHAR: return AdoRecordset::adVarChar;
    case SQL_WVARCHAR: return AdoRecordset::adVarWChar;
    case SQL_LONGVARCHAR: return AdoRecordset::adLongVarChar;
    case SQL_WLONGVARCHAR: return AdoRecordset::adLongVarWChar;
    case SQL_TYPE_DATE:
    case SQL_DATE: return AdoRecordset::adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return AdoRecordset::adDBTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return AdoRecordset::adDBTimeStamp;
    default: return AdoRecordset::adVarChar;
    }
}

// The most bytes a column's name can be read into: the call's length is 16 bits.
constexpr std::size_t kNameRoom = AdoRecordset::kLongestName + 1;

bool is_binary(SQLSMALLINT t) { return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY; }

const char* ado_name(const std::string& odbc_name) {
    if (odbc_name == "TABLE_CAT") return "TABLE_CATALOG";
    if (odbc_name == "TABLE_SCHEM") return "TABLE_SCHEMA";
    if (odbc_name == "REMARKS") return "DESCRIPTION";
    return nullptr;
}

// Has to run before the statement is freed, because the diagnostics belong to its handle.
_com_error statement_error(void* stmt) {
    std::string diag = odbc::diagnostics(SQL_HANDLE_STMT, stmt);
    return _com_error(_com_error::E_FAIL, diag.empty() ? "The statement failed." : diag);
}

[[noreturn]] void fail_stmt(void* stmt) { throw statement_error(stmt); }

} // namespace

AdoRecordset::~AdoRecordset() { free_statement(); }

void AdoRecordset::require_open() const {
    if (!open_) throw _com_error(_com_error::adErrObjectClosed, "The result set is closed.");
}

// Being open is not enough here: a connection that closes nulls stmt_ but leaves open_ true.
void AdoRecordset::require_statement() const {
    require_open();
    if (!stmt_) throw _com_error(_com_error::adErrObjectClosed, "The connection is closed.");
}

// The address goes back to the connection before the handle is freed, or the connection would keep
// a pointer to a dead statement. When stmt_ is already null connection_ is not touched, so a set
// may outlive its connection.
void AdoRecordset::free_statement() {
    if (stmt_ && connection_) connection_->forget(&stmt_);
    stmt_.reset();
}

void AdoRecordset::execute() {
    free_statement();
    if (!connection_ || !connection_->handle())
        throw _com_error(_com_error::adErrObjectClosed, "The connection is closed.");
    stmt_ = odbc::new_stmt(connection_->handle());
    if (!stmt_) throw _com_error(_com_error::E_FAIL, odbc::diagnostics(SQL_HANDLE_DBC, connection_->handle()));
    connection_->keep(&stmt_);
    SQLHSTMT s = stmt_.get();
    SQLRETURN r;
    if (schema_) {
        // The tables of the connection's own database, where the driver would list every one.
        std::string catalog = connection_->ListsEveryCatalog() ? connection_->CurrentCatalog() : std::string();
        // A null argument leaves the listing unrestricted, so an empty catalog or type text is
        // passed as null.
        r = SQLTables(s, catalog.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(catalog.data()),
                      catalog.empty() ? 0 : SQL_NTS, nullptr, 0, nullptr, 0,
                      types_.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(types_.data()),
                      types_.empty() ? 0 : SQL_NTS);
    } else {
        std::string text = connection_->adapt_sql(sql_);
        r = SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    }
    // SQL_NO_DATA is no failure here: ODBC 3 returns it for an update or delete that touched no
    // row.
    if (!odbc::ok(r) && r != SQL_NO_DATA) {
        // A statement the database refused is freed here, while its connection is surely open.
        _com_error refused = statement_error(s);
        free_statement();
        throw refused;
    }

    SQLSMALLINT n = 0;
    SQLNumResultCols(s, &n);
    fields_.clear();
    sql_types_.clear();
    for (SQLSMALLINT i = 1; i <= n; ++i) {
        // The whole name, however long: a name that may not have fit is read again into the room the
        // driver said it needs, at least twice the room before (a driver may count characters, not
        // bytes, or give the cut name's length), up to the most the call's length can say.
        std::string name(256, '\0');
        SQLSMALLINT name_len = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLRETURN described = SQL_ERROR;
        for (;;) {
            described =
                SQLDescribeCol(s, static_cast<SQLUSMALLINT>(i), reinterpret_cast<SQLCHAR*>(name.data()),
                               static_cast<SQLSMALLINT>(name.size()), &name_len, &type, &size, &digits, &nullable);
            // A full buffer may hold a cut name: the SQLite driver says neither by its result nor
            // by the length, which is that of the cut name.
            const bool cut = odbc::ok(described) && (static_cast<std::size_t>(name_len) >= name.size() ||
                                                     std::strlen(name.c_str()) + 1 >= name.size());
            if (!cut || name.size() >= kNameRoom) break;
            // A 300-byte name fills the first 256 bytes; if the driver reports 300, the next room
            // is max(301, 512) = 512. If it reports only the cut length 255, doubling still gives
            // 512. The room grows on each pass until kNameRoom, so the loop ends.
            name.assign(std::min(std::max(static_cast<std::size_t>(name_len) + 1, name.size() * 2), kNameRoom), '\0');
        }
        Field f;
        // Going through c_str() drops the zero padding of the buffer. A column that could not be
        // described still gets a field, with an empty name, so that indexes keep matching the
        // statement's columns.
        if (odbc::ok(described)) f.Name = name.c_str();
        if (schema_) {
            if (const char* a = ado_name(f.Name)) f.Name = a;
        }
        f.Type = ado_type(type);
        f.DefinedSize = static_cast<long long>(size);
        fields_.push_back(f);
        sql_types_.push_back(type);
    }
    // Position 0 with an empty row_ means "before the first row": GetCollect has no values to give
    // until a fetch reads some.
    pos_ = 0;
    eof_ = false;
    row_.clear();
}

// At the end pos_ is left alone: after three rows the fourth call sets eof_ and pos_ stays 3,
// which CountRows relies on. Without `read` the row is stepped over and row_ stays empty.
bool AdoRecordset::fetch(bool read) {
    if (!stmt_) throw _com_error(_com_error::adErrObjectClosed, "The connection is closed.");
    SQLRETURN r = SQLFetch(stmt_.get());
    if (r == SQL_NO_DATA) {
        eof_ = true;
        row_.clear();
        return false;
    }
    if (!odbc::ok(r)) fail_stmt(stmt_.get());
    ++pos_;
    row_.clear();
    if (!read) return true;
    row_.reserve(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        bool binary = is_binary(sql_types_[i]);
        SQLSMALLINT ctype = binary ? SQL_C_BINARY : SQL_C_CHAR;
        std::string value;
        char buf[4096];
        SQLLEN ind = 0;
        bool null = false;
        // Long values arrive in pieces, with ind giving what was left before each call. A text of
        // 10000 bytes reports 10000, 5905 and 1810, and appends 4095, 4095 and 1810.
        for (;;) {
            SQLRETURN g = SQLGetData(stmt_.get(), static_cast<SQLUSMALLINT>(i + 1), ctype, buf, sizeof buf, &ind);
            if (g == SQL_NO_DATA) break;
            if (!odbc::ok(g)) fail_stmt(stmt_.get());
            if (ind == SQL_NULL_DATA) {
                null = true;
                break;
            }
            // Text loses one byte of each piece to the terminator, which must not end up inside
            // the value; binary data uses the whole buffer.
            std::size_t avail = sizeof buf - (binary ? 0 : 1);
            if (ind == SQL_NO_TOTAL || static_cast<std::size_t>(ind) > avail) {
                value.append(buf, avail);
                if (g == SQL_SUCCESS) break;
                continue;
            }
            value.append(buf, static_cast<std::size_t>(ind));
            break;
        }
        // Whatever is not binary is stored as text, numbers and dates included; the field's Type
        // does not change that.
        if (null) row_.push_back(_variant_t::null());
        else if (binary) row_.push_back(_variant_t::bytes(std::move(value)));
        else row_.push_back(_variant_t(value));
    }
    return true;
}

void AdoRecordset::Open(const std::string& sql, AdoConnection& connection) {
    if (open_) throw _com_error(_com_error::adErrObjectOpen, "The result set is already open.");
    // Comes before connection_ changes, since `forget` must reach the connection that kept the old
    // statement.
    free_statement();
    connection_ = &connection;
    sql_ = sql;
    schema_ = false;
    execute();
    // Set only after execute() returned, so a refused statement leaves the set closed.
    open_ = true;
    added_.clear();
    fetch(true);
}

void AdoRecordset::OpenSchemaTables(AdoConnection& connection, const std::string& table_types) {
    if (open_) throw _com_error(_com_error::adErrObjectOpen, "The result set is already open.");
    free_statement();
    connection_ = &connection;
    // Makes execute() list tables instead of running sql_, also when a later move runs it again.
    schema_ = true;
    types_ = table_types;
    execute();
    open_ = true;
    fetch(true);
}

void AdoRecordset::Close() {
    require_open();
    free_statement();
    open_ = false;
    eof_ = true;
    row_.clear();
    fields_.clear();
    added_.clear();
}

void AdoRecordset::MoveFirst() {
    require_open();
    // A one-row result that has been read past also has pos_ 1, so eof_ must be checked too.
    if (pos_ == 1 && !eof_) return;
    execute();
    fetch(true);
}

void AdoRecordset::MoveNext() {
    require_open();
    if (eof_) throw _com_error(_com_error::adErrNoCurrentRecord, "There is no current record.");
    fetch(true);
}

// The last row is known only once a fetch fails, so a copy of the latest row and its position is
// kept and put back. The statement itself is then past its end, and the next fetch reports the end
// again. An empty result stays at its end.
void AdoRecordset::MoveLast() {
    require_open();
    if (eof_) {
        execute();
        if (!fetch(true)) return;
    }
    std::vector<_variant_t> last = row_;
    long long last_pos = pos_;
    while (fetch(true)) {
        last = row_;
        last_pos = pos_;
    }
    row_ = std::move(last);
    pos_ = last_pos;
    eof_ = false;
}

long long AdoRecordset::CountRows() {
    require_open();
    while (!eof_) fetch(false);
    return pos_;
}

void AdoRecordset::SetAbsolutePosition(long long position) {
    require_open();
    if (position < 1) throw _com_error(_com_error::E_FAIL, "The row position is out of range.");
    // From row 5, row 9 is reached by skipping 6 to 8 and reading 9. Row 3 needs a new run: pos_
    // falls to 0, two rows are skipped and the third is read.
    if (eof_ || position < pos_) {
        execute();
    }
    if (position == pos_ && !eof_) return;
    while (pos_ < position - 1) {
        if (!fetch(false)) throw _com_error(_com_error::adErrNoCurrentRecord, "The row position is past the end.");
    }
    if (!fetch(true)) throw _com_error(_com_error::adErrNoCurrentRecord, "The row position is past the end.");
}

// The reference lasts until the set is closed or the statement runs again, as MoveFirst may do,
// because fields_ is then rebuilt.
const AdoRecordset::Field& AdoRecordset::GetField(long index) const {
    require_open();
    if (index < 0 || index >= FieldCount()) throw _com_error(_com_error::adErrItemNotFound, "No such field.");
    return fields_[static_cast<std::size_t>(index)];
}

long AdoRecordset::FieldIndex(const std::string& name) const {
    require_open();
    // An exact match wins over one that differs in case: with columns "id" and "ID", "ID" gives 1
    // while "Id" gives 0.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].Name == name) return static_cast<long>(i);
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (platform::text::iequals(fields_[i].Name, name)) return static_cast<long>(i);
    }
    throw _com_error(_com_error::adErrItemNotFound, "No field \"" + name + "\" in the result.");
}

_variant_t AdoRecordset::GetCollect(long index) const {
    require_open();
    if (index < 0 || index >= FieldCount()) throw _com_error(_com_error::adErrItemNotFound, "No such field.");
    if (eof_ || row_.size() != fields_.size())
        throw _com_error(_com_error::adErrNoCurrentRecord, "There is no current record.");
    return row_[static_cast<std::size_t>(index)];
}

void AdoRecordset::AddNew() {
    require_open();
    added_.emplace_back(fields_.size());
}

void AdoRecordset::PutCollect(long index, const _variant_t& value) {
    require_open();
    if (added_.empty()) throw _com_error(_com_error::adErrNoCurrentRecord, "No new record was added.");
    if (index < 0 || index >= FieldCount()) throw _com_error(_com_error::adErrItemNotFound, "No such field.");
    // Values go to the row added last; earlier ones can no longer be changed.
    added_.back()[static_cast<std::size_t>(index)] = value;
}

void AdoRecordset::Update() {
    require_open();
    if (added_.empty()) return;
    require_statement();
    // The table of "Select * From <table>": everything after the first "From".
    std::string lower = platform::text::to_lower(sql_);
    // "Select * From [T];" matches at 8, so the text from 14 on, "[T];", is cut to "[T]". The
    // select must end with the table name, as whatever follows it would go into the insert.
    std::size_t from = lower.find(" from ");
    if (from == std::string::npos) throw _com_error(_com_error::E_FAIL, "The result set cannot be updated.");
    std::string table = platform::text::trim(sql_.substr(from + 6));
    while (!table.empty() && table.back() == ';') table.pop_back();
    std::string insert = "Insert Into " + table + " (";
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i) insert += ",";
        insert += "[";
        // A "]" inside a name is doubled, so "a]b" is written "[a]]b]"; adapt_sql then turns it
        // into the form the database takes.
        for (char c : fields_[i].Name) {
            insert += c;
            if (c == ']') insert += ']';
        }
        insert += "]";
    }
    insert += ") Values (";
    for (std::size_t i = 0; i < fields_.size(); ++i) insert += i ? ",?" : "?";
    insert += ")";
    std::string text = connection_->adapt_sql(insert);

    void* dbc = connection_->handle();
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    auto restore = [&] {
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    };
    odbc::StmtHandle st = odbc::new_stmt(dbc);
    SQLHSTMT s = st.get();
    if (!st || !odbc::ok(SQLPrepare(s, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
        // Read before restore(), because a further call on the connection handle replaces its
        // diagnostics. The gathered rows are kept on this path.
        std::string d = st ? odbc::diagnostics(SQL_HANDLE_STMT, s) : odbc::diagnostics(SQL_HANDLE_DBC, dbc);
        restore();
        throw _com_error(_com_error::E_FAIL, d);
    }
    for (auto& row : added_) {
        // SQLBindParameter stores addresses that SQLExecute reads later, so both vectors get their
        // full size first and must not grow while bound.
        std::vector<std::string> texts(row.size());
        std::vector<SQLLEN> ind(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            bool has = row[i].to_text(texts[i]) && !row[i].is_empty_or_null();
            if (row[i].vt() == _variant_t::VT_BYTES) {
                texts[i] = row[i].raw();
                has = true;
            }
            ind[i] = has ? static_cast<SQLLEN>(texts[i].size()) : SQL_NULL_DATA;
            SQLBindParameter(s, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                             texts[i].size() + 1, 0, texts[i].data(), static_cast<SQLLEN>(texts[i].size()), &ind[i]);
        }
        SQLRETURN r = SQLExecute(s);
        if (!odbc::ok(r)) {
            std::string d = odbc::diagnostics(SQL_HANDLE_STMT, s);
            // Rolls back before autocommit returns, since switching it on would commit the rows
            // inserted so far.
            SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
            restore();
            added_.clear();
            throw _com_error(_com_error::E_FAIL, d);
        }
        // Drops the bindings before the buffers they point to go out of scope.
        SQLFreeStmt(s, SQL_RESET_PARAMS);
    }
    SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
    restore();
    added_.clear();
}

} // namespace zelfeed
