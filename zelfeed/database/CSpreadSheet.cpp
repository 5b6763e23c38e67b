#include "zelfeed/database/CSpreadSheet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/paths/RegularFile.h"
#include "platform/paths/ReplaceFile.h"
#include "platform/text/Text.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/TextRecords.h"

namespace zelfeed {

namespace {

bool ends_with_xls(const std::string& path) {
    return path.size() >= 4 && platform::text::to_lower(path.substr(path.size() - 4)) == ".xls";
}

std::string too_large_reason() {
    return platform::text::fill_s(translate("it is larger than %s MB"),
                                  std::to_string(CSpreadSheet::kMaxFileBytes >> 20));
}

// The bytes of a regular file of at most kMaxFileBytes; false with the reason for anything else.
bool read_regular_file(const std::string& path, std::string& bytes, std::string& why) {
    switch (platform::files::read_regular(path, CSpreadSheet::kMaxFileBytes, bytes, why)) {
    case platform::files::ReadResult::ok: return true;
    case platform::files::ReadResult::too_large: why = too_large_reason(); return false;
    case platform::files::ReadResult::failed: break;
    }
    why = translate(why);
    return false;
}

} // namespace

CSpreadSheet::CSpreadSheet(const std::string& path, const std::string& sep, bool backup_flag)
    : backup(backup_flag), file_path(path) {
    if (ends_with_xls(path)) {
        excel_mode = true;
        sheet_name = sep;
        separator = ",;.?";
        return;
    }
    separator = sep;
    if (Open() && backup && has_data) {
        std::string original = file_path;
        file_path = original + ".bak";
        writing_backup = true;
        bool written = Commit();
        writing_backup = false;
        file_path = original;
        if (!written) backup = false;
    }
}

bool CSpreadSheet::ReadFile(const std::string& path, std::string& bytes, std::string& why) {
    return read_regular_file(path, bytes, why);
}

bool CSpreadSheet::reads_quotes() const { return TextRecords(separator).reads_quotes(); }

bool CSpreadSheet::Open() {
    lines.clear();
    field_names.clear();
    value_widths.clear();
    total_rows = 0;
    total_columns = 0;
    has_data = false;
    read_failure.clear();
    TextRecords file(separator);
    if (!file.open(file_path)) {
        read_failure = file.failure();
        last_error = "Error in opening file\n";
        return false;
    }
    // One pass over the values: the records, the widest record and the longest value of each column.
    std::string_view record;
    std::vector<std::string_view> values;
    while (file.next(record, values)) {
        if (value_widths.size() < values.size()) value_widths.resize(values.size(), 0);
        for (std::size_t i = 0; i < values.size(); ++i) value_widths[i] = std::max(value_widths[i], values[i].size());
        total_columns = std::max(total_columns, static_cast<int>(values.size()));
        lines.emplace_back(record);
    }
    if (!file.failure().empty()) {
        read_failure = file.failure();
        lines.clear();
        value_widths.clear();
        total_columns = 0;
        last_error = "Error in opening file\n";
        return false;
    }
    if (!lines.empty()) split_line(lines.front(), field_names);
    total_rows = static_cast<int>(lines.size());
    has_data = total_columns != 0;
    return true;
}

void CSpreadSheet::split_line(std::string_view record, std::vector<std::string>& out) const {
    std::vector<std::string_view> views;
    std::deque<std::string> held;
    TextRecords(separator).split(record, views, held);
    out.insert(out.end(), views.begin(), views.end());
}

void CSpreadSheet::split_views(std::string_view record, std::vector<std::string_view>& out,
                               std::deque<std::string>& held) const {
    TextRecords(separator).split(record, out, held);
}

bool CSpreadSheet::ReadRow(std::vector<std::string>& out, int row) {
    if (row > total_rows) {
        last_error = "Desired row is greater than total number of rows in spreadsheet\n";
        return false;
    }
    if (row < 0) return false;
    if (row == 0) {
        if (current_row > total_rows || current_row < 1) return false;
    } else {
        current_row = row;
    }
    out.clear();
    split_line(lines[static_cast<std::size_t>(current_row - 1)], out);
    ++current_row;
    return true;
}

bool CSpreadSheet::ReadCell(std::string& out, int column, int row) {
    if (column == 0) {
        last_error = "Column cannot be zero\n";
        return false;
    }
    int saved = current_row;
    std::vector<std::string> values;
    if (!ReadRow(values, row)) {
        last_error = "Error reading row\n";
        current_row = saved;
        return false;
    }
    current_row = saved;
    row_values = values;
    if (column > 0 && column <= static_cast<int>(values.size())) {
        out = values[static_cast<std::size_t>(column - 1)];
        return true;
    }
    out.clear();
    return false;
}

bool CSpreadSheet::ReadCell(std::string& out, const std::string& column, int row, bool letters) {
    int n = CalculateColumnNumber(column, letters);
    if (n == 0) return false;
    return ReadCell(out, n, row);
}

bool CSpreadSheet::ReadColumn(std::vector<std::string>& out, int column) {
    if (column == 0) {
        last_error = "Column cannot be zero\n";
        return false;
    }
    int saved = current_row;
    out.clear();
    std::vector<std::string> values;
    for (int r = 1; r <= total_rows; ++r) {
        if (!ReadRow(values, r)) {
            last_error = "Error reading row\n";
            current_row = saved;
            return false;
        }
        out.push_back(column > 0 && column <= static_cast<int>(values.size())
                          ? values[static_cast<std::size_t>(column - 1)]
                          : std::string());
    }
    current_row = saved;
    return true;
}

bool CSpreadSheet::ReadColumn(std::vector<std::string>& out, const std::string& column, bool letters) {
    int n = CalculateColumnNumber(column, letters);
    if (n == 0) return false;
    return ReadColumn(out, n);
}

int CSpreadSheet::CalculateColumnNumber(const std::string& column, bool letters) {
    auto is_letter = [](char c) { return c >= 'A' && c <= 'Z'; };
    std::string up = platform::text::to_upper(column);
    // Column letters are A..Z or two of them; anything else is looked up as a field name.
    if (letters && (up.size() == 1 || up.size() == 2) && std::all_of(up.begin(), up.end(), is_letter)) {
        if (up.size() == 1) return up[0] - 64;
        return (up[0] - 64) * 26 + (up[1] - 64);
    }
    for (std::size_t i = 0; i < field_names.size(); ++i)
        if (field_names[i] == column) return static_cast<int>(i + 1);
    last_error = "Invalid field name or column alphabet\n";
    return 0;
}

bool CSpreadSheet::Commit() {
    bool ok = guarded_db(0x373, [&] {
        // A new file renamed over the name: a symbolic link of that name is replaced, never
        // written through, and a failed write leaves the old file as it was.
        const int error = platform::files::replace_file(
            file_path,
            [&](int fd) {
                // Written in large pieces rather than line by line.
                std::string piece;
                constexpr std::size_t kPiece = std::size_t(1) << 20;
                auto flush = [&]() -> int {
                    for (std::size_t done = 0; done < piece.size();) {
                        const ssize_t put = ::write(fd, piece.data() + done, piece.size() - done);
                        if (put < 0) {
                            if (errno == EINTR) continue;
                            return errno;
                        }
                        done += static_cast<std::size_t>(put);
                    }
                    piece.clear();
                    return 0;
                };
                for (const auto& l : lines) {
                    piece += l;
                    piece += "\r\n";
                    if (piece.size() >= kPiece)
                        if (const int e = flush()) return e;
                }
                return flush();
            },
            !writing_backup);
        if (error) throw std::system_error(error, std::generic_category(), file_path);
    });
    if (!ok) {
        last_error = "Error writing file\n";
        return false;
    }
    in_transaction = false;
    return true;
}

bool CSpreadSheet::BeginTransaction() {
    in_transaction = true;
    return true;
}

bool CSpreadSheet::RollBack() {
    bool ok = Open();
    in_transaction = false;
    if (!ok) last_error = "Error in returning to previous state\n";
    return ok;
}

namespace {
std::string quoted_line(const std::vector<std::string>& values, const std::string& sep, bool double_quotes) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) s += sep;
        // A quote inside a value is doubled where the reader takes it back as one.
        s += '"';
        for (char c : values[i]) s.append(c == '"' && double_quotes ? 2 : 1, c);
        s += '"';
    }
    return s;
}
} // namespace

