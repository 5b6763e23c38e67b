#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "zelfeed/database/TextRecords.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Reader of delimited text files: reads every record at once (through TextRecords, whose rules of
// encodings, records and values it follows), splits records into values on request and optionally
// writes a ".bak" copy beside the file.
class ZELFEED_EXPORT CSpreadSheet {
public:
    // The largest file read (the record reader's bound); a larger one is refused.
    static constexpr std::uint64_t kMaxFileBytes = TextRecords::kMaxFileBytes;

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

    // Splits one record (an entry of `lines`) into its values, appended to `out`.
    void split_line(std::string_view record, std::vector<std::string>& out) const;
    // The same values as views: into the record, or, for a value that had to be rewritten (a
    // doubled quote, a quoted CR LF), into a text appended to `held`, which keeps it.
    void split_views(std::string_view record, std::vector<std::string_view>& out, std::deque<std::string>& held) const;
    // Why the file could not be read ("" when it was): the system's reason, or that it is not a
    // regular file or is too large.
    const std::string& GetReadFailure() const { return read_failure; }
    // The bytes of a regular file of at most kMaxFileBytes; false, with the reason in `why`, for
    // anything else (devices and pipes are never read).
    static bool ReadFile(const std::string& path, std::string& bytes, std::string& why);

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
    std::string read_failure;
    std::vector<std::string> row_values;
    std::vector<std::string> field_names;
    // Every record of the file as it stands there (quotes and all), without its line end.
    std::vector<std::string> lines;
    // The longest value of each column, in bytes, over the lines as the file was read.
    std::vector<std::size_t> value_widths;

private:
    // The backup copy is being written: written again at every read, it is not forced to the disk.
    bool writing_backup = false;

    bool Open();
    // Whether values in double quotes are read whole (a separator without quotes or line breaks).
    bool reads_quotes() const;
    int CalculateColumnNumber(const std::string& column, bool letters);
};

} // namespace zelfeed
