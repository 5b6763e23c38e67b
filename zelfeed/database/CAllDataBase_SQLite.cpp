/*
 * Copies the rows of several source databases into an SQLite cache, one table for each database,
 * and serves them as one joined and ordered select, by record for a print job or by windows of
 * text for a grid. build_data runs the whole preparation and ends by mapping column names to
 * positions, which get_field_value then uses for its reads. That map describes one built select,
 * so the calls that change the list of databases, load a model or close the cache forget it. Call
 * open before build_data and close after the last read; a failed build_data closes the cache
 * itself.
 */
#include "zelfeed/database/CAllDataBase_SQLite.h"

#include <algorithm>
#include <cstdlib>

#include "platform/archive/TypedCopy.h"
#include "platform/text/Text.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/DatabaseSet.h"
#include "zelfeed/database/RowTexts.h"
#include "zelfeed/database/SqlText.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CAllDataBase_SQLite, CObject, 1)

namespace {

// The next candidate of a unique name: the trailing decimal number raised by one ("%s%d").
std::string bump_name(const std::string& candidate) {
    // A name without a trailing number counts as 0: "sales" gives "sales1", "sales19" gives
    // "sales20", and an empty name gives "1".
    std::size_t stem_end = candidate.size();
    while (stem_end > 0 && candidate[stem_end - 1] >= '0' && candidate[stem_end - 1] <= '9') --stem_end;
    std::string digits = candidate.substr(stem_end);
    unsigned long long n = digits.empty() ? 0 : std::strtoull(digits.c_str(), nullptr, 10);
    return candidate.substr(0, stem_end) + std::to_string(n + 1);
}

// Blanks around the operator are ignored, but one inside it is not: " <= " passes and "< =" does
// not. The caller puts the operator into the SQL unquoted, so this list is what limits that text.
bool valid_operator(const std::string& op) {
    std::string t = platform::text::trim(op);
    return t == "=" || t == ">" || t == "<" || t == "<>" || t == ">=" || t == "<=";
}

} // namespace

CAllDataBase_SQLite::CAllDataBase_SQLite() = default;

CAllDataBase_SQLite::~CAllDataBase_SQLite() { clear(); }

void CAllDataBase_SQLite::clear() {
    forget_job_columns();
    database_list.clear();
    join_list.clear();
    local_cache.clear();
}

CEachDataBase_Base* CAllDataBase_SQLite::NewEachDataBase_Base(int kind) {
    // The column map belongs to a select over the old list of databases, so it is dropped before
    // the list changes.
    forget_job_columns();
    return dbset::append_new(database_list, kind, 0x361);
}

CEachDataBase_Base* CAllDataBase_SQLite::GetEachDataBase_Base(const std::string& alias) const {
    return dbset::find_by_alias(database_list, alias);
}

CEachDataBase_Base* CAllDataBase_SQLite::GetEachDataBase_Base(const std::string& table_name, CEachTable** table) const {
    return dbset::find_by_table(database_list, table_name, table);
}

void CAllDataBase_SQLite::DeleteEachDataBase_Base(CEachDataBase_Base* database) {
    forget_job_columns();
    dbset::remove(database_list, database);
}

// The column map is dropped only once a database with this table is found. An unknown name changes
// nothing and returns 0.
int CAllDataBase_SQLite::delete_table(const std::string& table_name) {
    CEachTable* t = nullptr;
    CEachDataBase_Base* db = GetEachDataBase_Base(table_name, &t);
    if (!db) return 0;
    forget_job_columns();
    return db->delete_table(table_name);
}

int CAllDataBase_SQLite::GetEachDatabaseCount() const { return static_cast<int>(database_list.size()); }

int CAllDataBase_SQLite::modify_table_name(const std::string& proposed, std::string* out) const {
    *out = dbset::unique_table_name(database_list, proposed, bump_name);
    return 0;
}

int CAllDataBase_SQLite::modify_database_name(const std::string& proposed, std::string& out) const {
    out = dbset::unique_alias(database_list, proposed, bump_name);
    return 0;
}

int CAllDataBase_SQLite::modify_table_name_to_field(const std::string& table_name, std::string* out) const {
    return CEachDataBase_Base::modify_table_name_to_field(table_name, out);
}

