#include "zelfeed/database/ExcelWorkbook.h"

#include <freexl.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/process/LoadedLibrary.h"
#include "platform/text/Text.h"
#include "zelfeed/database/BiffCells.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/database/WorkbookFile.h"

namespace zelfeed {

namespace {

// The largest sheet of the format.
constexpr unsigned kMaxRows = 65536;
constexpr unsigned kMaxColumns = 256;

struct Cell {
    bool null = true;
    bool number = false;
    std::string text;
};

std::string quote_ident(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// libfreexl is loaded when the first workbook is opened, not with the library.
#define ZM_FREEXL_FUNCTIONS(X)        \
    X(freexl_close)                   \
    X(freexl_open)                    \
    X(freexl_get_info)                \
    X(freexl_get_worksheet_name)      \
    X(freexl_select_active_worksheet) \
    X(freexl_worksheet_dimensions)    \
    X(freexl_get_cell_value)

struct FreeXl {
#define ZM_FREEXL_POINTER(f) decltype(&::f) f = nullptr;
    ZM_FREEXL_FUNCTIONS(ZM_FREEXL_POINTER)
#undef ZM_FREEXL_POINTER
    bool loaded = false;
};

// Every pointer is null when the library cannot be loaded.
const FreeXl& xl() {
    static const FreeXl lib = [] {
        FreeXl l;
        const platform::LoadedLibrary library(ZM_FREEXL_SONAME);
        bool all = true;
#define ZM_FREEXL_RESOLVE(f) all = library.find(l.f, #f) && all;
        ZM_FREEXL_FUNCTIONS(ZM_FREEXL_RESOLVE)
#undef ZM_FREEXL_RESOLVE
        l.loaded = all;
        return l;
    }();
    return lib;
}

struct XlsCloser {
    void operator()(const void* h) const {
        if (h) xl().freexl_close(h);
    }
};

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
    if (!xl().loaded) {
        *error = "Excel workbooks cannot be read: " ZM_FREEXL_SONAME " cannot be loaded.";
        return false;
    }
    if (!workbook_file::available(error)) return false;
    // A spreadsheet saved in another format is named with what to do.
    const workbook_file::Opened file = workbook_file::open(xls_path);
    if (file.kind == workbook_file::Kind::ooxml) {
        *error = "The file \"" + xls_path +
                 "\" is an Excel 2007 or later workbook (.xlsx), which cannot be read here. Save it in Excel as "
                 "\"Excel 97-2003 Workbook (*.xls)\" or as CSV and choose that file.";
        return false;
    }
    if (file.kind == workbook_file::Kind::opendocument) {
        *error = "The file \"" + xls_path +
                 "\" is an OpenDocument spreadsheet (.ods), which cannot be read here. Save it as \"Excel "
                 "97-2003 (.xls)\" or as CSV and choose that file.";
        return false;
    }
    // The formula results and error values FreeXL leaves out, by sheet.
    const std::vector<biff::SheetCells> formulas = biff::formula_cells(file.stream);
    const void* raw = nullptr;
    int rc = xl().freexl_open(xls_path.c_str(), &raw);
    std::unique_ptr<const void, XlsCloser> xls(raw);
    if (rc != FREEXL_OK) {
        *error = "The file \"" + xls_path + "\" is not an Excel 97-2003 workbook that can be read (FreeXL error " +
                 std::to_string(rc) + ").";
        return false;
    }
    unsigned sheets = 0;
    xl().freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets);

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

