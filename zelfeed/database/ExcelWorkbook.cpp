#include "zelfeed/database/ExcelWorkbook.h"

#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <system_error>
#include <vector>

#include "platform/text/Text.h"
#include "zelfeed/database/BiffCells.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/database/WorkbookFile.h"

namespace zelfeed {

namespace {

std::string quote_ident(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Column names from a sheet's first row: "F1", "F2"... where it holds nothing, as Jet names them;
// a name that another has already (SQLite does not tell case apart) takes its column's number after
// it until it is unique.
std::vector<std::string> column_names(const biff::Workbook& book, const biff::Sheet& sheet) {
    std::vector<std::string> names(sheet.columns);
    for (std::uint32_t c = 0; c < sheet.columns; ++c) names[c] = "F" + std::to_string(c + 1);
    for (const biff::Cell& cell : sheet.cells) {
        if (cell.row != 0) break;
        names[cell.column] = book.texts[cell.text];
    }
    std::set<std::string> taken;
    for (std::uint32_t c = 0; c < sheet.columns; ++c) {
        while (!taken.insert(platform::text::to_lower(names[c])).second) names[c] += std::to_string(c + 1);
    }
    return names;
}

// Table names "<sheet>$" with every "." of the sheet's name as "#", the name the select of a
// workbook's table gives it; a name that another sheet has already takes the sheet's number before
// the "$" until it is unique.
std::vector<std::string> table_names(const biff::Workbook& book) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        std::string stem = book.sheets[s].name;
        std::replace(stem.begin(), stem.end(), '.', '#');
        while (!taken.insert(platform::text::to_lower(stem + "$")).second) stem += std::to_string(s + 1);
        names.push_back(stem + "$");
    }
    return names;
}

} // namespace

ExcelWorkbook::~ExcelWorkbook() { remove(); }

void ExcelWorkbook::remove() {
    if (!dir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        dir_.clear();
        db_path_.clear();
    }
}

std::string ExcelWorkbook::odbc_text() const { return conntext::sqlite_text(db_path_.string()); }