int CAllDataBase_SQLite::copy(void* target) const { return platform::copy_checked(*this, target) ? 0 : 1; }

// Only the databases and joins are copied, not the cache or the grid rows. The target's column map
// goes first, since it was made for the databases about to be replaced.
void CAllDataBase_SQLite::copy(CAllDataBase_SQLite& target) const {
    target.forget_job_columns();
    target.database_list.copy_from(database_list);
    join_list.copy(target.join_list);
}

int CAllDataBase_SQLite::_get_database_from_join_condition(const std::string& operand, std::string* out) {
    return dbset::operand_database(operand, out);
}

int CAllDataBase_SQLite::_get_table_from_join_condition(const std::string& operand, std::string* out) {
    return dbset::operand_table(operand, out);
}

int CAllDataBase_SQLite::_judge_join_condition_is_rounded() const {
    return dbset::joins_reach_every_database(database_list, join_list) ? 0 : kJoinsIncomplete;
}

// ---- the cache ----

int CAllDataBase_SQLite::open() {
    // The file must be there before the connection is made. When the connection fails, the file is
    // deleted again and the connection's code is returned.
    create_mdb();
    int r = setup_connection();
    if (r != 0) delete_mdb();
    return r;
}

// The connection is cut before the file it holds is deleted. The result is 0 whatever the two
// steps return, so build_data can call this on its failure path without a second error to handle.
int CAllDataBase_SQLite::close() {
    forget_job_columns();
    cut_connection();
    delete_mdb();
    return 0;
}

int CAllDataBase_SQLite::create_mdb() { return local_cache.create_mdb(); }
int CAllDataBase_SQLite::delete_mdb() { return local_cache.delete_mdb(); }
int CAllDataBase_SQLite::setup_connection() { return local_cache.setup_connection(); }
int CAllDataBase_SQLite::cut_connection() { return local_cache.cut_connection(); }
int CAllDataBase_SQLite::setup_recordset(const std::string& sql) { return local_cache.setup_recordset(sql); }
int CAllDataBase_SQLite::cut_recordset() { return local_cache.cut_recordset(); }

int CAllDataBase_SQLite::clear_mdb_tables() {
    // A table that is not there is no failure; a cache that another connection holds locked is.
    for (const auto& d : database_list) {
        if (!d) continue;
        local_cache.delete_table(d->get_database_alias());
        if (local_cache.busy()) return 1;
    }
    return 0;
}

// status is written only by the cache's own create_table. An unknown alias or a failed field list
// returns 1 with status untouched, which lets the caller tell these from a result of the cache.
int CAllDataBase_SQLite::create_table(const std::string& alias, int* status) {
    CEachDataBase_Base* db = GetEachDataBase_Base(alias);
    if (!db) return 1;
    std::vector<std::unique_ptr<CEachField>> columns;
    if (setup_local_fieldlist(db, columns) != 0) return 1;
    return local_cache.create_table(alias, columns, status) != 0 ? 1 : 0;
}

// A database with its own SQL text takes its columns from that select, as its tables need not
// describe what the select returns. The others list their fields through append_cache_fields.
int CAllDataBase_SQLite::setup_local_fieldlist(CEachDataBase_Base* database,
                                               std::vector<std::unique_ptr<CEachField>>& out) {
    if (!database) return 1;
    if (!database->custom_sql.empty()) return database->custom_sql_fieldlist(out) != 0 ? 1 : 0;
    return dbset::append_cache_fields(*database, out);
}

// Creates and fills one cache table after another and stops at the first failure. A failed
// create_table with status -2 does not stop the work: the rows are still copied. With any other
// status the reason is shown and table_refused_ is set, except when the cache is locked, which
// build_data reports.
int CAllDataBase_SQLite::put_database_to_local_database() {
    if (database_list.empty()) return kCacheFillFailed;
    for (const auto& d : database_list) {
        if (!d) continue;
        int status = 0;
        if (create_table(d->get_database_alias(), &status) != 0 && status != -2) {
            if (local_cache.busy()) return kCacheFillFailed; // the job says why
            // The headline, then why.
            std::string text = platform::text::fill_s(translate("创建本地数据库数据表%s失败!"), d->get_database_name());
            if (!local_cache.table_refusal().empty()) text += "\n" + local_cache.table_refusal();
            show_message(text, "Error");
            table_refused_ = true;
            return kCacheFillFailed;
        }
        if (d->put_data_to_local_database(local_cache, d->source) != 0) return kCacheFillFailed;
    }
    return 0;
}

