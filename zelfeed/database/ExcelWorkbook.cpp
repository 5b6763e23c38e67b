#include "zelfeed/database/ExcelWorkbook.h"

#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <mutex>
#include <new>
#include <optional>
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

// A workbook file's bytes as one read gave them, in pages of their own: when they go they are
// given back to the system whole and leave the allocator as it was (the C library takes the size
// of a large block it freed as the least it maps from then on, and the cells read next would stay
// in the heap after they go).
class WorkbookBytes {
public:
    WorkbookBytes() = default;
    ~WorkbookBytes() { release(); }
    WorkbookBytes(const WorkbookBytes&) = delete;
    WorkbookBytes& operator=(const WorkbookBytes&) = delete;

    // The open file's bytes from its start to its end, which may have moved since it was opened;
    // never past `limit`. `failed` with the system's reason; std::bad_alloc when no pages are had.
    platform::files::ReadResult read(int fd, std::uint64_t limit, std::string& why) {
        release();
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            why = std::strerror(errno);
            return platform::files::ReadResult::failed;
        }
        if (static_cast<std::uint64_t>(st.st_size) > limit) return platform::files::ReadResult::too_large;
        reserve(std::max<std::size_t>(static_cast<std::size_t>(st.st_size), 1));
        char more[4096];
        for (;;) {
            const bool room = size_ < capacity_;
            const ssize_t got = ::pread(fd, room ? data_ + size_ : more, room ? capacity_ - size_ : sizeof more,
                                        static_cast<off_t>(size_));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                why = std::strerror(errno);
                release();
                return platform::files::ReadResult::failed;
            }
            if (got == 0) break;
            if (!room) {
                if (size_ + static_cast<std::uint64_t>(got) > limit) {
                    release();
                    return platform::files::ReadResult::too_large;
                }
                reserve(capacity_ + std::max<std::size_t>(capacity_ / 2, sizeof more));
                std::memcpy(data_ + size_, more, static_cast<std::size_t>(got));
            }
            size_ += static_cast<std::size_t>(got);
        }
        return platform::files::ReadResult::ok;
    }
    std::string_view view() const { return {data_, size_}; }
    void release() noexcept {
        if (data_) ::munmap(data_, capacity_);
        data_ = nullptr;
        capacity_ = size_ = 0;
    }

private:
    void reserve(std::size_t bytes) {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t capacity = (bytes + page - 1) / page * page;
        void* p = data_ ? ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                        : ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<char*>(p);
        capacity_ = capacity;
    }
    char* data_ = nullptr;
    std::size_t capacity_ = 0, size_ = 0;
};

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

// The most values a statement of the copy takes for many rows; a row of more takes one of its own.
// Each execution's values cost the driver memory while it runs: more rows a statement save little
// more time.
constexpr std::size_t kBatchValues = 32;

// The connection that writes the copy: a throwaway file of this process, as the cache is (no
// syncing to disk, the rollback journal in memory).
constexpr char kCopySettings[] = "SyncPragma=OFF;JournalMode=MEMORY;";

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

// Whether a read of the whole workbook file at `path` gave its bytes; else false with `error` set.
bool bytes_read(platform::files::ReadResult result, const std::string& path, const std::string& why,
                std::string* error) {
    switch (result) {
    case platform::files::ReadResult::ok:
        if (read_hook()) read_hook()(path);
        return true;
    case platform::files::ReadResult::too_large:
        *error =
            unreadable_text(path, "it is larger than " + std::to_string(workbook_file::kMaxStreamBytes >> 20) + " MB");
        return false;
    case platform::files::ReadResult::failed: *error = unreadable_text(path, why); return false;
    }
    return false;
}

// The workbook file as the system describes it: a change of its bytes (in place, or by a new file
// under its name) changes one of these, and a change of its modification time alone changes the
// change time.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    static FileStamp of(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }
    bool operator==(const FileStamp& o) const {
        auto same = [](const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
        return device == o.device && inode == o.inode && size == o.size && same(modified, o.modified) &&
               same(changed, o.changed);
    }
};

