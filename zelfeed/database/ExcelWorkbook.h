#pragma once
// An Excel 5.0 to 2003 workbook (".xls") copied into a private temporary SQLite database, one table
// per worksheet named "<sheet>$" (a "." of the sheet's name as "#") whose columns are named by the
// sheet's first row, so the same SQL as for the workbook runs on it. Its cells are read from the workbook stream
// (BiffCells); an
// ".xlsx" or ".ods" is refused with what to do, and a file that cannot be read with the reason.
#include <filesystem>
#include <string>

namespace zelfeed {

class ExcelWorkbook {
public:
    ExcelWorkbook() = default;
    ~ExcelWorkbook();
    ExcelWorkbook(const ExcelWorkbook&) = delete;
    ExcelWorkbook& operator=(const ExcelWorkbook&) = delete;

    // Reads the workbook; false with `error` set when it cannot be read or copied.
    bool load(const std::string& xls_path, std::string* error);
    // The ODBC connection text of the copy.
    std::string odbc_text() const;
    const std::filesystem::path& database_path() const { return db_path_; }

private:
    void remove();
    std::filesystem::path dir_;
    std::filesystem::path db_path_;
};

} // namespace zelfeed