// Builds the count and the select from the same tables and conditions, so that both speak of the
// same rows; only the select gets an order, as the count returns a single row. A refused operator
// returns 1 without a message, while the other two refusals show one. select and count are written
// only on success.
int CAllDataBase_SQLite::setup_sql(std::string* select, std::string* count) {
    // Both messages are looked up on every call.
    const std::string same_db = translate("Failed to add  connecting conditions in the same database");
    const std::string incomplete = translate("Failed to connect to datadase: \nConnection condition is not complete.");
    if (_judge_join_condition_is_rounded() != 0) {
        show_message(dbset::joins_incomplete_message(database_list, join_list, incomplete));
        return kJoinsIncomplete;
    }
    std::string s = "Select * From ", c = "Select Count(*) From ";
    for (std::size_t i = 0; i < database_list.size(); ++i) {
        std::string part = sql::table(database_list[i]->get_database_alias());
        if (i + 1 < database_list.size()) part += ",";
        s += part;
        c += part;
    }
    if (!join_list.list.empty()) {
        std::string where = " Where ";
        for (std::size_t i = 0; i < join_list.list.size(); ++i) {
            const CJoin_condition& j = *join_list.list[i];
            std::string l, tl, r, tr;
            _get_database_from_join_condition(j.left_table, &l);
            _get_table_from_join_condition(j.left_table, &tl);
            _get_database_from_join_condition(j.right_table, &r);
            _get_table_from_join_condition(j.right_table, &tr);
            if (l == r) {
                show_message(same_db);
                return kJoinInOneDatabase;
            }
            // Only the comparison operators may reach the SQL text.
            if (!valid_operator(j.operate)) return 1;
            modify_table_name_to_field(tl, &tl);
            modify_table_name_to_field(tr, &tr);
            where += sql::table(l) + "." + sql::cache_column(tl + "_" + j.left_field) + j.operate + sql::table(r) +
                     "." + sql::cache_column(tr + "_" + j.right_field);
            if (i + 1 < join_list.list.size()) where += " And ";
        }
        s += where;
        c += where;
    }
    // The records keep each database's own order (its sort conditions), in which its rows were
    // copied into its cache table: a join would otherwise give them in the order its plan reads.
    std::string order = " Order By ";
    // The first database in the list changes slowest. If a holds rows 1 and 2, b holds rows 1 and
    // 2 and the conditions let every pair through, the records come as 1-1, 1-2, 2-1, 2-2.
    for (std::size_t i = 0; i < database_list.size(); ++i) {
        if (i > 0) order += ",";
        order += sql::table(database_list[i]->get_database_alias()) + ".rowid";
    }
    if (!database_list.empty()) s += order;
    *select = s;
    *count = c;
    return 0;
}

// A negative count marks a query that failed, and then neither size nor the member grid_size is
// changed. Zero rows is a valid result.
int CAllDataBase_SQLite::_get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    CDataBase& db = local_cache.database;
    int rows = db.GetRecordCount_with_multitable(count);
    if (rows < 0) return 1;
    int columns = db.ResultColumnCount(select);
    if (columns < 0) return 1;
    size->rows = rows;
    size->columns = columns;
    grid_size = *size;
    return 0;
}

int CAllDataBase_SQLite::get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return _get_gridSize(size, select, count);
}

