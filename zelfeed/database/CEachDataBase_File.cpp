#include "zelfeed/database/CEachDataBase_File.h"

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/archive/TypedCopy.h"
#include "platform/paths/ReplaceFile.h"
#include "platform/text/Text.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/database/CSpreadSheet.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/FieldNames.h"
#include "zelfeed/database/SqlText.h"
#include "zelfeed/database/TextRecords.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_File, CEachDataBase_Base, 1)

namespace {

using RecordValues = std::vector<std::string_view>;

// Whether a cell satisfies one search condition (texts compared byte by byte).
bool satisfies(std::string_view cell, const std::string& operate, const std::string& value) {
    int c = cell.compare(value);
    if (operate == "=" || operate == " = ") return c == 0;
    if (operate == ">" || operate == " > ") return c > 0;
    if (operate == "<" || operate == " < ") return c < 0;
    if (operate == ">=" || operate == " >= ") return c >= 0;
    if (operate == "<=" || operate == " <= ") return c <= 0;
    if (operate == "<>" || operate == " <> ") return c != 0;
    return false;
}

std::string_view value_at(const RecordValues& values, int column) {
    if (column < 1 || column > static_cast<int>(values.size())) return {};
    return values[static_cast<std::size_t>(column - 1)];
}

std::string row_text(const RecordValues& values) {
    std::string text;
    for (const auto& v : values) {
        if (v.empty()) text += "null^~";
        else text.append(v).append("^~");
    }
    return text;
}

bool spreadsheet_name(const std::string& path) {
    return path.size() >= 4 && platform::text::to_lower(path.substr(path.size() - 4)) == ".xls";
}

// The backup copy as it is written: every record read, each followed by CR LF, in large pieces.
class BackupCopy {
public:
    explicit BackupCopy(int fd) : fd_(fd) {}
    void add(std::string_view record) {
        piece_.append(record).append("\r\n");
        if (piece_.size() >= kPiece) flush();
    }
    // 0 when every byte was written, else the errno of the first failure.
    int finish() {
        flush();
        return error_;
    }

private:
    static constexpr std::size_t kPiece = std::size_t(1) << 20;
    void flush() {
        for (std::size_t done = 0; !error_ && done < piece_.size();) {
            const ssize_t put = ::write(fd_, piece_.data() + done, piece_.size() - done);
            if (put < 0) {
                if (errno != EINTR) error_ = errno;
                continue;
            }
            done += static_cast<std::size_t>(put);
        }
        piece_.clear();
    }
    int fd_;
    int error_ = 0;
    std::string piece_;
};

// The rows sent to the cache at a time while a file is copied, in bytes held.
constexpr std::size_t kSendBytes = std::size_t(1) << 20;

} // namespace

CEachDataBase_File::CEachDataBase_File() {
    kind = 6;
    name = "textfile";
    instance = 1;
}

CEachDataBase_File::~CEachDataBase_File() = default;

int CEachDataBase_File::open() { return 0; }
int CEachDataBase_File::close() { return 0; }

void CEachDataBase_File::clone(CEachDataBase_Base** out) const {
    guarded_db(0x365, [&] { *out = platform::clone_of(*this, 0xE800058D).release(); });
}

void CEachDataBase_File::copy(void* target) const { platform::copy_checked(*this, target); }

void CEachDataBase_File::copy(CEachDataBase_File& t) const {
    t.kind = kind;
    t.tables.copy_from(tables);
    t.source = source;
    t.delimiter = delimiter;
    t.name = name;
    t.alias = alias;
    t.first_row_names = first_row_names;
}

std::string CEachDataBase_File::get_source_for_template() const { return source; }

std::string CEachDataBase_File::get_fieldlist_for_template(const CEachTable* table) const {
    if (!table) table = GetOnlyEachTable();
    std::string text;
    if (!table) return text;
    for (const auto& f : table->fields)
        if (f) text += f->name + ",SQL_TEXT,64,1;";
    return text;
}

void CEachDataBase_File::get_join_for_template(std::vector<std::string>& out) const { out.clear(); }

std::string CEachDataBase_File::get_database_name() const { return name; }

std::string CEachDataBase_File::get_database_subtypeascii() const {
    return alias + "^~" + name + "^~" + delimiter + "^~" + (first_row_names ? "yes" : "no") + "^~" + source + "^~";
}