// A file system's times are as coarse as 2 s (FAT); a file last changed that long before a read
// began cannot change again without its times moving past those the read saw.
constexpr std::int64_t kSettledNs = 2'000'000'000;

std::int64_t ns_of(const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

std::int64_t now_ns() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return ns_of(t);
}

// Whether a file so stamped when a read began at `read_ns` held, for as long as it keeps the stamp,
// the bytes that read gave.
bool settled(const FileStamp& stamp, std::int64_t read_ns) {
    return std::max(ns_of(stamp.modified), ns_of(stamp.changed)) + kSettledNs <= read_ns;
}

// The hash of a file's bytes, taken a piece at a time: the same of the bytes in memory as of the
// file read piece by piece.
constexpr std::size_t kHashPiece = std::size_t(1) << 16;

std::size_t add_piece(std::size_t hash, std::string_view piece) {
    return hash * 1099511628211u ^ std::hash<std::string_view>{}(piece);
}

std::size_t content_hash(std::string_view bytes) {
    std::size_t hash = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kHashPiece) hash = add_piece(hash, bytes.substr(at, kHashPiece));
    return hash;
}

// The hash of the open file's bytes from its start, read a piece at a time; nothing when it cannot
// be read or holds more than `limit` bytes.
std::optional<std::size_t> file_hash(int fd, std::uintmax_t limit, std::uintmax_t* size) {
    std::string piece(kHashPiece, '\0');
    std::size_t hash = 0;
    std::uintmax_t at = 0;
    for (;;) {
        // A whole piece before it is hashed, as content_hash cuts the bytes.
        std::size_t have = 0;
        while (have < piece.size()) {
            const ssize_t got = ::pread(fd, piece.data() + have, piece.size() - have, static_cast<off_t>(at + have));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return std::nullopt;
            if (got == 0) break;
            have += static_cast<std::size_t>(got);
        }
        if (have == 0) break;
        at += have;
        if (at > limit) return std::nullopt;
        hash = add_piece(hash, std::string_view(piece.data(), have));
        if (have < piece.size()) break;
    }
    *size = at;
    return hash;
}

// The copies of the workbooks last copied, the newest first.
struct KeptCopy {
    std::string path;
    std::uintmax_t size = 0;
    std::size_t hash = 0;
    // The file as the last read of it found it (unchanged while it was read), and whether that
    // stamp was settled then: while the file keeps it, it holds the bytes of the copy.
    std::optional<FileStamp> stamp;
    bool stamp_settled = false;
    std::shared_ptr<const ExcelWorkbook> copy;

    void stamped(const std::optional<FileStamp>& s, std::int64_t read_ns) {
        stamp = s;
        stamp_settled = s && settled(*s, read_ns);
    }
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

// An open file's descriptor, closed when it goes.
struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
    OpenFile() = default;
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
};

// The stamp of the open file; nothing when it cannot be had.
std::optional<FileStamp> stamp_of(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return FileStamp::of(st);
}

} // namespace

ExcelWorkbook::ExcelWorkbook() = default;

ExcelWorkbook::~ExcelWorkbook() { remove(); }

void ExcelWorkbook::on_file_read(ReadHook hook) { read_hook() = hook; }