// Old cache tables are dropped before the new ones are made, so rows of an earlier run cannot mix
// with these. The sources are disconnected once their rows are copied. name_cache_columns must
// come last, because it reads the columns of the select that setup_recordset has just opened.
int CAllDataBase_SQLite::build_data(int* rows, int* columns) {
    last_status_ = 0;
    cache_busy_ = false;
    table_refused_ = false;
    // Every failure after the sources are connected leaves through here: the precise code goes to
    // last_status_ and the caller gets 1. The lock is tested and its reason read before close,
    // which cuts the connection they come from.
    auto fail = [&](int status) {
        last_status_ = status;
        // A cache file that another connection holds locked is said at once, with the file and
        // the driver's reason.
        if (local_cache.busy()) {
            cache_busy_ = true;
            show_message(translate("The records for printing cannot be prepared: the local cache file is locked by "
                                   "another connection. Close the program that uses it and print again.") +
                             "\n" + local_cache.failure_reason(),
                         "Error");
        }
        close(); // a failed preparation leaves no cache file behind
        return 1;
    };
    for (const auto& d : database_list)
        if (d) d->setup_connection();
    if (clear_mdb_tables() != 0) return fail(kCacheFillFailed);
    if (int r = put_database_to_local_database(); r != 0) return fail(r);
    for (const auto& d : database_list)
        if (d) d->cut_connection();
    std::string select, count;
    if (int r = setup_sql(&select, &count); r != 0) return fail(r);
    GridSize size;
    if (_get_gridSize(&size, select, count) != 0) return fail(kCacheFillFailed);
    if (setup_recordset(select) != 0) return fail(kCacheFillFailed);
    name_cache_columns();
    *rows = size.counted_rows();
    *columns = size.columns;
    return 0;
}

// A counter past the limit ends the reading and closes the select: with limit 3, counter 3 still
// moves and counter 4 closes. next and last follow the same rule.
int CAllDataBase_SQLite::first(unsigned* counter, int limit, int /*columns*/) {
    if (*counter > static_cast<unsigned>(limit)) {
        cut_recordset();
        return 0;
    }
    local_cache.database.FirstMatchingRecord();
    return 0;
}

int CAllDataBase_SQLite::next(unsigned* counter, int limit, int columns) {
    if (*counter > static_cast<unsigned>(limit)) {
        cut_recordset();
        return 0;
    }
    get_record(counter, limit, columns);
    local_cache.database.NextMatchingRecord();
    return 0;
}

int CAllDataBase_SQLite::last(unsigned* counter, int limit, int columns) {
    if (*counter > static_cast<unsigned>(limit)) {
        cut_recordset();
        return 0;
    }
    get_record(counter, limit, columns);
    local_cache.database.LastMatchingRecord();
    return 0;
}

int CAllDataBase_SQLite::get_record(unsigned* /*counter*/, int /*limit*/, int /*columns*/) {
    // The current row's values stay in the cache connection's slots, where get_field_value
    // reads them: copying them out here only to drop them would change nothing.
    return 0;
}

// After build_data the name is looked up in the job's map, and a name that is not there returns 1.
// Without a map the databases are asked whether one of them has such a column. In both cases a
// known name returns 0, and the value comes from the cache's current row.
int CAllDataBase_SQLite::get_field_value(std::string* value, const std::string& field_name) const {
    if (job_columns_known_) {
        const auto it = job_columns_.find(field_name);
        if (it == job_columns_.end()) return 1;
        const CDataBase& db = local_cache.database;
        const std::size_t i = it->second;
        // The position holds only for the select it was taken from, and FetchData opens its own
        // select on the same connection. So the index must be in range and the column there must
        // still bear this name; otherwise the value is looked up by name. A negative column_count
        // is taken as 0.
        const auto columns = static_cast<std::size_t>(std::max(db.column_count, 0));
        if (i < columns && i < db.column_values.size() && i < db.column_names.size() &&
            db.column_names[i] == field_name)
            *value = db.column_values[i];
        else local_cache.get_field_value(value, field_name); // another select is open now
        return 0;
    }
    bool found = false;
    for (const auto& d : database_list) {
        if (d && d->has_cache_column(field_name)) {
            found = true;
            break;
        }
    }
    if (!found) return 1;
    local_cache.get_field_value(value, field_name);
    return 0;
}

int CAllDataBase_SQLite::get_local_fieldArray(const CEachDataBase_Base* database, std::vector<std::string>& names,
                                              std::vector<std::string>& second) const {
    if (!database) return 1;
    return database->_setup_column_name_array(names, second, std::string(), std::string());
}

// Each database fills vectors of its own, and its names are then appended to out, so the order is
// that of the list. Null entries are skipped.
int CAllDataBase_SQLite::_setup_column_name_array(std::vector<std::string>& out) const {
    for (const auto& d : database_list) {
        if (!d) continue;
        std::vector<std::string> names, second;
        if (d->_setup_column_name_array(names, second, std::string(), std::string()) != 0) return 1;
        out.insert(out.end(), names.begin(), names.end());
    }
    return 0;
}