int CEachDataBase_File::build_database_subtype(const std::string& text) {
    std::string flag;
    int r = parse_subtype(text, {&alias, &name, &delimiter, &flag, &source});
    first_row_names = flag == "yes" ? 1 : 0;
    return r;
}

int CEachDataBase_File::get_setting_from_wizard(const std::string& setting, const std::string& second) {
    CEachDataBase_Base::get_setting_from_wizard(setting, second);
    delimiter = second;
    return 0;
}

namespace {

// The state of the file at `path` now (false when it cannot be had), and whether it had not
// changed for a while: a file time cannot tell a change within its granularity after a read, so
// times in whole seconds (some file systems) are trusted 2 s after, finer ones 100 ms after.
template <class Stamp>
bool stamp_of(const std::string& path, const std::string& delimiter, Stamp& stamp, bool& settled) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    stamp = Stamp{};
    stamp.path = path;
    stamp.delimiter = delimiter;
    struct stat st {};
    settled = false;
    if (::stat(path.c_str(), &st) != 0) return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.modified_s = st.st_mtim.tv_sec;
    stamp.modified_ns = st.st_mtim.tv_nsec;
    stamp.changed_s = st.st_ctim.tv_sec;
    stamp.changed_ns = st.st_ctim.tv_nsec;
    const long long margin_ns = stamp.modified_ns != 0 ? 100'000'000LL : 2'000'000'000LL;
    settled = (now.tv_sec - stamp.modified_s) * 1'000'000'000LL + (now.tv_nsec - stamp.modified_ns) > margin_ns;
    return true;
}

} // namespace

template <class Visit> bool CEachDataBase_File::scan(Visit&& visit) const {
    SheetStamp stamp;
    bool settled = false;
    const bool known = stamp_of(source, delimiter, stamp, settled);
    // The backup copy beside the file is of this state of it: it is not written again.
    const bool backup_current = known && summary_known_ && summary_settled_ && stamp == summary_stamp_ &&
                                (summary_.lines == 0 || ::access((source + ".bak").c_str(), F_OK) == 0);
    Summary found;
    bool whole = false;
    std::string why;
    auto run = [&](BackupCopy* backup) {
        if (spreadsheet_name(source)) {
            // A spreadsheet's name: no lines.
            whole = true;
            return true;
        }
        TextRecords file(delimiter);
        if (!file.open(source)) {
            why = file.failure();
            return false;
        }
        std::string_view record;
        RecordValues values;
        int line = 0;
        bool visiting = true;
        while (file.next(record, values)) {
            ++line;
            if (backup) backup->add(record);
            if (found.widths.size() < values.size()) found.widths.resize(values.size(), 0);
            for (std::size_t i = 0; i < values.size(); ++i)
                found.widths[i] = std::max(found.widths[i], values[i].size());
            found.columns = std::max(found.columns, static_cast<int>(values.size()));
            if (line == 1) found.first.assign(values.begin(), values.end());
            if (visiting && !visit(line, record, static_cast<const RecordValues&>(values))) {
                visiting = false;
                // What is known of the file is kept: only a reading that knows nothing new stops.
                if (backup_current) return true;
            }
        }
        why = file.failure();
        if (!why.empty()) return false;
        found.lines = line;
        whole = true;
        return true;
    };
    bool read = false;
    if (backup_current) {
        read = run(nullptr);
    } else {
        bool ran = false;
        const std::string backup_path = source + ".bak";
        const int error = platform::files::replace_file(
            backup_path,
            [&](int fd) {
                ran = true;
                BackupCopy copy(fd);
                read = run(&copy);
                // A file without lines, or one not read whole, leaves the copy there was.
                if (!read || !whole || found.lines == 0) return ECANCELED;
                return copy.finish();
            },
            false);
        if (!ran) read = run(nullptr);
        // The copy could not be written (a read-only folder, a full disk): said, and the reading
        // goes on.
        if (error && error != ECANCELED && read && found.lines > 0)
            guarded_db(0x373, [&] { throw std::system_error(error, std::generic_category(), backup_path); });
    }
    last_failure_ = why;
    if (!read) {
        summary_ = Summary{};
        summary_known_ = false;
    } else if (whole) {
        summary_ = std::move(found);
        summary_stamp_ = stamp;
        summary_known_ = known;
        summary_settled_ = settled;
    }
    return read;
}

