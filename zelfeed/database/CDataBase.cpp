#include "zelfeed/database/CDataBase.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/database/SqlText.h"

namespace zelfeed {

namespace {
// Bytes of each column's fetch buffer of the kept select (with its terminating zero); longer
// values are read whole with SQLGetData.
constexpr std::size_t kBoundWidth = 256;

// The SQLite driver stores a value holding a zero byte whole but reads it back only up to that
// byte. Values go into the cache with each zero byte as kEscape "0" and each kEscape doubled, and
// come back decoded; every other value is stored as it stands.
constexpr char kEscape = '\x01';

bool needs_escape(std::string_view v) {
    // A plain loop over the bytes (find_first_of looks each byte up in the set).
    bool found = false;
    for (const char c : v) found |= static_cast<unsigned char>(c) <= 1;
    return found;
}

void append_escaped(std::string& out, std::string_view v) {
    if (!needs_escape(v)) {
        out.append(v);
        return;
    }
    for (char c : v) {
        if (c == '\0') {
            out += kEscape;
            out += '0';
        } else {
            out += c;
            if (c == kEscape) out += kEscape;
        }
    }
}

void unescape(std::string& v) {
    if (v.find(kEscape) == std::string::npos) return;
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == kEscape && i + 1 < v.size() && (v[i + 1] == kEscape || v[i + 1] == '0')) {
            out += v[i + 1] == '0' ? '\0' : kEscape;
            ++i;
        } else {
            out += v[i];
        }
    }
    v = std::move(out);
}

// The SQLite driver builds the insert of its bulk add (INSERT INTO "table" ("column",...)
// VALUES (?,...)) in a buffer it grows wrongly: a text of about 240 bytes or more is written past
// the buffer's end or comes out garbled. Rows whose insert text would be longer than this go the
// prepared way.
constexpr std::size_t kBulkInsertTextLimit = 200;

// SQLite's result codes for a write the system refused: the disk is full, or an I/O error.
bool refused_write(int code) {
    const int primary = code & 0xFF;
    return primary == 13 || primary == 10;
}

std::size_t quoted_length(std::string_view name) {
    return name.size() + 2 + static_cast<std::size_t>(std::count(name.begin(), name.end(), '"'));
}
} // namespace

struct CDataBase::Handles {
    odbc::Connection link;
    // The kept select's columns bound to `bound` (kBoundWidth bytes each) and `bound_ind`; the
    // buffers outlive the statement.
    std::size_t bound_columns = 0;
    std::vector<char> bound;
    std::vector<SQLLEN> bound_ind;
    std::vector<char> piece; // SQLGetData's buffer for the longer values
    odbc::StmtHandle select; // goes before the buffers and the connection
    void* dbc() const { return link.dbc.get(); }
};

CDataBase::CDataBase() : h_(std::make_unique<Handles>()) {}

CDataBase::~CDataBase() {
    if (connected) Close();
}

void CDataBase::ensure_slots(int n) {
    if (n < 0) n = 0;
    auto size = static_cast<std::size_t>(n);
    if (column_names.size() < size) column_names.resize(size);
    if (column_values.size() < size) column_values.resize(size);
    if (key_flags.size() < size) key_flags.resize(size, 0);
    if (quote_flags.size() < size) quote_flags.resize(size, 1);
}

void CDataBase::append_diagnostics(void* stmt, bool keep_last_only, short handle_type) {
    for (const odbc::DiagRecord& d : odbc::diag_records(handle_type, stmt)) {
        std::string line = "\t\t" + d.message + "\n";
        if (keep_last_only) error_text = line;
        else error_text += line;
        error_native = d.native;
    }
    // SQLite says only that the disk is full or that a write failed: the system's own reason is the
    // error number its refused write left.
    if (refused_write(error_native) && error_system.empty() && odbc::write_refused(call_errno_))
        error_system = std::strerror(call_errno_);
}