bool CSpreadSheet::AddHeaders(const std::vector<std::string>& names, bool replace) {
    if (excel_mode) return true;
    std::vector<std::string> header;
    if (!has_data || replace) {
        header = names;
    } else {
        header = field_names;
        for (const auto& n : names) {
            if (std::find(header.begin(), header.end(), n) != header.end()) {
                last_error = platform::text::format("Duplicate header row field:%s\n", n.c_str());
                return false;
            }
            header.push_back(n);
        }
    }
    if (lines.empty()) lines.push_back(quoted_line(header, separator, reads_quotes()));
    else lines[0] = quoted_line(header, separator, reads_quotes());
    field_names = header;
    total_rows = static_cast<int>(lines.size());
    total_columns = std::max(total_columns, static_cast<int>(header.size()));
    has_data = true;
    if (!in_transaction && !Commit()) {
        last_error = "Problems with adding headers\n";
        return false;
    }
    return true;
}

bool CSpreadSheet::AddRow(const std::vector<std::string>& values, int row, bool replace) {
    if (excel_mode) return true;
    if (row == 1) {
        for (std::size_t i = 0; i < values.size(); ++i)
            for (std::size_t j = i + 1; j < values.size(); ++j)
                if (values[i] == values[j]) {
                    last_error = platform::text::format("Duplicate header row field:%s\n", values[i].c_str());
                    return false;
                }
        if (static_cast<int>(values.size()) < total_columns) {
            last_error =
                "Number of columns in new header row cannot be less than the number of columns in previous header row";
            return false;
        }
        field_names = values;
    } else {
        if (!has_data) {
            last_error = "No header row. Add header row first\n";
            return false;
        }
        if (static_cast<int>(values.size()) > total_columns) {
            last_error = "Number of columns to be added cannot be greater than the number of fields\n";
            return false;
        }
    }
    std::string text = quoted_line(values, separator, reads_quotes());
    if (row <= 0) {
        lines.push_back(text);
    } else if (row > static_cast<int>(lines.size())) {
        std::vector<std::string> filler(static_cast<std::size_t>(total_columns));
        while (static_cast<int>(lines.size()) < row - 1)
            lines.push_back(quoted_line(filler, separator, reads_quotes()));
        lines.push_back(text);
    } else if (replace) {
        lines[static_cast<std::size_t>(row - 1)] = text;
    } else {
        lines.insert(lines.begin() + (row - 1), text);
    }
    total_rows = static_cast<int>(lines.size());
    total_columns = std::max(total_columns, static_cast<int>(values.size()));
    has_data = true;
    if (!in_transaction) return Commit();
    return true;
}