const CEachDataBase_File::Summary& CEachDataBase_File::summary() const {
    SheetStamp stamp;
    bool settled = false;
    const bool known = stamp_of(source, delimiter, stamp, settled);
    const bool current = known && summary_known_ && summary_settled_ && stamp == summary_stamp_ &&
                         (summary_.lines == 0 || ::access((source + ".bak").c_str(), F_OK) == 0);
    if (!current) scan([](int, std::string_view, const RecordValues&) { return true; });
    return summary_;
}

CEachTable* CEachDataBase_File::GetOnlyEachTable() const { return tables.empty() ? nullptr : tables.front().get(); }

int CEachDataBase_File::setup_column_name_array(std::vector<std::string>&) const { return 0; }

int CEachDataBase_File::_get_columnNum_from_regionName(const std::string& field_name) const {
    const CEachTable* t = GetOnlyEachTable();
    if (!t) return 0;
    for (std::size_t i = 0; i < t->fields.size(); ++i)
        if (t->fields[i] && t->fields[i]->name == field_name) return static_cast<int>(i + 1);
    return 0;
}

int CEachDataBase_File::_get_column_size(const Summary& sheet) const { return sheet.columns; }

int CEachDataBase_File::_get_row_size(const Summary& sheet) const {
    int rows = sheet.lines;
    if (first_row_names == 1 && rows > 0) --rows;
    return rows;
}

int CEachDataBase_File::_get_field_size(const Summary& sheet, int column) const {
    std::size_t n = column >= 1 && column <= static_cast<int>(sheet.widths.size())
                        ? sheet.widths[static_cast<std::size_t>(column - 1)]
                        : 0;
    return n <= 64 ? 64 : static_cast<int>(n) + 1;
}

CEachDataBase_File::Kept CEachDataBase_File::kept_lines() const {
    Kept kept;
    const CEachTable* table = GetOnlyEachTable();
    std::vector<const CSearch_condition*> conditions;
    if (table)
        for (const auto& c : table->searches.list)
            if (c) conditions.push_back(c.get());
    if (conditions.empty()) {
        kept.count = std::max(0, summary().lines - (first_record_line() - 1));
        return kept;
    }
    // Each condition in list order: one after a condition joined by "And" keeps, of the lines kept
    // so far, those it holds for (and ends the filtering when none are kept); any other adds the
    // record lines it holds for after them. So the lines kept are runs (segments), each the lines
    // that a condition of the second kind holds for and every "And" condition after it too.
    kept.all = false;
    const std::size_t n = conditions.size();
    std::vector<int> columns(n);
    std::vector<bool> joined(n);
    for (std::size_t i = 0; i < n; ++i) {
        columns[i] = _get_columnNum_from_regionName(conditions[i]->field);
        joined[i] = i > 0 && conditions[i - 1]->connective == "And";
        if (!joined[i]) kept.segments.push_back({{static_cast<int>(i)}, 0});
        else
            for (auto& segment : kept.segments) segment.conditions.push_back(static_cast<int>(i));
    }
    // One reading: how many lines are kept after each condition, and how many each segment holds.
    std::vector<long long> after(n, 0);
    std::vector<char> holds(n);
    const int first = first_record_line();
    scan([&](int line, std::string_view, const RecordValues& values) {
        if (line < first) return true;
        for (std::size_t i = 0; i < n; ++i)
            holds[i] =
                columns[i] > 0 && satisfies(value_at(values, columns[i]), conditions[i]->operate, conditions[i]->value)
                    ? 1
                    : 0;
        long long alive = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (joined[i]) alive = holds[i] ? alive : 0;
            else alive += holds[i];
            after[i] += alive;
        }
        for (auto& segment : kept.segments) {
            bool all = true;
            for (int c : segment.conditions) all = all && holds[static_cast<std::size_t>(c)];
            segment.count += all;
        }
        return true;
    });
    for (std::size_t i = 1; i < n; ++i) {
        if (joined[i] && after[i - 1] == 0) {
            // An "And" condition that finds no line kept ends the filtering: none is kept.
            kept.segments.clear();
            return kept;
        }
    }
    for (const auto& segment : kept.segments) kept.count += segment.count;
    return kept;
}