void CDataBase::clear_error() {
    error_text.clear();
    error_native = 0;
    error_system.clear();
}

int CDataBase::Open(const std::string& source, const std::string& table, const std::string& user,
                    const std::string& password) {
    if (connected) Close();
    h_ = std::make_unique<Handles>();
    data_source = source;
    target_table = table;
    clear_error();
    std::string text = source;
    // Braced values, so a ";" in them cannot add attributes to the connection text.
    if (!user.empty()) text += ";UID=" + sql::quoted(user, '{', '}', '}');
    if (!password.empty()) text += ";PWD=" + sql::quoted(password, '{', '}', '}');
    SQLRETURN rc = h_->link.connect(text);
    last_result = rc;
    if (odbc::ok(rc)) {
        connected = 1;
        return 1;
    }
    // Keep the driver manager's reason, then give the handles back.
    std::vector<odbc::DiagRecord> diag = odbc::diag_records(SQL_HANDLE_DBC, h_->dbc());
    if (!diag.empty()) {
        error_text = "\t\t" + diag.front().message + "\n";
        error_native = diag.front().native;
    }
    h_ = std::make_unique<Handles>();
    connected = 0;
    return 0;
}

void CDataBase::Close() {
    if (!connected) return;
    if (batch_open_) end_batch_transaction(false);
    h_->select.reset();
    h_ = std::make_unique<Handles>(); // disconnects and frees connection and environment
    connected = 0;
}

odbc::StmtHandle CDataBase::one_off_statement() {
    if (!connected) return odbc::StmtHandle();
    DropHstmtSelect();
    clear_error();
    return odbc::new_stmt(h_->dbc());
}

int CDataBase::Execute(const std::string& sql) {
    clear_error();
    last_sql = sql;
    odbc::StmtHandle stmt = one_off_statement();
    if (!stmt) return 0;
    std::string text = sql;
    errno = 0;
    SQLRETURN rc = SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    call_errno_ = errno;
    last_result = rc;
    if (odbc::ok(rc) || rc == SQL_NO_DATA) {
        SQLEndTran(SQL_HANDLE_DBC, h_->dbc(), SQL_COMMIT);
        return 1;
    }
    append_diagnostics(stmt.get(), true);
    return 0;
}

void CDataBase::read_row(bool read_names) {
    SQLHANDLE stmt = h_->select.get();
    ensure_slots(column_count);
    for (int i = 0; i < column_count; ++i) {
        auto col = static_cast<SQLUSMALLINT>(i + 1);
        if (read_names) {
            SQLSMALLINT len = 0;
            std::string name(256, '\0');
            SQLRETURN rc = SQLColAttribute(stmt, col, SQL_DESC_NAME, name.data(), static_cast<SQLSMALLINT>(name.size()),
                                           &len, nullptr);
            if (odbc::ok(rc) && len >= static_cast<SQLSMALLINT>(name.size())) {
                name.assign(static_cast<std::size_t>(len) + 1, '\0');
                rc = SQLColAttribute(stmt, col, SQL_DESC_NAME, name.data(), static_cast<SQLSMALLINT>(name.size()), &len,
                                     nullptr);
            }
            if (odbc::ok(rc)) column_names[static_cast<std::size_t>(i)] = name.c_str();
        }
        std::string& value = column_values[static_cast<std::size_t>(i)];
        auto k = static_cast<std::size_t>(i);
        if (k < h_->bound_columns) {
            // The fetch filled the column's buffer; a value that did not fit is read below.
            SQLLEN ind = h_->bound_ind[k];
            if (ind == SQL_NULL_DATA) {
                value.clear();
                continue;
            }
            if (ind >= 0 && static_cast<std::size_t>(ind) < kBoundWidth) {
                value.assign(h_->bound.data() + k * kBoundWidth, static_cast<std::size_t>(ind));
                unescape(value);
                continue;
            }
        }
        // Long values arrive in pieces: read until the driver has no more.
        std::vector<char>& buf = h_->piece;
        if (buf.empty()) buf.resize(4096);
        value.clear();
        for (;;) {
            SQLLEN ind = 0;
            SQLRETURN rc = SQLGetData(stmt, col, SQL_C_CHAR, buf.data(), static_cast<SQLLEN>(buf.size()), &ind);
            if (rc == SQL_NO_DATA) break;
            if (!odbc::ok(rc) || ind == SQL_NULL_DATA) {
                value.clear();
                break;
            }
            std::size_t room = buf.size() - 1;
            bool truncated =
                rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || static_cast<std::size_t>(ind) > room);
            std::size_t n = truncated ? room : static_cast<std::size_t>(ind);
            value.append(buf.data(), n);
            if (!truncated) break;
        }
        unescape(value);
    }
}