bool CSpreadSheet::AddCell(const std::string& value, int column, int row) {
    if (column == 0) {
        last_error = "Column cannot be zero\n";
        return false;
    }
    if (column > total_columns) {
        last_error = "Cell column to be added cannot be greater than the number of fields\n";
        return false;
    }
    if (row == 0) row = current_row;
    std::vector<std::string> values;
    if (row <= total_rows) ReadRow(values, row);
    if (row == 1 && std::find(values.begin(), values.end(), value) != values.end()) {
        last_error = platform::text::format("Duplicate header row field:%s\n", value.c_str());
        return false;
    }
    if (static_cast<int>(values.size()) < column) values.resize(static_cast<std::size_t>(column));
    values[static_cast<std::size_t>(column - 1)] = value;
    return AddRow(values, row, true);
}

bool CSpreadSheet::AddCell(const std::string& value, const std::string& column, int row, bool letters) {
    int n = CalculateColumnNumber(column, letters);
    if (n == 0) return false;
    return AddCell(value, n, row);
}

bool CSpreadSheet::DeleteSheet() {
    if (excel_mode) return true;
    lines.clear();
    field_names.clear();
    total_rows = 0;
    total_columns = 0;
    if (!in_transaction && !Commit()) return false;
    has_data = false;
    return true;
}

bool CSpreadSheet::DeleteSheet(const std::string& /*sheet*/) { return DeleteSheet(); }

bool CSpreadSheet::ReplaceRows(const std::vector<std::string>&, const std::vector<std::string>&) {
    last_error = "Function not available for text delimited file\n";
    return false;
}

bool CSpreadSheet::Convert(const std::string& /*separator*/) {
    // The other format of a text file is a spreadsheet, which this reader cannot write.
    last_error = "Function not available for text delimited file\n";
    return false;
}

} // namespace zelfeed
