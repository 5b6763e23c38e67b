#include "zelfeed/database/CSpreadSheet.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/text/Text.h"
#include "zelfeed/database/DatabaseMessages.h"

namespace zelfeed {

namespace {

bool ends_with_xls(const std::string& path) {
    return path.size() >= 4 && platform::text::to_lower(path.substr(path.size() - 4)) == ".xls";
}

// The file's text made UTF-8 in place: UTF-16 LE with BOM, UTF-8 with BOM, else UTF-8 or
// GB18030 (valid UTF-8 stays as it is, without a copy).
void decode_file(std::string& bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string u;
        u.reserve((bytes.size() - 2) / 2);
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            u.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        bytes = platform::text::utf16_to_utf8(u);
        return;
    }
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        bytes.erase(0, 3);
    if (!platform::text::is_valid_utf8(bytes)) bytes = platform::text::from_file_text(bytes);
}

void split_at(std::string_view line, std::string_view sep, std::vector<std::string_view>& out) {
    std::size_t start = 0;
    if (sep.size() == 1) {
        // The usual one-character separator: a plain character search.
        const char c = sep.front();
        for (std::size_t pos; (pos = line.find(c, start)) != std::string_view::npos; start = pos + 1)
            out.push_back(line.substr(start, pos - start));
        out.push_back(line.substr(start));
        return;
    }
    for (;;) {
        std::size_t pos = line.find(sep, start);
        if (pos == std::string_view::npos) {
            out.push_back(line.substr(start));
            return;
        }
        out.push_back(line.substr(start, pos - start));
        start = pos + sep.size();
    }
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
        bool written = Commit();
        file_path = original;
        if (!written) backup = false;
    }
}

bool CSpreadSheet::Open() {
    lines.clear();
    field_names.clear();
    value_widths.clear();
    total_rows = 0;
    total_columns = 0;
    has_data = false;
    std::ifstream in(file_path, std::ios::binary);
    if (!in) {
        last_error = "Error in opening file\n";
        return false;
    }
    // The whole file in one read (a file that does not say its size is read piece by piece).
    std::string bytes;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        last_error = "Error in opening file\n";
        return false;
    }
    in.clear();
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        last_error = "Error in opening file\n";
        return false;
    }
    decode_file(bytes);
    const std::string& text = bytes;
    lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        if (end > start && text[end - 1] == '\r') --end;
        lines.emplace_back(text, start, end - start);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (!lines.empty()) split_line(lines.front(), field_names);
    total_rows = static_cast<int>(lines.size());
    // One pass over the values: the widest line and the longest value of each column.
    value_widths.clear();
    std::vector<std::string_view> values;
    for (const auto& l : lines) {
        values.clear();
        split_views(l, values);
        total_columns = std::max(total_columns, static_cast<int>(values.size()));
        if (value_widths.size() < values.size()) value_widths.resize(values.size(), 0);
        for (std::size_t i = 0; i < values.size(); ++i) value_widths[i] = std::max(value_widths[i], values[i].size());
    }
    has_data = total_columns != 0;
    return true;
}

void CSpreadSheet::split_line(const std::string& line, std::vector<std::string>& out) const {
    std::vector<std::string_view> views;
    split_views(line, views);
    out.insert(out.end(), views.begin(), views.end());
}

void CSpreadSheet::split_views(std::string_view line, std::vector<std::string_view>& out) const {
    if (separator.empty()) {
        // No separator: the whole line is one value.
        out.push_back(line);
        return;
    }
    const std::string quoted = "\"" + separator + "\"";
    if (line.find(quoted) != std::string_view::npos) {
        std::size_t first = out.size();
        split_at(line, quoted, out);
        if (!out[first].empty()) out[first].remove_prefix(1);
        if (!out.back().empty()) out.back().remove_suffix(1);
        return;
    }
    if (separator.size() == 1 ? line.find(separator.front()) != std::string_view::npos
                              : line.find(separator) != std::string_view::npos) {
        split_at(line, separator, out);
        return;
    }
    std::string_view value = line;
    if (value.size() >= 2 && value.find('"') == 0 && value.rfind('"') == value.size() - 1)
        value = value.substr(1, value.size() - 2);
    out.push_back(value);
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
        std::ofstream out(file_path, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("open");
        // Written in large pieces rather than line by line.
        std::string piece;
        constexpr std::size_t kPiece = std::size_t(1) << 20;
        for (const auto& l : lines) {
            piece += l;
            piece += "\r\n";
            if (piece.size() >= kPiece) {
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                piece.clear();
            }
        }
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        out.flush();
        if (!out) throw std::runtime_error("write");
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
std::string quoted_line(const std::vector<std::string>& values, const std::string& sep) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) s += sep;
        s += "\"" + values[i] + "\"";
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
    if (lines.empty()) lines.push_back(quoted_line(header, separator));
    else lines[0] = quoted_line(header, separator);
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
    std::string text = quoted_line(values, separator);
    if (row <= 0) {
        lines.push_back(text);
    } else if (row > static_cast<int>(lines.size())) {
        std::vector<std::string> filler(static_cast<std::size_t>(total_columns));
        while (static_cast<int>(lines.size()) < row - 1) lines.push_back(quoted_line(filler, separator));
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