void CDataBase::bind_select_columns() {
    h_->bound_columns = 0;
    SQLHANDLE stmt = h_->select.get();
    SQLSMALLINT n = 0;
    if (!stmt || !odbc::ok(SQLNumResultCols(stmt, &n)) || n <= 0) return;
    auto count = static_cast<std::size_t>(n);
    h_->bound.resize(count * kBoundWidth);
    h_->bound_ind.assign(count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        if (!odbc::ok(SQLBindCol(stmt, static_cast<SQLUSMALLINT>(k + 1), SQL_C_CHAR, h_->bound.data() + k * kBoundWidth,
                                 static_cast<SQLLEN>(kBoundWidth), &h_->bound_ind[k]))) {
            SQLFreeStmt(stmt, SQL_UNBIND); // every value goes through SQLGetData
            return;
        }
    }
    h_->bound_columns = count;
}

int CDataBase::select_and_fetch(const std::string& sql, bool read_columns) {
    if (!connected) return -1;
    DropHstmtSelect();
    last_sql = sql;
    clear_error();
    h_->select = odbc::new_stmt(h_->dbc());
    h_->bound_columns = 0;
    select_row_ = 0;
    if (!h_->select) return -1;
    SQLHANDLE stmt = h_->select.get();
    select_text_ = sql;
    std::string text = sql;
    SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    last_result = rc;
    if (read_columns) {
        SQLSMALLINT n = 0;
        SQLNumResultCols(stmt, &n);
        column_count = n;
        ensure_slots(column_count);
    }
    if (!odbc::ok(rc)) {
        append_diagnostics(stmt, false);
        h_->select.reset();
        return -1;
    }
    bind_select_columns();
    rc = SQLFetch(stmt);
    if (rc == SQL_NO_DATA) {
        // An empty result holds nothing to read: its statement ends here, and with it the read it
        // holds on the file.
        h_->select.reset();
        return 0;
    }
    if (!odbc::ok(rc)) {
        append_diagnostics(stmt, false);
        h_->select.reset();
        return -1;
    }
    select_row_ = 1;
    read_row(read_columns);
    return 1;
}

int CDataBase::Execute_With_Return(const std::string& sql) { return select_and_fetch(sql, true); }

