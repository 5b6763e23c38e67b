#include "zelfeed/database/ExcelWorkbook.h"

#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <new>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/paths/Paths.h"
#include "platform/paths/RegularFile.h"
#include "platform/text/Text.h"
#include "zelfeed/database/BiffCells.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/FieldNames.h"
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

// Column names from a sheet's first row, named as every kind names its fields.
std::vector<std::string> column_names(const biff::Workbook& book, const biff::Sheet& sheet) {
    std::vector<std::string> names(sheet.columns);
    for (const biff::Cell& cell : sheet.cells) {
        if (cell.row != 0) break;
        names[cell.column] = book.texts[cell.text];
    }
    return field_names::unique(std::move(names));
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

// The private folder of a copy in the temporary folder, "<stem>-XXXXXX"; the copy's file in it,
// and the journal of its transaction.
constexpr std::string_view kFolderStem = "zelfeed-xls-copy";
constexpr char kCopyName[] = "workbook.db3";
constexpr char kJournalName[] = "workbook.db3-journal";

std::string unreadable_text(const std::string& path, const std::string& why) {
    return "The file \"" + path + "\" cannot be read: " + why + ".";
}

ExcelWorkbook::ReadHook& read_hook() {
    static ExcelWorkbook::ReadHook hook = nullptr;
    return hook;
}

// The bytes of the workbook file at `path`, in one read of a regular file of at most the bound;
// false with `error` set when it cannot be read.
bool read_workbook(const std::string& path, std::string* bytes, std::string* error) {
    std::string why;
    switch (platform::files::read_regular(path, workbook_file::kMaxStreamBytes, *bytes, why)) {
    case platform::files::ReadResult::ok: break;
    case platform::files::ReadResult::too_large:
        *error =
            unreadable_text(path, "it is larger than " + std::to_string(workbook_file::kMaxStreamBytes >> 20) + " MB");
        return false;
    case platform::files::ReadResult::failed: *error = unreadable_text(path, why); return false;
    }
    if (read_hook()) read_hook()(path);
    return true;
}

// The copies of the workbooks last copied, the newest first.
struct KeptCopy {
    std::string path;
    std::uintmax_t size = 0;
    std::size_t hash = 0;
    std::shared_ptr<const ExcelWorkbook> copy;
};
constexpr std::size_t kKeptCopies = 4;

std::mutex& kept_mutex() {
    static std::mutex m;
    return m;
}

std::list<KeptCopy>& kept_copies() {
    static std::list<KeptCopy> copies;
    return copies;
}

} // namespace

ExcelWorkbook::ExcelWorkbook() = default;

ExcelWorkbook::~ExcelWorkbook() { remove(); }

void ExcelWorkbook::on_file_read(ReadHook hook) { read_hook() = hook; }

std::shared_ptr<const ExcelWorkbook> ExcelWorkbook::shared(const std::string& xls_path, std::string* error) {
    const std::lock_guard<std::mutex> lock(kept_mutex());
    std::list<KeptCopy>& copies = kept_copies();
    try {
        // One read of the file: the copy is made of the bytes it is kept under, whatever the file
        // holds later.
        std::string bytes;
        if (!workbook_file::available(error) || !read_workbook(xls_path, &bytes, error)) return nullptr;
        const std::size_t hash = std::hash<std::string_view>{}(bytes);
        const std::uintmax_t size = bytes.size();
        for (auto it = copies.begin(); it != copies.end(); ++it) {
            if (it->path != xls_path || it->size != size || it->hash != hash) continue;
            // A copy that the temporary folder lost is made again.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(it->copy->database_path(), ec)) break;
            copies.splice(copies.begin(), copies, it);
            return it->copy;
        }
        auto book = std::make_shared<ExcelWorkbook>();
        if (!book->load_bytes(xls_path, bytes, error)) return nullptr;
        copies.remove_if([&](const KeptCopy& k) { return k.path == xls_path; });
        copies.push_front({xls_path, size, hash, book});
        if (copies.size() > kKeptCopies) copies.pop_back();
        return book;
    } catch (const std::bad_alloc&) {
        *error = unreadable_text(xls_path, std::strerror(ENOMEM));
        return nullptr;
    }
}