template <class Visit> void CEachDataBase_File::visit_kept(const Kept& kept, int from, int to, Visit&& visit) const {
    if (from > to || to < 1) return;
    const int first = first_record_line();
    if (kept.all) {
        scan([&](int line, std::string_view, const RecordValues& values) {
            if (line < first) return true;
            const int number = line - first + 1;
            if (number >= from) visit(number, values);
            return number < to;
        });
        return;
    }
    const CEachTable* table = GetOnlyEachTable();
    std::vector<const CSearch_condition*> conditions;
    for (const auto& c : table->searches.list)
        if (c) conditions.push_back(c.get());
    int before = 0; // kept lines of the segments before
    for (const auto& segment : kept.segments) {
        if (before + segment.count >= from && before < to) {
            std::vector<int> columns;
            for (int c : segment.conditions)
                columns.push_back(_get_columnNum_from_regionName(conditions[static_cast<std::size_t>(c)]->field));
            int number = before;
            scan([&](int line, std::string_view, const RecordValues& values) {
                if (line < first) return true;
                for (std::size_t k = 0; k < columns.size(); ++k) {
                    const CSearch_condition& c = *conditions[static_cast<std::size_t>(segment.conditions[k])];
                    if (columns[k] <= 0 || !satisfies(value_at(values, columns[k]), c.operate, c.value)) return true;
                }
                ++number;
                if (number >= from && number <= to) visit(number, values);
                return number < to;
            });
        }
        before += segment.count;
        if (before >= to) return;
    }
}

int CEachDataBase_File::get_gridSize(GridSize* size) const {
    const Kept kept = kept_lines();
    size->columns = _get_column_size(summary());
    size->rows = kept.count;
    return 0;
}

int CEachDataBase_File::get_table_gridsize(GridSize* size) const {
    const Summary& sheet = summary();
    size->columns = _get_column_size(sheet);
    size->rows = _get_row_size(sheet);
    return 0;
}

int CEachDataBase_File::init_field_name_type_size_Array(CEachTable* /*table*/) {
    const Summary& sheet = summary();
    CEachTable* t = GetOnlyEachTable();
    if (!t) return 1;
    int n = _get_column_size(sheet);
    t->fields.clear();
    // The header's names as every kind names fields: an empty one "F<n>", each unique.
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) {
        if (first_row_names == 1 && static_cast<int>(sheet.first.size()) >= i)
            names.push_back(sheet.first[static_cast<std::size_t>(i - 1)]);
        else names.push_back(platform::text::format("Field%d", i));
    }
    names = field_names::unique(std::move(names));
    for (int i = 1; i <= n; ++i) {
        auto* f = new CEachField;
        f->name = names[static_cast<std::size_t>(i - 1)];
        f->second_name = f->name;
        f->type = "TEXT";
        f->size = platform::text::format("%d", _get_field_size(sheet, i));
        t->fields.emplace_back(f);
    }
    return 0;
}

int CEachDataBase_File::_setup_column_name_array(std::vector<std::string>& names, std::vector<std::string>& second,
                                                 const std::string& table, const std::string& field) const {
    if (!field.empty()) {
        const CEachTable* t = GetEachTable(table);
        if (const CEachField* f = t ? t->GetEachField(field) : nullptr) names.push_back(f->name);
        return 0;
    }
    if (!table.empty()) {
        if (const CEachTable* t = GetEachTable(table)) {
            for (const auto& f : t->fields) {
                if (!f) continue;
                names.push_back(f->name);
                second.push_back(f->type);
            }
        }
        return 0;
    }
    std::string prefix;
    for (const auto& t : tables) {
        if (!t) continue;
        modify_table_name_to_field(t->name, &prefix);
        prefix += '_';
        for (const auto& f : t->fields) {
            if (!f) continue;
            // Built in place: the record lookups call this for every field of every record.
            std::string& name = names.emplace_back();
            name.reserve(prefix.size() + f->name.size());
            name.append(prefix).append(f->name);
            second.push_back(f->type);
        }
    }
    return 0;
}