std::shared_ptr<const ExcelWorkbook> ExcelWorkbook::shared(const std::string& xls_path, std::string* error) {
    const std::lock_guard<std::mutex> lock(kept_mutex());
    std::list<KeptCopy>& copies = kept_copies();
    try {
        if (!workbook_file::available(error)) return nullptr;
        OpenFile file;
        std::string why;
        file.fd = platform::files::open_regular(xls_path, why);
        if (file.fd < 0) {
            *error = unreadable_text(xls_path, why);
            return nullptr;
        }
        const std::optional<FileStamp> stamp = stamp_of(file.fd);
        if (!stamp) {
            *error = unreadable_text(xls_path, std::strerror(errno));
            return nullptr;
        }
        if (static_cast<std::uintmax_t>(stamp->size) > workbook_file::kMaxStreamBytes) {
            bytes_read(platform::files::ReadResult::too_large, xls_path, why, error);
            return nullptr;
        }
        // The stamp of the file after a read that began at `read_ns`, when the read did not see it
        // change.
        auto read_stamp = [&]() -> std::optional<FileStamp> {
            const std::optional<FileStamp> after = stamp_of(file.fd);
            return after && *after == *stamp ? after : std::nullopt;
        };

        auto kept = std::find_if(copies.begin(), copies.end(), [&](const KeptCopy& k) { return k.path == xls_path; });
        if (kept != copies.end()) {
            // A copy that the temporary folder lost is made again.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(kept->copy->database_path(), ec)) {
                copies.erase(kept);
                kept = copies.end();
            }
        }
        auto hit = [&] {
            copies.splice(copies.begin(), copies, kept);
            return kept->copy;
        };
        // A file that has kept a settled stamp holds the copy's bytes: nothing is read. One that
        // has kept a stamp too new to tell is read once, a piece at a time, for its hash.
        if (kept != copies.end() && kept->stamp == stamp) {
            if (kept->stamp_settled) return hit();
            const std::int64_t read_ns = now_ns();
            std::uintmax_t size = 0;
            const std::optional<std::size_t> hash = file_hash(file.fd, workbook_file::kMaxStreamBytes, &size);
            if (read_hook()) read_hook()(xls_path);
            if (hash && *hash == kept->hash && size == kept->size) {
                kept->stamped(read_stamp(), read_ns);
                return hit();
            }
        }

        // Else one read of the whole file: the copy is made of the bytes it is kept under, whatever
        // the file holds later.
        const std::int64_t read_ns = now_ns();
        WorkbookBytes bytes;
        if (!bytes_read(bytes.read(file.fd, workbook_file::kMaxStreamBytes, why), xls_path, why, error)) return nullptr;
        const std::optional<FileStamp> read = read_stamp();
        const std::size_t hash = content_hash(bytes.view());
        const std::uintmax_t size = bytes.view().size();
        // Saved again as it was: the copy of those bytes serves.
        if (kept != copies.end() && kept->size == size && kept->hash == hash) {
            kept->stamped(read, read_ns);
            return hit();
        }
        auto book = std::make_shared<ExcelWorkbook>();
        if (!book->load_bytes(xls_path, bytes, error)) return nullptr;
        if (kept != copies.end()) copies.erase(kept);
        KeptCopy made{xls_path, size, hash, std::nullopt, false, book};
        made.stamped(read, read_ns);
        copies.push_front(std::move(made));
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

std::string ExcelWorkbook::odbc_text() const { return conntext::sqlite_text(db_path_.string(), true) + "StepAPI=1;"; }

bool ExcelWorkbook::load(const std::string& xls_path, std::string* error) {
    remove();
    try {
        if (!workbook_file::available(error)) return false;
        std::string why;
        OpenFile file;
        file.fd = platform::files::open_regular(xls_path, why);
        WorkbookBytes bytes;
        if (!bytes_read(file.fd < 0 ? platform::files::ReadResult::failed
                                    : bytes.read(file.fd, workbook_file::kMaxStreamBytes, why),
                        xls_path, why, error))
            return false;
        return load_bytes(xls_path, bytes, error);
    } catch (const std::bad_alloc&) {
        *error = unreadable_text(xls_path, std::strerror(ENOMEM));
    }
    remove();
    return false;
}

bool ExcelWorkbook::load_bytes(const std::string& xls_path, WorkbookBytes& bytes, std::string* error) {
    remove();
    try {
        if (copy(xls_path, bytes, error)) return true;
    } catch (const std::bad_alloc&) {
        *error = unreadable_text(xls_path, std::strerror(ENOMEM));
    }
    remove();
    return false;
}

bool ExcelWorkbook::copy(const std::string& xls_path, WorkbookBytes& bytes, std::string* error) {
    if (!workbook_file::available(error)) return false;
    auto unreadable = [&](const std::string& why) {
        *error = unreadable_text(xls_path, why);
        return false;
    };
    // A spreadsheet saved in another format is named with what to do.
    workbook_file::Opened file = workbook_file::read(bytes.view());
    // The file's bytes go once its workbook stream is out of them, and the stream once its cells are.
    bytes.release();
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
    std::string().swap(file.stream);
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
    if (!odbc::ok(link.connect(conntext::sqlite_text(db_path_.string()) + kCopySettings))) {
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
        // a run of rows with values in the same columns through statements of as many rows as
        // kBatchValues holds (made again only when the columns or the count change), so the copy
        // costs what the sheet holds, not its rows times its columns. The driver prepares a
        // statement again at each execution: one execution for many rows costs the preparation once.
        auto blank_rows = [&](std::uint32_t n) {
            return n == 0 || exec("INSERT INTO " + quote_ident(table) + " (" + quote_ident(names[0]) +
                                  ") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                  std::to_string(n) + ") SELECT NULL FROM n");
        };
        odbc::StmtHandle st;
        std::vector<std::uint16_t> bound, columns, batch;
        std::size_t bound_rows = 0, batch_rows = 0;
        std::vector<const std::string*> values;
        std::vector<SQLLEN> lengths;
        // The rows gathered in `batch`'s columns, `values` row by row, in one execution.
        auto put_batch = [&] {
            if (batch_rows == 0) return true;
            if (!st || batch != bound || batch_rows != bound_rows) {
                std::string insert = "INSERT INTO " + quote_ident(table) + " (", marks = "(";
                for (std::size_t i = 0; i < batch.size(); ++i) {
                    insert += (i ? ", " : "") + quote_ident(names[batch[i]]);
                    marks += i ? ",?" : "?";
                }
                insert += ") VALUES " + marks + ")";
                for (std::size_t r = 1; r < batch_rows; ++r) insert += "," + marks + ")";
                st = odbc::new_stmt(dbc);
                if (!st || !odbc::ok(call([&] {
                        return SQLPrepare(st.get(), reinterpret_cast<SQLCHAR*>(insert.data()), SQL_NTS);
                    })))
                    return fail(st);
                bound = batch;
                bound_rows = batch_rows;
            }
            lengths.resize(values.size());
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::string& v = *values[i];
                lengths[i] = static_cast<SQLLEN>(v.size());
                if (!odbc::ok(call([&] {
                        return SQLBindParameter(st.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                                SQL_VARCHAR, v.size() + 1, 0, const_cast<char*>(v.data()), lengths[i],
                                                &lengths[i]);
                    })))
                    return fail(st);
            }
            if (!odbc::ok(call([&] { return SQLExecute(st.get()); }))) return fail(st);
            batch_rows = 0;
            values.clear();
            return true;
        };
        std::uint32_t next_row = 1;
        auto cell = std::find_if(sheet.cells.begin(), sheet.cells.end(), [](const biff::Cell& c) { return c.row > 0; });
        while (cell != sheet.cells.end()) {
            const std::uint32_t row = cell->row;
            if (row != next_row && (!put_batch() || !blank_rows(row - next_row))) return false;
            const auto end = std::find_if(cell, sheet.cells.end(), [&](const biff::Cell& c) { return c.row != row; });
            columns.clear();
            for (auto c = cell; c != end; ++c) columns.push_back(c->column);
            if (columns != batch || batch_rows == std::max<std::size_t>(1, kBatchValues / columns.size())) {
                if (!put_batch()) return false;
                batch = columns;
            }
            for (; cell != end; ++cell) values.push_back(&book.texts[cell->text]);
            ++batch_rows;
            next_row = row + 1;
        }
        if (!put_batch()) return false;
        if (!blank_rows(sheet.rows - next_row)) return false;
    }
    // The copy is made when its transaction is written: a commit the system refused is a copy
    // that failed.
    if (!odbc::ok(call([&] { return SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT); }))) return fail(none);
    return true;
}

} // namespace zelfeed