    for (unsigned sheet = 0; sheet < sheets; ++sheet) {
        const char* name = nullptr;
        if (xl().freexl_get_worksheet_name(raw, static_cast<unsigned short>(sheet), &name) != FREEXL_OK || !name)
            continue;
        if (xl().freexl_select_active_worksheet(raw, static_cast<unsigned short>(sheet)) != FREEXL_OK) continue;
        unsigned rows = 0;
        unsigned short cols = 0;
        if (xl().freexl_worksheet_dimensions(raw, &rows, &cols) != FREEXL_OK) continue;
        if (rows > kMaxRows || cols > kMaxColumns) {
            // Only a damaged or made-up file claims more than a sheet of the format holds.
            *error = "The file \"" + xls_path + "\" is not an Excel 97-2003 workbook that can be read (sheet \"" +
                     name + "\" claims " + std::to_string(rows) + " rows and " + std::to_string(cols) + " columns).";
            link.reset();
            remove();
            return false;
        }

        std::vector<std::vector<Cell>> grid(rows, std::vector<Cell>(cols));
        for (unsigned rr = 0; rr < rows; ++rr) {
            for (unsigned short cc = 0; cc < cols; ++cc) {
                FreeXL_CellValue v;
                if (xl().freexl_get_cell_value(raw, rr, cc, &v) != FREEXL_OK) continue;
                Cell& c = grid[rr][cc];
                switch (v.type) {
                case FREEXL_CELL_INT:
                    c.null = false;
                    c.number = true;
                    c.text = std::to_string(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    c.null = false;
                    c.number = true;
                    c.text = platform::text::format("%.15g", v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    c.null = false;
                    c.text = v.value.text_value ? v.value.text_value : "";
                    break;
                default: break;
                }
            }
        }
        if (sheet < formulas.size()) {
            for (const auto& [at, value] : formulas[sheet]) {
                if (at.first >= rows || at.second >= cols) continue;
                Cell& c = grid[at.first][at.second];
                c.null = false;
                c.number = value.number;
                c.text = value.text;
            }
        }

        // Column names from the first row (F1, F2... where it is empty, as Jet names them).
        std::vector<std::string> names;
        for (unsigned short cc = 0; cc < cols; ++cc) {
            std::string n = rows > 0 && !grid[0][cc].null ? grid[0][cc].text : "F" + std::to_string(cc + 1);
            for (const auto& prev : names) {
                if (platform::text::iequals(prev, n)) {
                    n += std::to_string(cc + 1);
                    break;
                }
            }
            names.push_back(n);
        }
        std::string table = std::string(name) + "$";
        std::string create = "CREATE TABLE " + quote_ident(table) + " (";
        for (unsigned short cc = 0; cc < cols; ++cc) {
            bool numeric = true, any = false;
            for (unsigned rr = 1; rr < rows; ++rr) {
                if (grid[rr][cc].null) continue;
                any = true;
                if (!grid[rr][cc].number) numeric = false;
            }
            if (cc) create += ", ";
            create += quote_ident(names[cc]) + (numeric && any ? " DOUBLE" : " VARCHAR(255)");
        }
        create += ")";
        if (cols == 0) create = "CREATE TABLE " + quote_ident(table) + " (\"F1\" VARCHAR(255))";
        if (!exec(create)) return false;

        if (cols > 0 && rows > 1) {
            std::string insert = "INSERT INTO " + quote_ident(table) + " VALUES (";
            for (unsigned short cc = 0; cc < cols; ++cc) insert += cc ? ",?" : "?";
            insert += ")";
            odbc::StmtHandle st = odbc::new_stmt(dbc);
            SQLHSTMT s = st.get();
            if (!st || !odbc::ok(SQLPrepare(s, reinterpret_cast<SQLCHAR*>(insert.data()), SQL_NTS))) return fail(st);
            std::vector<SQLLEN> ind(cols);
            for (unsigned rr = 1; rr < rows; ++rr) {
                for (unsigned short cc = 0; cc < cols; ++cc) {
                    Cell& c = grid[rr][cc];
                    ind[cc] = c.null ? SQL_NULL_DATA : static_cast<SQLLEN>(c.text.size());
                    SQLBindParameter(s, static_cast<SQLUSMALLINT>(cc + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                     c.text.size() + 1, 0, c.text.data(), static_cast<SQLLEN>(c.text.size()), &ind[cc]);
                }
                SQLRETURN rr2 = SQLExecute(s);
                if (!odbc::ok(rr2)) return fail(st);
            }
        }
    }
    SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
    return true;
}

} // namespace zelfeed
