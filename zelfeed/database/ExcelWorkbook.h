#pragma once
// An Excel 5.0 to 2003 workbook (".xls") copied into a private temporary SQLite database, one table
// per worksheet named "<sheet>$" (a "." of the sheet's name as "#") whose columns are named by the
// sheet's first row, so the same SQL as for the workbook runs on it. Its cells are read from the
// workbook stream (BiffCells); an ".xlsx" or ".ods" is refused with what to do, and a file that
// cannot be read with the reason.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::paths {
class WorkFolder;
}

namespace zelfeed {

class WorkbookBytes;

class ExcelWorkbook {
public:
    // The most worksheets a workbook may have: SQLite reads its whole schema again for each table
    // made, so each sheet's table costs more than the one before.
    static constexpr std::size_t kMaxSheets = 4096;

    ExcelWorkbook();
    ~ExcelWorkbook();
    ExcelWorkbook(const ExcelWorkbook&) = delete;
    ExcelWorkbook& operator=(const ExcelWorkbook&) = delete;

    // Reads the workbook (its file in one read); false with `error` set when it cannot be read or
    // copied (a failed allocation included).
    bool load(const std::string& xls_path, std::string* error);
    // The copy of the workbook at `xls_path` that the connections to it share: the one made before
    // while the file holds the same bytes (of the last few workbooks copied), else one made now of
    // the bytes the same read gave. A workbook is so copied once however many connections a task
    // opens to it. Null with `error` set when it cannot be read or copied.
    static std::shared_ptr<const ExcelWorkbook> shared(const std::string& xls_path, std::string* error);

    // Called with the path after each read of a workbook file's bytes (none: null): tests count the
    // reads and change the file between them.
    using ReadHook = void (*)(const std::string& xls_path);
    static void on_file_read(ReadHook hook);
    // Removes the copies in the temporary folder that processes no longer running left behind (a
    // copy's folder is held while it is in use); the number removed.
    static int remove_left_copies();

    // The ODBC connection text of the copy, read-only: no statement of a connection changes what
    // the next one reads.
    std::string odbc_text() const;
    const std::filesystem::path& database_path() const { return db_path_; }

private:
    bool load_bytes(const std::string& xls_path, WorkbookBytes& bytes, std::string* error);
    // Copies the workbook of the file's `bytes`, which it releases on the way.
    bool copy(const std::string& xls_path, WorkbookBytes& bytes, std::string* error);
    void remove() noexcept;
    std::unique_ptr<platform::paths::WorkFolder> folder_;
    std::filesystem::path db_path_;
};

} // namespace zelfeed