bool CDataBase::rerun_select() {
    SQLHANDLE stmt = h_->select.get();
    select_row_ = 0;
    SQLFreeStmt(stmt, SQL_CLOSE); // the column bindings stay
    std::string text = select_text_;
    if (!odbc::ok(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) return false;
    // Fetch buffers for the columns of the new result.
    bind_select_columns();
    return true;
}

int CDataBase::fetch(int orientation, int offset) {
    if (!connected || !h_->select) return 0;
    SQLHANDLE stmt = h_->select.get();
    auto failed = [&] {
        clear_error();
        append_diagnostics(stmt, false);
        h_->select.reset();
        select_row_ = 0;
        return 0;
    };
    // The row wanted, counted from 1; 0 or less lies before the first.
    long long target = select_row_ + 1;
    switch (orientation) {
    case SQL_FETCH_NEXT: break;
    case SQL_FETCH_FIRST: target = 1; break;
    case SQL_FETCH_PRIOR: target = select_row_ - 1; break;
    case SQL_FETCH_ABSOLUTE:
        target = offset;
        if (offset < 0) {
            // Counted from the last row: the rows are counted first.
            if (!rerun_select()) return failed();
            long long rows = 0;
            while (odbc::ok(SQLFetch(stmt))) ++rows;
            target = rows + offset + 1;
            if (!rerun_select()) return failed();
        }
        break;
    default: return failed();
    }
    if (target < 1) return failed();
    // The row in the slots stays there; an earlier one is reached by running the select again.
    if (target == select_row_) return 1;
    if (target < select_row_ && !rerun_select()) return failed();
    while (select_row_ < target) {
        const SQLRETURN rc = SQLFetch(stmt);
        if (!odbc::ok(rc)) return failed();
        ++select_row_;
    }
    read_row(false);
    return 1;
}

int CDataBase::NextMatchingRecord() { return fetch(SQL_FETCH_NEXT, 0); }
int CDataBase::FirstMatchingRecord() { return fetch(SQL_FETCH_FIRST, 0); }
int CDataBase::LastMatchingRecord() { return fetch(SQL_FETCH_PRIOR, 0); }
int CDataBase::GetAbsolutePosition(int row) { return fetch(SQL_FETCH_ABSOLUTE, row); }

int CDataBase::GetRecordCount_with_multitable(const std::string& sql) {
    odbc::StmtHandle stmt = one_off_statement();
    if (!stmt) return -1;
    std::string text = sql;
    SQLRETURN rc = SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    call_result = rc;
    if (!odbc::ok(rc)) {
        append_diagnostics(stmt.get(), false);
        return -1;
    }
    SQLINTEGER value = 0;
    SQLLEN ind = 0;
    SQLBindCol(stmt.get(), 1, SQL_C_LONG, &value, sizeof value, &ind);
    rc = SQLFetch(stmt.get());
    if (rc == SQL_NO_DATA) return 0;
    if (!odbc::ok(rc)) {
        append_diagnostics(stmt.get(), false);
        return -1;
    }
    return ind == SQL_NULL_DATA ? 0 : static_cast<int>(value);
}

void CDataBase::DropHstmtSelect() {
    if (h_) h_->select.reset();
    select_row_ = 0;
}

int CDataBase::ResultColumnCount(const std::string& sql) {
    odbc::StmtHandle stmt = one_off_statement();
    if (!stmt) return -1;
    std::string text = sql;
    SQLSMALLINT n = 0;
    if (!odbc::ok(SQLPrepare(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)) ||
        !odbc::ok(SQLNumResultCols(stmt.get(), &n))) {
        append_diagnostics(stmt.get(), false);
        return -1;
    }
    return n;
}

int CDataBase::TableColumns(const std::string& table, std::vector<std::string>* out) {
    if (!connected) return 0;
    odbc::StmtHandle stmt = odbc::new_stmt(h_->dbc());
    if (!stmt) return 0;
    std::string text = "PRAGMA table_info(" + sql::column(table) + ")";
    if (!odbc::ok(SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) return 0;
    // The second column of each row is a column's name.
    std::vector<char> buf(1024);
    for (SQLRETURN rc = SQLFetch(stmt.get()); odbc::ok(rc); rc = SQLFetch(stmt.get())) {
        std::string name;
        for (;;) {
            SQLLEN ind = 0;
            SQLRETURN g = SQLGetData(stmt.get(), 2, SQL_C_CHAR, buf.data(), static_cast<SQLLEN>(buf.size()), &ind);
            if (g == SQL_NO_DATA || !odbc::ok(g) || ind == SQL_NULL_DATA) break;
            const std::size_t room = buf.size() - 1;
            const bool more =
                g == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || static_cast<std::size_t>(ind) > room);
            name.append(buf.data(), more ? room : static_cast<std::size_t>(ind));
            if (!more) break;
        }
        out->push_back(std::move(name));
    }
    return 1;
}

void CDataBase::NameColumns(const std::vector<std::string>& names) {
    if (column_count <= 0 || names.size() != static_cast<std::size_t>(column_count)) return;
    ensure_slots(column_count);
    std::copy(names.begin(), names.end(), column_names.begin());
}

std::string CDataBase::row_text_value(const std::string& value) {
    std::size_t end = value.find_last_not_of(" \t\r\n\v\f");
    if (end == std::string::npos) return "null^~";
    return value.substr(0, end + 1) + "^~";
}

std::string CDataBase::Quote(const std::string& value) const {
    std::string stored;
    append_escaped(stored, value);
    return sql::literal(stored);
}

int CDataBase::PrepareInsertSql() {
    // A batch sent in part and never added is not kept.
    if (batch_open_) end_batch_transaction(false);
    batch_failed_ = false;
    pending_.clear();
    shapes_.clear();
    value_bytes_.clear();
    value_ends_.clear();
    return 1;
}

void CDataBase::ReserveInsertRecords(std::size_t rows, std::size_t values, std::size_t bytes) {
    pending_.reserve(pending_.size() + rows);
    value_ends_.reserve(value_ends_.size() + values);
    value_bytes_.reserve(value_bytes_.size() + bytes);
}

int CDataBase::InsertRecord() {
    if (!connected) return 0;
    int n = column_count < 0 ? 0 : column_count;
    ensure_slots(n);
    auto count = static_cast<std::size_t>(n);
    bool same = !shapes_.empty() && shapes_.back().table == target_table && shapes_.back().names.size() == count &&
                std::equal(column_names.begin(), column_names.begin() + n, shapes_.back().names.begin());
    if (!same) {
        std::string head = "Insert Into " + sql::table(target_table) + "(";
        for (std::size_t i = 0; i < count; ++i) {
            if (i) head += ',';
            sql::append_quoted(head, column_names[i], '\'', '\'', '\'');
        }
        head += ") values(";
        shapes_.push_back(
            {target_table, std::vector<std::string>(column_names.begin(), column_names.begin() + n), std::move(head)});
    }
    pending_.push_back({shapes_.size() - 1, value_ends_.size()});
    for (std::size_t i = 0; i < count; ++i) {
        append_escaped(value_bytes_, column_values[i]);
        value_ends_.push_back(value_bytes_.size());
    }

    // Built in place: the text's buffer is reused from row to row.
    std::string& text = last_sql;
    text.assign(shapes_.back().insert_head);
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += ',';
        if (column_values[i].empty()) {
            text += "NULL";
        } else if (!needs_escape(column_values[i])) {
            sql::append_quoted(text, column_values[i], '\'', '\'', '\'');
        } else {
            std::string value;
            append_escaped(value, column_values[i]);
            sql::append_quoted(text, value, '\'', '\'', '\'');
        }
    }
    text += ')';
    return 1;
}