bool CEachDataBase_File::has_cache_column(const std::string& column) const {
    // The names of the list above: table name made safe, "_", field name.
    std::string prefix;
    for (const auto& t : tables) {
        if (!t) continue;
        modify_table_name_to_field(t->name, &prefix);
        if (column.size() <= prefix.size() || column[prefix.size()] != '_' ||
            column.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string_view field = std::string_view(column).substr(prefix.size() + 1);
        for (const auto& f : t->fields)
            if (f && f->name == field) return true;
    }
    return false;
}

int CEachDataBase_File::FetchData(int first_row) {
    row_texts.clear();
    std::vector<std::string> names, second;
    if (_setup_column_name_array(names, second, std::string(), std::string()) != 0) return 1;
    std::string header;
    for (const auto& n : names) header += n + "^~";
    row_texts[0] = header;
    int f = first_row == 0 ? 1 : first_row;
    const Kept kept = kept_lines();
    const int k = kept.count;
    const int end = std::min(f + 500, k + 250);
    // The kept rows of the page: rows up to 500 by their number, later ones 250 before it.
    std::vector<bool> wanted;
    int lo = 0, hi = -1;
    for (int r = f; r <= end && (k >= 500 || r <= k); ++r) {
        int number = r <= 500 ? r : r - 250;
        if (number < 1 || number > k) continue;
        if (hi < lo) lo = hi = number;
        if (number < lo) {
            wanted.insert(wanted.begin(), static_cast<std::size_t>(lo - number), false);
            lo = number;
        }
        if (number > hi) hi = number;
        wanted.resize(static_cast<std::size_t>(hi - lo) + 1, false);
        wanted[static_cast<std::size_t>(number - lo)] = true;
    }
    visit_kept(kept, lo, hi, [&](int number, const RecordValues& values) {
        if (wanted[static_cast<std::size_t>(number - lo)]) row_texts[number] = row_text(values);
    });
    return 0;
}

int CEachDataBase_File::fetch_table_data(int first_row, const CEachTable* table, const CEachField* field) {
    row_texts.clear();
    if (!table) table = GetOnlyEachTable();
    std::string header;
    if (field) {
        header = field->name + "^~";
    } else if (table) {
        for (const auto& fl : table->fields)
            if (fl) header += fl->name + "^~";
    }
    row_texts[0] = header;
    int f = first_row == 0 ? 1 : first_row;
    if (first_row_names == 1) f = 2;
    const int total = summary().lines;
    const int column = field ? _get_columnNum_from_regionName(field->name) : 0;
    const int end = std::min(f + 500, total + 250);
    // Every entry of the page, empty for a line past the end; then the lines read into theirs.
    auto key = [&](int line) { return first_row_names == 1 ? line - 1 : line; };
    int last = 0;
    for (int r = f; r <= end; ++r) {
        const int line = r <= 500 ? r : r - 250;
        row_texts[key(line)];
        if (line >= 1 && line <= total) last = std::max(last, line);
    }
    if (last == 0) return 0;
    scan([&](int line, std::string_view, const RecordValues& values) {
        if (line > last) return false;
        auto entry = row_texts.find(key(line));
        if (entry == row_texts.end() || key(line) == 0) return true;
        if (field) {
            if (column > 0 && column <= static_cast<int>(values.size()))
                entry->second.assign(values[static_cast<std::size_t>(column - 1)]).append("^~");
        } else {
            entry->second = row_text(values);
        }
        return line < last;
    });
    return 0;
}

int CEachDataBase_File::get_column_data(const std::string& /*table*/, const std::string& field,
                                        std::vector<std::string>& out) {
    int column = _get_columnNum_from_regionName(field);
    if (column == 0) return 0;
    const int first = first_record_line();
    scan([&](int line, std::string_view, const RecordValues& values) {
        if (line >= first) out.emplace_back(value_at(values, column));
        return true;
    });
    return 0;
}

int CEachDataBase_File::put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string& /*source*/) {
    return _put_file_data_to_recordset(cache);
}