bool ExcelWorkbook::load(const std::string& xls_path, std::string* error) {
    remove();
    if (!workbook_file::available(error)) return false;
    auto unreadable = [&](const std::string& why) {
        *error = "The file \"" + xls_path + "\" cannot be read: " + why + ".";
        return false;
    };
    // A spreadsheet saved in another format is named with what to do.
    const workbook_file::Opened file = workbook_file::open(xls_path);
    switch (file.kind) {
    case workbook_file::Kind::ooxml:
        *error = "The file \"" + xls_path +
                 "\" is an Excel 2007 or later workbook (.xlsx), which cannot be read here. Save it in Excel as "
                 "\"Excel 97-2003 Workbook (*.xls)\" or as CSV and choose that file.";
        return false;
    case workbook_file::Kind::opendocument:
        *error = "The file \"" + xls_path +
                 "\" is an OpenDocument spreadsheet (.ods), which cannot be read here. Save it as \"Excel "
                 "97-2003 (.xls)\" or as CSV and choose that file.";
        return false;
    case workbook_file::Kind::unreadable: return unreadable(file.why);
    case workbook_file::Kind::other: return unreadable("it is not an Excel 97-2003 workbook (.xls)");
    case workbook_file::Kind::compound: break;
    }
    const biff::Workbook book = biff::read_workbook(file.stream);
    if (!book.failure.empty()) return unreadable(book.failure);

    // A folder that cannot be made says where and why.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        const char* named = std::getenv("TMPDIR");
        *error = "No private folder for the workbook copy can be made in " + std::string(named ? named : "/tmp") +
                 ": " + ec.message() + ".";
        return false;
    }
    std::string tmpl = (base / "zelfeed-xls-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        *error = "No private folder for the workbook copy can be made in " + base.string() + ": " +
                 std::strerror(errno) + ".";
        return false;
    }
    dir_ = tmpl;
    db_path_ = dir_ / "workbook.db3";

    odbc::Connection link;
    if (!odbc::ok(link.connect(odbc_text()))) {
        *error = "The ODBC driver \"SQLite3\" that holds workbook copies is not available: " +
                 odbc::diagnostics(SQL_HANDLE_DBC, link.dbc.get());
        link.reset();
        remove();
        return false;
    }
    SQLHDBC dbc = link.dbc.get();
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    // A failed statement (or a statement handle that could not be had): its reason kept, the
    // handles given back (the open transaction rolled back) and the copy removed.
    auto fail = [&](odbc::StmtHandle& st) {
        *error = "The workbook copy failed: " +
                 (st ? odbc::diagnostics(SQL_HANDLE_STMT, st.get()) : odbc::diagnostics(SQL_HANDLE_DBC, dbc));
        st.reset();
        link.reset();
        remove();
        return false;
    };
    auto exec = [&](std::string sql) -> bool {
        odbc::StmtHandle st = odbc::new_stmt(dbc);
        SQLRETURN rr = st ? SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS) : SQL_ERROR;
        return odbc::ok(rr) || rr == SQL_NO_DATA || fail(st);
    };

    const std::vector<std::string> tables = table_names(book);
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        const biff::Sheet& sheet = book.sheets[s];
        const std::uint32_t cols = sheet.columns;
        const std::vector<std::string> names = column_names(book, sheet);
        // A column of numbers only (below its name) is a number column.
        std::vector<char> numeric(cols, 1), any(cols, 0);
        for (const biff::Cell& cell : sheet.cells) {
            if (cell.row == 0) continue;
            any[cell.column] = 1;
            if (!cell.number) numeric[cell.column] = 0;
        }
        const std::string& table = tables[s];
        std::string create = "CREATE TABLE " + quote_ident(table) + " (";
        for (std::uint32_t cc = 0; cc < cols; ++cc) {
            if (cc) create += ", ";
            create += quote_ident(names[cc]) + (numeric[cc] && any[cc] ? " DOUBLE" : " VARCHAR(255)");
        }
        create += ")";
        if (cols == 0) create = "CREATE TABLE " + quote_ident(table) + " (\"F1\" VARCHAR(255))";
        if (!exec(create)) return false;
        if (cols == 0 || sheet.rows <= 1) continue;
        // The rows in order from the cells that exist: a run of rows without a value in one statement,
        // a row with values through a statement of its columns (made again only when they change),
        // so the copy costs what the sheet holds, not its rows times its columns.
        auto blank_rows = [&](std::uint32_t n) {
            return n == 0 || exec("INSERT INTO " + quote_ident(table) + " (" + quote_ident(names[0]) +
                                  ") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                  std::to_string(n) + ") SELECT NULL FROM n");
        };
        odbc::StmtHandle st;
        std::vector<std::uint16_t> bound, columns;
        std::vector<SQLLEN> lengths;
        std::uint32_t next_row = 1;
        auto cell = std::find_if(sheet.cells.begin(), sheet.cells.end(), [](const biff::Cell& c) { return c.row > 0; });
        while (cell != sheet.cells.end()) {
            const std::uint32_t row = cell->row;
            if (!blank_rows(row - next_row)) return false;
            const auto end = std::find_if(cell, sheet.cells.end(), [&](const biff::Cell& c) { return c.row != row; });
            columns.clear();
            for (auto c = cell; c != end; ++c) columns.push_back(c->column);
            if (!st || columns != bound) {
                std::string insert = "INSERT INTO " + quote_ident(table) + " (", marks;
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    insert += (i ? ", " : "") + quote_ident(names[columns[i]]);
                    marks += i ? ",?" : "?";
                }
                insert += ") VALUES (" + marks + ")";
                st = odbc::new_stmt(dbc);
                if (!st || !odbc::ok(SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(insert.data()), SQL_NTS)))
                    return fail(st);
                bound = columns;
            }
            lengths.resize(columns.size());
            for (std::size_t i = 0; cell != end; ++cell, ++i) {
                const std::string& v = book.texts[cell->text];
                lengths[i] = static_cast<SQLLEN>(v.size());
                SQLBindParameter(st.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                 v.size() + 1, 0, const_cast<char*>(v.data()), lengths[i], &lengths[i]);
            }
            if (!odbc::ok(SQLExecute(st.get()))) return fail(st);
            next_row = row + 1;
        }
        if (!blank_rows(sheet.rows - next_row)) return false;
    }
    SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
    return true;
}

} // namespace zelfeed