int CDataBase::add_rows_bulk(const Shape& shape, std::size_t first, std::size_t end) {
    SQLHANDLE dbc = h_->dbc();
    const std::size_t columns = shape.names.size();
    std::size_t insert_text = 12 + quoted_length(shape.table) + 2 + 10 + 2 * columns;
    for (const std::string& name : shape.names) insert_text += quoted_length(name) + 1;
    if (insert_text > kBulkInsertTextLimit) return -1;
    odbc::StmtHandle owned = odbc::new_stmt(dbc);
    if (!owned) return -1;
    SQLHANDLE stmt = owned.get();
    // An empty result of the target columns: the driver adds the bound rows to its table.
    std::string text = "Select ";
    for (std::size_t i = 0; i < columns; ++i) {
        if (i) text += ',';
        text += sql::column(shape.names[i]);
    }
    text += " From " + sql::table(shape.table) + " Where 0";
    SQLSMALLINT result_columns = 0;
    SQLSetStmtAttr(stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
    if (!odbc::ok(SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS)) ||
        !odbc::ok(SQLNumResultCols(stmt, &result_columns)) || static_cast<std::size_t>(result_columns) != columns)
        return -1;
    // The driver names its insert from these; a name it reads otherwise (a "." in it, a column
    // that is no column of the table) goes the prepared way, which reports real errors.
    auto attribute_is = [&](SQLUSMALLINT col, SQLUSMALLINT field, const std::string& expected) {
        std::string got(expected.size() + 2, '\0');
        SQLSMALLINT len = 0;
        return odbc::ok(SQLColAttribute(stmt, col, field, got.data(), static_cast<SQLSMALLINT>(got.size()), &len,
                                        nullptr)) &&
               static_cast<std::size_t>(len) == expected.size() && got.compare(0, expected.size(), expected) == 0;
    };
    for (std::size_t i = 0; i < columns; ++i) {
        auto col = static_cast<SQLUSMALLINT>(i + 1);
        if (!attribute_is(col, SQL_DESC_BASE_COLUMN_NAME, shape.names[i]) ||
            !attribute_is(col, SQL_DESC_BASE_TABLE_NAME, shape.table))
            return -1;
    }

    // Column-wise arrays, each column as wide as its longest value in the chunk; a chunk holds
    // about kChunkBytes (at least one row, so a value of any length goes whole).
    constexpr std::size_t kChunkBytes = std::size_t(1) << 20;
    std::vector<std::size_t> widths(columns), grown(columns);
    std::vector<char> buffer;
    std::vector<SQLLEN> indicators;
    std::vector<SQLUSMALLINT> statuses;
    for (std::size_t from = first; from < end;) {
        std::fill(widths.begin(), widths.end(), 1);
        std::size_t rows = 0;
        while (from + rows < end) {
            const std::size_t base = pending_[from + rows].first;
            std::size_t row_bytes = 0;
            for (std::size_t c = 0; c < columns; ++c) {
                grown[c] = std::max(widths[c], pending_value(base + c).size() + 1);
                row_bytes += grown[c];
            }
            if (rows > 0 && (rows + 1) * row_bytes > kChunkBytes) break;
            widths.swap(grown);
            ++rows;
        }
        std::size_t row_bytes = 0;
        for (std::size_t w : widths) row_bytes += w;
        buffer.resize(rows * row_bytes);
        indicators.resize(rows * columns);
        // Bind first: binding resets the indicators.
        std::size_t offset = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            SQLBindCol(stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, buffer.data() + offset,
                       static_cast<SQLLEN>(widths[c]), indicators.data() + c * rows);
            offset += rows * widths[c];
        }
        // ODBC passes integer attributes in the pointer argument.
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)), // NOLINT(performance-no-int-to-ptr)
                       0);
        statuses.assign(rows, SQL_ROW_NOROW);
        SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, statuses.data(), 0);
        offset = 0;
        for (std::size_t c = 0; c < columns; ++c) {
            for (std::size_t r = 0; r < rows; ++r) {
                std::string_view v = pending_value(pending_[from + r].first + c);
                char* cell = buffer.data() + offset + r * widths[c];
                std::memcpy(cell, v.data(), v.size());
                cell[v.size()] = '\0';
                indicators[c * rows + r] = v.empty() ? SQL_NULL_DATA : static_cast<SQLLEN>(v.size());
            }
            offset += rows * widths[c];
        }
        errno = 0;
        SQLRETURN rc = SQLBulkOperations(stmt, SQL_ADD);
        call_errno_ = errno;
        call_result = rc;
        if (!odbc::ok(rc)) {
            // Refused before adding anything (the driver takes some column lists for no table's):
            // the prepared way can still add these rows, or say why not.
            if (from == first && std::find(statuses.begin(), statuses.end(), SQL_ROW_ADDED) == statuses.end())
                return -1;
            append_diagnostics(stmt, false);
            return 0;
        }
        from += rows;
    }
    return 1;
}

