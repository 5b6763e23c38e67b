#include "zelfeed/database/CEachDataBase_File.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <deque>

#include "platform/archive/TypedCopy.h"
#include "platform/text/Text.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/SqlText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_File, CEachDataBase_Base, 1)

namespace {

// Whether a cell satisfies one search condition (texts compared byte by byte).
bool satisfies(const std::string& cell, const std::string& operate, const std::string& value) {
    int c = cell.compare(value);
    if (operate == "=" || operate == " = ") return c == 0;
    if (operate == ">" || operate == " > ") return c > 0;
    if (operate == "<" || operate == " < ") return c < 0;
    if (operate == ">=" || operate == " >= ") return c >= 0;
    if (operate == "<=" || operate == " <= ") return c <= 0;
    if (operate == "<>" || operate == " <> ") return c != 0;
    return false;
}

std::string value_at(const std::vector<std::string>& values, int column) {
    if (column < 1 || column > static_cast<int>(values.size())) return {};
    return values[static_cast<std::size_t>(column - 1)];
}

std::string row_text(const std::vector<std::string>& values) {
    std::string text;
    for (const auto& v : values) text += v.empty() ? std::string("null^~") : v + "^~";
    return text;
}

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

std::shared_ptr<const CSpreadSheet> CEachDataBase_File::read_sheet() const {
    // A file time cannot tell a change within its granularity after a read: times in whole
    // seconds (some file systems) are trusted 2 s after, finer ones 100 ms after.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    SheetStamp stamp;
    stamp.path = source;
    stamp.delimiter = delimiter;
    struct stat st {};
    const bool known = ::stat(source.c_str(), &st) == 0;
    if (known) {
        stamp.device = st.st_dev;
        stamp.inode = st.st_ino;
        stamp.size = static_cast<unsigned long long>(st.st_size);
        stamp.modified_s = st.st_mtim.tv_sec;
        stamp.modified_ns = st.st_mtim.tv_nsec;
        stamp.changed_s = st.st_ctim.tv_sec;
        stamp.changed_ns = st.st_ctim.tv_nsec;
        if (sheet_ && sheet_settled_ && stamp == sheet_stamp_) {
            struct stat bak {};
            if (!sheet_->has_data || ::stat((source + ".bak").c_str(), &bak) == 0) return sheet_;
        }
    }
    auto sheet = std::make_shared<const CSpreadSheet>(source, delimiter, true);
    // Only a file whose state could be read is kept.
    sheet_ = known ? sheet : nullptr;
    sheet_stamp_ = stamp;
    const long long margin_ns = stamp.modified_ns != 0 ? 100'000'000LL : 2'000'000'000LL;
    sheet_settled_ = (now.tv_sec - stamp.modified_s) * 1'000'000'000LL + (now.tv_nsec - stamp.modified_ns) > margin_ns;
    return sheet;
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

int CEachDataBase_File::_get_column_size(const CSpreadSheet& sheet) const { return sheet.GetTotalColumns(); }

int CEachDataBase_File::_get_row_size(const CSpreadSheet& sheet) const {
    int rows = sheet.GetTotalRows();
    if (first_row_names == 1 && rows > 0) --rows;
    return rows;
}

int CEachDataBase_File::_get_field_size(const CSpreadSheet& sheet, int column) const {
    std::vector<std::size_t> longest = column_widths(sheet);
    std::size_t n =
        column >= 1 && column <= static_cast<int>(longest.size()) ? longest[static_cast<std::size_t>(column - 1)] : 0;
    return n <= 64 ? 64 : static_cast<int>(n) + 1;
}

std::vector<std::size_t> CEachDataBase_File::column_widths(const CSpreadSheet& sheet) const {
    return sheet.value_widths;
}

void CEachDataBase_File::_get_column_data(const CSpreadSheet& sheet, int column, std::vector<std::string>& out) const {
    std::vector<std::string> values;
    for (int r = first_record_line(); r <= sheet.GetTotalRows(); ++r) {
        values.clear();
        sheet.split_line(sheet.lines[static_cast<std::size_t>(r - 1)], values);
        out.push_back(value_at(values, column));
    }
}

void CEachDataBase_File::_filter_lines_data(const CSpreadSheet& sheet, std::vector<int>& kept) const {
    kept.clear();
    const int first = first_record_line(), last = sheet.GetTotalRows();
    const CEachTable* table = GetOnlyEachTable();
    if (!table || table->searches.list.empty()) {
        for (int r = first; r <= last; ++r) kept.push_back(r);
        return;
    }
    // Each line is split once; conditions read their cells from the split values.
    std::vector<std::vector<std::string>> split(static_cast<std::size_t>(std::max(last, 0)));
    auto cell = [&](int line, int column) -> std::string {
        auto& values = split[static_cast<std::size_t>(line - 1)];
        if (values.empty()) sheet.split_line(sheet.lines[static_cast<std::size_t>(line - 1)], values);
        return value_at(values, column);
    };
    const CSearch_condition* previous = nullptr;
    for (const auto& cond : table->searches.list) {
        int column = _get_columnNum_from_regionName(cond->field);
        auto keep = [&](int line) { return column > 0 && satisfies(cell(line, column), cond->operate, cond->value); };
        if (previous && previous->connective == "And") {
            if (kept.empty()) return;
            std::vector<int> before;
            before.swap(kept);
            for (int line : before)
                if (keep(line)) kept.push_back(line);
        } else {
            for (int r = first; r <= last; ++r)
                if (keep(r)) kept.push_back(r);
        }
        previous = cond.get();
    }
}

int CEachDataBase_File::get_gridSize(GridSize* size) const {
    const auto read = read_sheet();
    const CSpreadSheet& sheet = *read;
    std::vector<int> kept;
    _filter_lines_data(sheet, kept);
    size->columns = _get_column_size(sheet);
    size->rows = static_cast<int>(kept.size());
    return 0;
}

int CEachDataBase_File::get_table_gridsize(GridSize* size) const {
    const auto read = read_sheet();
    const CSpreadSheet& sheet = *read;
    size->columns = _get_column_size(sheet);
    size->rows = _get_row_size(sheet);
    return 0;
}

int CEachDataBase_File::init_field_name_type_size_Array(CEachTable* /*table*/) {
    const auto read = read_sheet();
    const CSpreadSheet& sheet = *read;
    CEachTable* t = GetOnlyEachTable();
    if (!t) return 1;
    int n = _get_column_size(sheet);
    t->fields.clear();
    std::vector<std::string> header;
    if (sheet.GetTotalRows() > 0) sheet.split_line(sheet.lines.front(), header);
    const std::vector<std::size_t> widths = column_widths(sheet);
    for (int i = 1; i <= n; ++i) {
        auto* f = new CEachField;
        if (first_row_names == 1 && static_cast<int>(header.size()) >= i)
            f->name = header[static_cast<std::size_t>(i - 1)];
        else f->name = platform::text::format("Field%d", i);
        f->second_name = f->name;
        f->type = "TEXT";
        std::size_t longest =
            static_cast<std::size_t>(i) <= widths.size() ? widths[static_cast<std::size_t>(i - 1)] : 0;
        f->size = platform::text::format("%d", longest <= 64 ? 64 : static_cast<int>(longest) + 1);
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
    const auto read = read_sheet();
    const CSpreadSheet& sheet = *read;
    std::vector<std::string> names, second;
    if (_setup_column_name_array(names, second, std::string(), std::string()) != 0) return 1;
    std::string header;
    for (const auto& n : names) header += n + "^~";
    row_texts[0] = header;
    int f = first_row == 0 ? 1 : first_row;
    std::vector<int> kept;
    _filter_lines_data(sheet, kept);
    const int k = static_cast<int>(kept.size());
    const int end = std::min(f + 500, k + 250);
    std::vector<std::string> values;
    for (int r = f; r <= end && (k >= 500 || r <= k); ++r) {
        int number = r <= 500 ? r : r - 250;
        if (number < 1 || number > k) continue;
        values.clear();
        sheet.split_line(sheet.lines[static_cast<std::size_t>(kept[static_cast<std::size_t>(number - 1)] - 1)], values);
        row_texts[number] = row_text(values);
    }
    return 0;
}

int CEachDataBase_File::fetch_table_data(int first_row, const CEachTable* table, const CEachField* field) {
    row_texts.clear();
    const auto read = read_sheet();
    const CSpreadSheet& sheet = *read;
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
    const int total = sheet.GetTotalRows();
    const int column = field ? _get_columnNum_from_regionName(field->name) : 0;
    const int end = std::min(f + 500, total + 250);
    std::vector<std::string> values;
    for (int r = f; r <= end; ++r) {
        int line = r <= 500 ? r : r - 250;
        values.clear();
        if (line >= 1 && line <= total) sheet.split_line(sheet.lines[static_cast<std::size_t>(line - 1)], values);
        std::string text;
        if (field) {
            if (column > 0 && column <= static_cast<int>(values.size()))
                text = values[static_cast<std::size_t>(column - 1)] + "^~";
        } else {
            text = row_text(values);
        }
        row_texts[first_row_names == 1 ? line - 1 : line] = text;
    }
    return 0;
}

int CEachDataBase_File::get_column_data(const std::string& /*table*/, const std::string& field,
                                        std::vector<std::string>& out) {
    int column = _get_columnNum_from_regionName(field);
    if (column == 0) return 0;
    const auto read = read_sheet();
    const CSpreadSheet& sheet = *read;
    _get_column_data(sheet, column, out);
    return 0;
}

int CEachDataBase_File::put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string& /*source*/) {
    return _put_file_data_to_recordset(cache);
}

int CEachDataBase_File::_put_file_data_to_recordset(CCtrlDatasource_SQLite& cache) {
    cache.setup_recordset("Select * From " + sql::table(alias) + ";");
    const auto read = read_sheet();
    const CSpreadSheet& sheet = *read;
    std::vector<int> kept;
    _filter_lines_data(sheet, kept);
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
    std::size_t bytes = 0;
    for (int line : kept) bytes += sheet.lines[static_cast<std::size_t>(line - 1)].size();
    db.ReserveInsertRecords(kept.size(), kept.size() * names.size(), bytes);
    std::vector<std::string_view> values;
    std::deque<std::string> held;
    for (int line : kept) {
        values.clear();
        held.clear();
        sheet.split_views(sheet.lines[static_cast<std::size_t>(line - 1)], values, held);
        // A line wider than the table (the file changed since its fields were read) keeps the
        // values that have a column.
        if (values.size() > names.size()) values.resize(names.size());
        db.column_count = static_cast<int>(values.size());
        if (db.column_values.size() < values.size()) db.column_values.resize(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) db.column_values[i].assign(values[i]);
        if (db.InsertRecord() != 1) show_message("InsertRecord failed!");
    }
    int result = 0;
    if (db.AddRecord() != 1) {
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
    const auto read = read_sheet();
    const CSpreadSheet& sheet = *read;
    std::vector<int> kept;
    _filter_lines_data(sheet, kept);
    bool copied = com_guarded(
        [&] {
            AdoRecordset& target = *jet.recordset;
            std::vector<std::string> values;
            for (int line : kept) {
                values.clear();
                sheet.split_line(sheet.lines[static_cast<std::size_t>(line - 1)], values);
                target.AddNew();
                // Empty values stay NULL; values past the table's last column have no field.
                for (long i = 0; i < static_cast<long>(values.size()) && i < target.FieldCount(); ++i)
                    if (!values[static_cast<std::size_t>(i)].empty())
                        target.PutCollect(i, _variant_t(values[static_cast<std::size_t>(i)]));
            }
            if (!kept.empty()) target.Update();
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
    const auto read = read_sheet();
    if (read->GetReadFailure().empty()) return {};
    return source + ": " + read->GetReadFailure();
}

void CEachDataBase_File::Serialize(platform::CArchive& ar) {
    CEachDataBase_Base::Serialize(ar);
    ar.fields(delimiter, first_row_names);
}

} // namespace zelfeed