// Replaces row_texts with the header under key 0 and a window of 500 keys from first_row on:
// first_row 501 fills the keys 501 to 1000. Its select takes the place of the one build_data
// opened, and it stays open afterwards.
int CAllDataBase_SQLite::FetchData(int first_row) {
    row_texts.clear();
    std::vector<std::string> names;
    if (_setup_column_name_array(names) != 0) return 1;
    std::string header;
    for (const auto& n : names) header += n + "^~";
    row_texts[0] = header;
    // Key 0 belongs to the header, so a request for row 0 loads the window that starts with the
    // first record.
    if (first_row == 0) first_row = 1;
    std::string select, count;
    if (int r = setup_sql(&select, &count); r != 0) return r;
    if (int r = setup_recordset(select); r != 0) return r;
    CDataBase& db = local_cache.database;
    db.GetAbsolutePosition(first_row);
    int row = first_row;
    for (int i = 0; i < 500; ++i) {
        std::string text;
        // Both bounds are needed because column_count and the vector of values are separate
        // members, and the index must fit the vector.
        for (int c = 0; c < db.column_count && c < static_cast<int>(db.column_values.size()); ++c)
            text += CDataBase::row_text_value(db.column_values[static_cast<std::size_t>(c)]);
        row_texts[row] = std::move(text);
        ++row;
        db.NextMatchingRecord();
    }
    return 0;
}

void CAllDataBase_SQLite::name_cache_columns() {
    // The select is "Select *" over the databases' tables in list order.
    CDataBase& db = local_cache.database;
    // The names are taken from the cache tables themselves. If one table cannot be listed,
    // NameColumns is not called, and the map below uses the names the select already has, since a
    // partial list would put names on the wrong columns.
    std::vector<std::string> names;
    bool listed = true;
    for (const auto& d : database_list) {
        if (d && db.TableColumns(d->get_database_alias(), &names) != 1) {
            listed = false;
            break;
        }
    }
    if (listed) db.NameColumns(names);
    // The job's field reads find their columns here: the cache holds every column the databases
    // give, and a read never goes back to them (a custom select would run again).
    job_columns_.clear();
    // Only positions that have both a column and a name are mapped, and a negative count maps
    // nothing.
    const std::size_t columns =
        std::min(static_cast<std::size_t>(std::max(db.column_count, 0)), db.column_names.size());
    // When two columns share a name, the later position replaces the earlier one.
    for (std::size_t i = 0; i < columns; ++i) job_columns_[db.column_names[i]] = i;
    job_columns_known_ = true;
}

// Clearing the flag matters as much as clearing the map: an empty map still marked as known would
// make get_field_value refuse every name.
void CAllDataBase_SQLite::forget_job_columns() {
    job_columns_.clear();
    job_columns_known_ = false;
}

// FetchData is handed over as the way to load rows. It empties row_texts first, so one window at
// most is held at a time.
int CAllDataBase_SQLite::GetAGridData(int row, int column, std::string& out) {
    return dbset::row_text_cell(row_texts, row, column, out, [&](int first_row) { return FetchData(first_row); });
}

int CAllDataBase_SQLite::get_data(std::string& out, int row, int column) {
    bool ok = dbset::grid_cell(out, row, column, [&] { return GetAGridData(row, column, out); });
    return ok ? 0 : kGridCellNotFetched;
}

int CAllDataBase_SQLite::rebuild_table() {
    for (const auto& d : database_list) {
        if (!d) continue;
        d->setup_connection();
        for (const auto& t : d->tables) {
            int status = 0;
            local_cache.create_table(t->name, t->fields, &status);
            if (d->put_data_to_local_database(local_cache, d->source) == 1) return 1;
        }
    }
    return 0;
}

// Loading replaces the databases, so a map made for the earlier ones must not outlive it; storing
// leaves the map alone.
void CAllDataBase_SQLite::Serialize(platform::CArchive& ar) {
    if (ar.IsLoading()) forget_job_columns();
    ar.fields(local_cache, database_list, join_list);
}

} // namespace zelfeed
