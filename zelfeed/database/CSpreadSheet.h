#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "zelfeed_export.h"

namespace zelfeed {

// Reader of delimited text files: reads every line at once (ANSI = UTF-8 with GB18030
// fallback, UTF-8 with BOM, UTF-16 LE with BOM), splits lines into values on request and
// optionally writes a ".bak" copy beside the file.
class ZELFEED_EXPORT CSpreadSheet {
public:
    CSpreadSheet(const std::string& path, const std::string& separator, bool backup = true);

    bool ReadRow(std::vector<std::string>& out, int row = 0);
    bool ReadCell(std::string& out, int column, int row = 0);
    bool ReadCell(std::string& out, const std::string& column, int row = 0, bool letters = false);
    bool ReadColumn(std::vector<std::string>& out, int column);
    bool ReadColumn(std::vector<std::string>& out, const std::string& column, bool letters = false);
    void GetFieldNames(std::vector<std::string>& out) const { out = field_names; }
    int GetTotalRows() const { return total_rows; }
    int GetTotalColumns() const { return total_columns; }
    int GetCurrentRow() const { return current_row; }
    bool GetBackupStatus() const { return backup; }
    bool GetTransactionStatus() const { return in_transaction; }
    const std::string& GetLastError() const { return last_error; }

    // Writing.
    bool Commit();
    bool BeginTransaction();
    bool RollBack();
    bool AddHeaders(const std::vector<std::string>& names, bool replace = false);
    bool AddRow(const std::vector<std::string>& values, int row = 0, bool replace = false);
    bool AddCell(const std::string& value, int column, int row = 0);
    bool AddCell(const std::string& value, const std::string& column, int row = 0, bool letters = false);
    bool DeleteSheet();
    bool DeleteSheet(const std::string& sheet);
    bool ReplaceRows(const std::vector<std::string>& new_values, const std::vector<std::string>& old_values);
    bool Convert(const std::string& separator);

    // Splits one line by the separator rules (quoted form, trailing separator, no separator).
    void split_line(const std::string& line, std::vector<std::string>& out) const;
    // The same values as views into the line.
    void split_views(std::string_view line, std::vector<std::string_view>& out) const;

    bool has_data = false;
    bool backup = false;
    bool excel_mode = false;
    bool in_transaction = false;
    int current_row = 1;
    int total_rows = 0;
    int total_columns = 0;
    std::string sheet_name;
    std::string file_path;
    std::string separator;
    std::string last_error;
    std::vector<std::string> row_values;
    std::vector<std::string> field_names;
    std::vector<std::string> lines;
    // The longest value of each column, in bytes, over the lines as the file was read.
    std::vector<std::size_t> value_widths;

private:
    bool Open();
    int CalculateColumnNumber(const std::string& column, bool letters);
};

} // namespace zelfeed