bool CDataBase::add_rows_prepared(const Shape& shape, std::size_t first, std::size_t end) {
    SQLHANDLE dbc = h_->dbc();
    const std::size_t columns = shape.names.size();
    // Rows go in chunks, each as one multi-row insert with parameters: the driver prepares a
    // statement per execution, so a chunk costs one parse.
    std::string head = "Insert Into " + sql::table(shape.table) + "(";
    for (std::size_t i = 0; i < columns; ++i) {
        if (i) head += ",";
        head += sql::literal(shape.names[i]);
    }
    head += ") values";
    std::string group = "(";
    for (std::size_t i = 0; i < columns; ++i) group += i ? ",?" : "?";
    group += ")";
    const std::size_t chunk = std::max<std::size_t>(1, 4096 / columns);
    std::string text;
    std::size_t text_rows = 0;
    std::vector<SQLLEN> ind;
    for (std::size_t from = first; from < end; from += chunk) {
        const std::size_t n = std::min(chunk, end - from);
        if (n != text_rows) {
            text = head;
            for (std::size_t r = 0; r < n; ++r) {
                if (r) text += ",";
                text += group;
            }
            text_rows = n;
        }
        odbc::StmtHandle stmt = odbc::new_stmt(dbc);
        if (!stmt || !odbc::ok(SQLPrepare(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
            if (stmt) append_diagnostics(stmt.get(), false);
            return false;
        }
        ind.assign(n * columns, 0);
        // Highest parameter first: the driver grows its parameter array to the first number
        // bound, so binding upwards would reallocate it once per parameter.
        for (std::size_t k = n * columns; k-- > 0;) {
            std::string_view v = pending_value(pending_[from + k / columns].first + k % columns);
            SQLLEN& i = ind[k];
            i = v.empty() ? SQL_NULL_DATA : static_cast<SQLLEN>(v.size());
            SQLBindParameter(stmt.get(), static_cast<SQLUSMALLINT>(k + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                             v.empty() ? 1 : v.size(), 0, const_cast<char*>(v.data()), static_cast<SQLLEN>(v.size()),
                             &i);
        }
        errno = 0;
        SQLRETURN rc = SQLExecute(stmt.get());
        call_errno_ = errno;
        call_result = rc;
        if (!odbc::ok(rc) && rc != SQL_NO_DATA) {
            append_diagnostics(stmt.get(), false);
            return false;
        }
    }
    return true;
}

bool CDataBase::send_rows() {
    // Runs of rows with one column list go together.
    for (std::size_t first = 0; first < pending_.size();) {
        const std::size_t shape_index = pending_[first].shape;
        const Shape& shape = shapes_[shape_index];
        std::size_t end = first;
        while (end < pending_.size() && pending_[end].shape == shape_index) ++end;
        if (shape.names.empty()) return false; // a row without columns cannot be inserted
        const int bulk = add_rows_bulk(shape, first, end);
        if (bulk < 0 ? !add_rows_prepared(shape, first, end) : bulk != 1) return false;
        first = end;
    }
    return true;
}

bool CDataBase::end_batch_transaction(bool commit) {
    SQLHANDLE dbc = h_->dbc();
    batch_open_ = false;
    errno = 0;
    bool ok = odbc::ok(SQLEndTran(SQL_HANDLE_DBC, dbc, commit ? SQL_COMMIT : SQL_ROLLBACK));
    call_errno_ = errno;
    // A commit writes what the cache could not keep in memory: why it failed is the driver's.
    if (!ok) append_diagnostics(dbc, false, SQL_HANDLE_DBC);
    if (!odbc::ok(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0)))
        ok = false;
    return ok;
}

int CDataBase::SendPendingRecords() {
    if (!connected || !h_->dbc() || batch_failed_) return 0;
    if (!batch_open_) {
        if (!odbc::ok(SQLSetConnectAttr(h_->dbc(), SQL_ATTR_AUTOCOMMIT,
                                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
            batch_failed_ = true;
            return 0;
        }
        batch_open_ = true;
        clear_error();
    }
    const bool ok = send_rows();
    pending_.clear();
    value_bytes_.clear();
    value_ends_.clear();
    if (!ok) batch_failed_ = true;
    return ok ? 1 : 0;
}

int CDataBase::AddRecord() {
    if (!connected || !h_->dbc()) {
        show_message(translate("Blank connection handle and  fail to execute"));
        return 0;
    }
    SQLHANDLE dbc = h_->dbc();
    if (!batch_open_) {
        if (batch_failed_) return 0;
        if (!odbc::ok(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
            return 0;
        clear_error();
    }
    batch_open_ = true;
    const bool sent = !batch_failed_ && send_rows();
    if (!sent) batch_failed_ = true;
    return end_batch_transaction(sent) && sent ? 1 : 0;
}

int CDataBase::ExeSqlDirect(const char* sql) {
    if (!connected || !h_->dbc()) {
        show_message(translate("No connections with database, please connect!"));
        return 0;
    }
    odbc::StmtHandle stmt = odbc::new_stmt(h_->dbc());
    if (!stmt) return 0;
    std::string text = sql ? sql : "";
    SQLRETURN rc = SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    call_result = rc;
    return odbc::ok(rc) || rc == SQL_NO_DATA ? 1 : 0;
}

int CDataBase::ApplySetting(const std::string& sql) {
    if (!connected) return 0;
    odbc::StmtHandle stmt = odbc::new_stmt(h_->dbc());
    if (!stmt) return 0;
    std::string text = sql;
    SQLRETURN rc = SQLExecDirect(stmt.get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
    // A PRAGMA that answers with a row is a select, which a driver reading forward runs only as
    // its rows are fetched.
    if (odbc::ok(rc))
        while (odbc::ok(SQLFetch(stmt.get()))) {}
    return odbc::ok(rc) || rc == SQL_NO_DATA ? 1 : 0;
}

int CDataBase::GetRecordCount(const std::string& condition) {
    if (!connected) return -1;
    count_sql = condition.empty() ? "Select count(*) from " + sql::table(target_table) + " "
                                  : "Select Count(*) From " + sql::table(target_table) + " Where " + condition;
    return GetRecordCount_with_multitable(count_sql);
}

int CDataBase::SelectMatchingRecords(const std::string& condition) {
    std::string columns;
    ensure_slots(column_count);
    for (int i = 0; i < column_count; ++i) {
        if (i) columns += ",";
        columns += column_names[static_cast<std::size_t>(i)];
    }
    std::string text = condition.empty()
                           ? "Select " + columns + " from " + sql::table(target_table)
                           : "Select " + columns + " From " + sql::table(target_table) + " Where " + condition;
    return select_and_fetch(text, false);
}

int CDataBase::DeleteRecord(const std::string& condition) {
    std::string text = "Delete From " + sql::table(target_table) + " ";
    if (!condition.empty()) text += " Where " + condition;
    return Execute(text);
}

int CDataBase::UpdateRecord() {
    ensure_slots(column_count);
    std::string sets, keys;
    for (int i = 0; i < column_count; ++i) {
        auto k = static_cast<std::size_t>(i);
        std::string value = column_values[k].empty() ? std::string("NULL") : Quote(column_values[k]);
        std::string pair = column_names[k] + "=" + value;
        if (!sets.empty()) sets += ",";
        sets += pair;
        if (key_flags[k]) {
            if (!keys.empty()) keys += " And ";
            keys += pair;
        }
    }
    std::string text = "Update " + sql::table(target_table) + " Set " + sets;
    if (!keys.empty()) text += " Where " + keys;
    return Execute(text);
}

} // namespace zelfeed