void ExcelWorkbook::remove() noexcept {
    if (!folder_) return;
    // The copy and its journal first, without an allocation that could fail on the way out of one
    // that did; then the folder with anything else in it.
    if (const int folder = ::open(folder_->path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::unlinkat(folder, kCopyName, 0);
        ::unlinkat(folder, kJournalName, 0);
        ::close(folder);
    }
    folder_.reset();
    db_path_.clear();
}

int ExcelWorkbook::remove_left_copies() {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    return ec ? 0 : platform::paths::WorkFolder::remove_left(base, kFolderStem);
}

std::string ExcelWorkbook::odbc_text() const { return conntext::sqlite_text(db_path_.string(), true); }

bool ExcelWorkbook::load(const std::string& xls_path, std::string* error) {
    remove();
    try {
        std::string bytes;
        if (!workbook_file::available(error) || !read_workbook(xls_path, &bytes, error)) return false;
        return load_bytes(xls_path, bytes, error);
    } catch (const std::bad_alloc&) {
        *error = unreadable_text(xls_path, std::strerror(ENOMEM));
    }
    remove();
    return false;
}

bool ExcelWorkbook::load_bytes(const std::string& xls_path, std::string_view bytes, std::string* error) {
    remove();
    try {
        if (copy(xls_path, bytes, error)) return true;
    } catch (const std::bad_alloc&) {
        *error = unreadable_text(xls_path, std::strerror(ENOMEM));
    }
    remove();
    return false;
}

bool ExcelWorkbook::copy(const std::string& xls_path, std::string_view bytes, std::string* error) {
    if (!workbook_file::available(error)) return false;
    auto unreadable = [&](const std::string& why) {
        *error = unreadable_text(xls_path, why);
        return false;
    };
    // A spreadsheet saved in another format is named with what to do.
    const workbook_file::Opened file = workbook_file::read(bytes);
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
    case workbook_file::Kind::older_excel: return unreadable(biff::kOlderExcel);
    case workbook_file::Kind::unreadable: return unreadable(file.why);
    case workbook_file::Kind::other: return unreadable("it is not an Excel 97-2003 workbook (.xls)");
    case workbook_file::Kind::compound: break;
    }
    const biff::Workbook book = biff::read_workbook(file.stream);
    if (!book.failure.empty()) return unreadable(book.failure);
    if (book.sheets.size() > kMaxSheets) {
        return unreadable("it has " + std::to_string(book.sheets.size()) + " worksheets, more than the " +
                          std::to_string(kMaxSheets) +
                          " read here; save the sheets to print from in a workbook of their own and choose that file");
    }

    // A folder that cannot be made says where and why.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        const char* named = std::getenv("TMPDIR");
        *error = "No private folder for the workbook copy can be made in " + std::string(named ? named : "/tmp") +
                 ": " + ec.message() + ".";
        return false;
    }
    try {
        folder_ = std::make_unique<platform::paths::WorkFolder>(base, kFolderStem);
    } catch (const std::system_error& e) {
        *error = "No private folder for the workbook copy can be made in " + base.string() + ": " +
                 std::strerror(e.code().value()) + ".";
        return false;
    }
    db_path_ = folder_->path() / kCopyName;

    // Every call of the copy is checked. One that failed keeps the driver's reason, and the system's
    // where the system refused a write (no room in the temporary folder); the handles are given
    // back (the open transaction rolled back) and the copy removed.
    int system = 0; // the error number the last call left
    auto call = [&](auto&& run) {
        errno = 0;
        const SQLRETURN r = run();
        system = errno;
        return r;
    };
    auto reason = [&](SQLSMALLINT type, SQLHANDLE handle) {
        std::string why = odbc::diagnostics(type, handle);
        if (odbc::write_refused(system)) why += (why.empty() ? "" : "\n") + std::string(std::strerror(system));
        return why;
    };
    // The copy is written on a connection of its own; every other opens it read-only.
    odbc::Connection link;
    if (!odbc::ok(link.connect(conntext::sqlite_text(db_path_.string())))) {
        // The driver says only "connect failed": a file the system would not make says why.
        const std::string diag = odbc::diagnostics(SQL_HANDLE_DBC, link.dbc.get());
        const std::string refused = odbc::file_refusal(db_path_.string());
        *error = refused.empty()
                     ? "The ODBC driver \"SQLite3\" that holds workbook copies is not available: " + diag
                     : "The workbook copy cannot be made in " + base.string() + ": " + diag + "\n" + refused;
        link.reset();
        remove();
        return false;
    }
    SQLHDBC dbc = link.dbc.get();
    auto fail = [&](odbc::StmtHandle& st) {
        *error = "The workbook copy in " + base.string() +
                 " failed: " + (st ? reason(SQL_HANDLE_STMT, st.get()) : reason(SQL_HANDLE_DBC, dbc));
        st.reset();
        link.reset();
        remove();
        return false;
    };
    odbc::StmtHandle none;
    if (!odbc::ok(call([&] {
            return SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        })))
        return fail(none);
    auto exec = [&](std::string sql) -> bool {
        odbc::StmtHandle st = odbc::new_stmt(dbc);
        if (!st) return fail(st);
        const SQLRETURN rr =
            call([&] { return SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS); });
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
                if (!st || !odbc::ok(call([&] {
                        return SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(insert.data()), SQL_NTS);
                    })))
                    return fail(st);
                bound = columns;
            }
            lengths.resize(columns.size());
            for (std::size_t i = 0; cell != end; ++cell, ++i) {
                const std::string& v = book.texts[cell->text];
                lengths[i] = static_cast<SQLLEN>(v.size());
                if (!odbc::ok(call([&] {
                        return SQLBindParameter(st.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                                SQL_VARCHAR, v.size() + 1, 0, const_cast<char*>(v.data()), lengths[i],
                                                &lengths[i]);
                    })))
                    return fail(st);
            }
            if (!odbc::ok(call([&] { return SQLExecute(st.get()); }))) return fail(st);
            next_row = row + 1;
        }
        if (!blank_rows(sheet.rows - next_row)) return false;
    }
    // The copy is made when its transaction is written: a commit the system refused is a copy
    // that failed.
    if (!odbc::ok(call([&] { return SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT); }))) return fail(none);
    return true;
}

} // namespace zelfeed