int CEachDataBase_File::_put_file_data_to_recordset(CCtrlDatasource_SQLite& cache) {
    cache.setup_recordset("Select * From " + sql::table(alias) + ";");
    std::vector<std::string> names, second;
    _setup_column_name_array(names, second, std::string(), std::string());
    if (names.empty()) {
        // No cache table was made for a database without fields: nothing to copy.
        cache.cut_recordset();
        return 0;
    }
    CDataBase& db = cache.database;
    db.target_table = alias;
    db.column_names = names;
    db.column_count = static_cast<int>(names.size());
    db.PrepareInsertSql();
    // The records go to the cache as they are read, a few megabytes at a time, all in the batch's
    // one transaction.
    bool sent = true;
    auto insert = [&](const RecordValues& record) {
        // A line wider than the table (the file changed since its fields were read) keeps the
        // values that have a column.
        const std::size_t n = std::min(record.size(), names.size());
        db.column_count = static_cast<int>(n);
        if (db.column_values.size() < n) db.column_values.resize(n);
        for (std::size_t i = 0; i < n; ++i) db.column_values[i].assign(record[i]);
        if (db.InsertRecord() != 1) show_message("InsertRecord failed!");
        if (db.pending_bytes() >= kSendBytes) sent = db.SendPendingRecords() == 1;
        return sent;
    };
    bool read = true;
    const CEachTable* table = GetOnlyEachTable();
    const bool filtered = table && std::any_of(table->searches.list.begin(), table->searches.list.end(),
                                               [](const auto& c) { return c != nullptr; });
    if (!filtered) {
        const int first = first_record_line();
        read = scan(
            [&](int line, std::string_view, const RecordValues& values) { return line < first || insert(values); });
    } else {
        const Kept kept = kept_lines();
        visit_kept(kept, 1, kept.count, [&](int, const RecordValues& values) {
            if (sent) insert(values);
        });
        read = last_failure_.empty();
    }
    int result = 0;
    if (!read) {
        // A file that cannot be read to its end gives no rows (why is said where the records are
        // counted).
        db.PrepareInsertSql();
    } else if (db.AddRecord() != 1) {
        show_message("AddRecord failed!\n" + cache.failure_reason());
        result = 1;
    }
    cache.cut_recordset();
    return result;
}

int CEachDataBase_File::put_data_to_local_database(CCtrlDatasource& jet, const std::string& /*source*/) {
    return _put_file_data_to_recordset(jet);
}

int CEachDataBase_File::_put_file_data_to_recordset(CCtrlDatasource& jet) {
    if (jet.setup_recordset("Select * From " + sql::table(alias)) != 0) {
        jet.cut_recordset();
        return 1; // the wrapper has shown why
    }
    const Kept kept = kept_lines();
    bool copied = com_guarded(
        [&] {
            AdoRecordset& target = *jet.recordset;
            visit_kept(kept, 1, kept.count, [&](int, const RecordValues& values) {
                target.AddNew();
                // Empty values stay NULL; values past the table's last column have no field.
                for (long i = 0; i < static_cast<long>(values.size()) && i < target.FieldCount(); ++i)
                    if (!values[static_cast<std::size_t>(i)].empty())
                        target.PutCollect(i, _variant_t(std::string(values[static_cast<std::size_t>(i)])));
            });
            if (kept.count > 0) target.Update();
        },
        shown_at(std::string()));
    jet.cut_recordset();
    return copied ? 0 : 1;
}

int CEachDataBase_File::_read_data(const std::string& path, std::string& out) const {
    guarded_db(0x364, [&] {
        // Only a regular file, within the reader's bound; anything else reads as nothing.
        std::string bytes, why;
        if (!CSpreadSheet::ReadFile(path, bytes, why)) bytes.clear();
        std::size_t zero = bytes.find('\0');
        if (zero != std::string::npos) bytes.resize(zero);
        out = std::move(bytes);
    });
    return 0;
}

std::string CEachDataBase_File::read_failure() const {
    if (spreadsheet_name(source)) return {};
    {
        TextRecords file(delimiter);
        if (!file.open(source)) return source + ": " + file.failure();
    }
    // Bytes that are no text further on are found by reading to them: a file that opens but has
    // not been read whole in this state is read now.
    SheetStamp stamp;
    bool settled = false;
    if (!stamp_of(source, delimiter, stamp, settled) || !summary_known_ || stamp != summary_stamp_) summary();
    if (!last_failure_.empty()) return source + ": " + last_failure_;
    return {};
}

void CEachDataBase_File::Serialize(platform::CArchive& ar) {
    CEachDataBase_Base::Serialize(ar);
    ar.fields(delimiter, first_row_names);
}

} // namespace zelfeed
