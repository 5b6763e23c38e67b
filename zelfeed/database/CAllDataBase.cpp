/*
 * Gathers the rows of several source databases into a cache, one table for each database, and
 * reads them back through one joined select, either record by record or as windows of grid text.
 * The model is database_list with join_list, and setup_sql turns it into SQL. Sizing, record moves
 * and grid reads share the single recordset in jet, so opening a select for one of them ends the
 * use of another. The order is open, then build_data, then next, last, get_record and
 * get_field_value, and at the end close.
 */
#include "zelfeed/database/CAllDataBase.h"

#include <cstdlib>

#include <algorithm>
#include <cctype>

#include "platform/archive/TypedCopy.h"
#include "platform/text/Text.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/DatabaseSet.h"
#include "zelfeed/database/OutsideQuery.h"
#include "zelfeed/database/RowTexts.h"
#include "zelfeed/database/SqlText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CAllDataBase, CObject, 1)

namespace {

// The name with its trailing number raised by one ("a" -> "a1", "a9" -> "a10").
// The name with its trailing number (0 when it has none) counted up by one; a number too long
// for 64 bits saturates instead of throwing.
std::string bump(const std::string& name) {
    // The scan stops at the last character that is no digit: "t12" gives end 1 and the number 12.
    // Leading zeros are not kept, so "t007" becomes "t8".
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    unsigned long long n = end < name.size() ? std::strtoull(name.c_str() + end, nullptr, 10) : 0;
    return name.substr(0, end) + std::to_string(n + 1);
}

} // namespace

CAllDataBase::CAllDataBase() = default;
CAllDataBase::~CAllDataBase() { clear(); }

// Drops the model and closes what jet has open, but leaves the cache file on disk; close is the
// call that deletes it. The destructor runs this too, perhaps on a set that was never opened,
// hence the null and state tests.
void CAllDataBase::clear() {
    database_list.clear();
    join_list.clear();
    // An open result is closed before its connection.
    if (jet.recordset && jet.recordset->State() == AdoRecordset::adStateOpen) jet.recordset->Close();
    if (jet.connection && jet.connection->State() == AdoConnection::adStateOpen) jet.connection->Close();
}

CEachDataBase_Base* CAllDataBase::NewEachDataBase_Base(int kind) {
    return dbset::append_new(database_list, kind, 0x361);
}

CEachDataBase_Base* CAllDataBase::GetEachDataBase_Base(const std::string& alias) const {
    return dbset::find_by_alias(database_list, alias);
}

CEachDataBase_Base* CAllDataBase::GetEachDataBase_Base(const std::string& table_name, CEachTable** table) const {
    return dbset::find_by_table(database_list, table_name, table);
}

void CAllDataBase::DeleteEachDataBase_Base(CEachDataBase_Base* database) { dbset::remove(database_list, database); }

int CAllDataBase::delete_table(const std::string& table_name) {
    CEachDataBase_Base* d = GetEachDataBase_Base(table_name, nullptr);
    return d ? d->delete_table(table_name) : 0;
}

int CAllDataBase::GetEachDatabaseCount() const { return static_cast<int>(database_list.size()); }

int CAllDataBase::modify_table_name(const std::string& proposed, std::string* out) const {
    *out = dbset::unique_table_name(database_list, proposed, bump);
    return 0;
}

int CAllDataBase::modify_database_name(const std::string& proposed, std::string& out) const {
    out = dbset::unique_alias(database_list, proposed, bump);
    return 0;
}

int CAllDataBase::modify_table_name_to_field(const std::string& table_name, std::string* out) const {
    return CEachDataBase_Base::modify_table_name_to_field(table_name, out);
}

int CAllDataBase::copy(void* target) const { return platform::copy_checked(*this, target) ? 0 : 1; }

// jet and row_texts are not copied, so the target keeps its own cache connection, and its cache
// must be built again before the records match the new model.
void CAllDataBase::copy(CAllDataBase& target) const {
    target.database_list.copy_from(database_list);
    join_list.copy(target.join_list);
}

int CAllDataBase::_judge_join_condition_is_rounded() const {
    return dbset::joins_reach_every_database(database_list, join_list) ? 0 : kJoinsIncomplete;
}

std::string CAllDataBase::jet_text() const {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + conntext::quote_value(jet.mdb_path);
}

int CAllDataBase::open() {
    create_mdb();
    return setup_connection();
}

// The order runs from the inside out: the recordset lives on the connection, and the connection
// holds the file that is deleted last. The result is that of the deletion.
int CAllDataBase::close() {
    cut_recordset();
    cut_connection();
    return delete_mdb();
}

int CAllDataBase::create_mdb() { return jet.create_mdb(); }
int CAllDataBase::delete_mdb() { return jet.delete_mdb(jet.mdb_path); }
int CAllDataBase::setup_connection() { return jet.setup_connection(jet_text()); }

int CAllDataBase::cut_connection() {
    if (jet.connection) jet.cut_connection();
    return 0;
}

int CAllDataBase::setup_recordset(const std::string& sql) { return jet.setup_recordset(sql); }

int CAllDataBase::cut_recordset() {
    if (jet.recordset) jet.cut_recordset();
    return 0;
}

int CAllDataBase::clear_mdb_tables() {
    for (const auto& d : database_list)
        if (d) jet.delete_table(d->get_database_alias());
    return 0;
}

int CAllDataBase::setup_local_fieldlist(CEachDataBase_Base* database,
                                        std::vector<std::unique_ptr<CEachField>>& out) const {
    return database ? dbset::append_cache_fields(*database, out) : 1;
}

int CAllDataBase::create_table(const std::string& alias) {
    CEachDataBase_Base* d = GetEachDataBase_Base(alias);
    if (!d) return 1;
    std::vector<std::unique_ptr<CEachField>> columns;
    if (setup_local_fieldlist(d, columns) != 0) return 1;
    return jet.create_table(alias, columns);
}

// Creates and fills the cache tables in list order and stops at the first failure, with the tables
// already filled left in place. An empty list fails because the select would have no table to
// name. A table that cannot be created is announced here; a failed copy of rows only returns the
// code.
int CAllDataBase::put_database_to_local_database() {
    if (database_list.empty()) return kCacheFillFailed;
    for (const auto& d : database_list) {
        if (!d) continue;
        if (create_table(d->get_database_alias()) != 0) {
            show_message(platform::text::fill_s(translate("创建本地数据库数据表%s失败!"), d->get_database_name()),
                         "Error");
            return kCacheFillFailed;
        }
        if (d->put_data_to_local_database(jet, d->source) != 0) return kCacheFillFailed;
    }
    return 0;
}

// Gives the select and the count the same From and Where text, so that the count fits the rows of
// the select. Aliases a and b give "Select * From [a],[b]", then " Where " and the conditions tied
// by " And ". The out strings are written only at the end, so a refused model leaves them as they
// were.
int CAllDataBase::setup_sql(std::string* select_out, std::string* count_out) {
    const std::string same_db = translate("Fail to add  connecting conditions in the same database");
    const std::string incomplete = translate("Fail to connect to datadase: \\nConnection condition is not complete.");
    if (_judge_join_condition_is_rounded() != 0) {
        show_message(dbset::joins_incomplete_message(database_list, join_list, incomplete));
        return kJoinsIncomplete;
    }
    std::string select = "Select * From ", count = "Select Count(*) From ";
    for (std::size_t i = 0; i < database_list.size(); ++i) {
        std::string part = sql::quoted(database_list[i]->get_database_alias(), '[', ']', ']');
        if (i + 1 < database_list.size()) part += ",";
        select += part;
        count += part;
    }
    if (!join_list.list.empty()) {
        std::string part = " Where ";
        for (std::size_t i = 0; i < join_list.list.size(); ++i) {
            const CJoin_condition* j = join_list.list[i].get();
            std::string l, tl, r, tr;
            dbset::operand_database(j->left_table, &l);
            dbset::operand_table(j->left_table, &tl);
            dbset::operand_database(j->right_table, &r);
            dbset::operand_table(j->right_table, &tr);
            // Each database has a single cache table, so a condition with the same alias on both
            // sides would link no two tables of the From list.
            if (l == r) {
                show_message(same_db);
                return kJoinInOneDatabase;
            }
            // A cache column is named by table and field together, which keeps equal field names
            // of two tables apart. The table name must first be put in the form used for column
            // names.
            modify_table_name_to_field(tl, &tl);
            modify_table_name_to_field(tr, &tr);
            std::string op = j->operate;
            std::string bare = op;
            // Blanks are removed only from the copy that is tested: " = " passes as "=", and the
            // SQL gets the operator with its blanks. Since op enters the SQL unquoted, text
            // outside the six comparisons is refused.
            bare.erase(std::remove(bare.begin(), bare.end(), ' '), bare.end());
            if (bare != "=" && bare != "<" && bare != ">" && bare != "<>" && bare != "<=" && bare != ">=") {
                show_message(incomplete);
                return kJoinsIncomplete;
            }
            part += sql::quoted(l, '[', ']', ']') + "." + sql::grave(tl + "_" + j->left_field) + op +
                    sql::quoted(r, '[', ']', ']') + "." + sql::grave(tr + "_" + j->right_field);
            if (i + 1 < join_list.list.size()) part += " And ";
        }
        select += part;
        count += part;
    }
    *select_out = select;
    *count_out = count;
    return 0;
}

// Runs the count for the rows, then opens the select just for its number of columns. A size stays
// 0 when its query does not open, and the result is 0 even then, so a caller learns of it from the
// sizes alone. The place texts only tell the messages of the two callers apart.
int CAllDataBase::grid_size(GridSize* size, const std::string& select, const std::string& count,
                            const char* count_place, const char* select_place) {
    size->rows = 0;
    size->columns = 0;
    if (jet.setup_recordset(count) == 0)
        com_guarded([&] { size->rows = jet.recordset->GetCollect(0L).to_int64(); }, shown_at(count_place));
    cut_recordset();
    if (jet.setup_recordset(select) == 0)
        com_guarded([&] { size->columns = static_cast<int>(jet.recordset->FieldCount()); }, shown_at(select_place));
    cut_recordset();
    return 0;
}

int CAllDataBase::_get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return grid_size(size, select, count, "DataBase Except 3!", "DataBase Except 4!");
}

int CAllDataBase::get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return grid_size(size, select, count, "DataBase Except 1!", "DataBase Except 2!");
}

// The sources are needed only while their rows are copied, so they are disconnected before the SQL
// is built; what follows reads the cache alone. The select is opened once for its size and once
// more at the end, and that last recordset stays open for the record calls. rows and columns are
// set only on success.
int CAllDataBase::build_data(int* rows, int* columns) {
    for (const auto& d : database_list)
        if (d) d->setup_connection();
    if (put_database_to_local_database() != 0) return 1;
    for (const auto& d : database_list)
        if (d) d->cut_connection();
    std::string select, count;
    if (setup_sql(&select, &count) != 0) return 1;
    GridSize size;
    if (_get_gridSize(&size, select, count) != 0) return 1;
    if (setup_recordset(select) != 0) return 1;
    *rows = size.counted_rows();
    *columns = size.columns;
    return 0;
}

int CAllDataBase::get_record(unsigned* counter, int limit, int /*columns*/) {
    if (*counter > static_cast<unsigned>(limit)) return 0;
    com_guarded(
        [&] {
            for (long i = 0; i < jet.recordset->FieldCount(); ++i) (void)jet.recordset->GetCollect(i);
        },
        shown_at("DataBase Except 5!"));
    return 0;
}

// With limit 10, counter 10 still moves to the next record and counter 11 does nothing. The
// counter is only read here, so the caller must advance it.
int CAllDataBase::next(unsigned* counter, int limit, int /*columns*/) {
    if (*counter > static_cast<unsigned>(limit)) return 0;
    com_guarded([&] { jet.recordset->MoveNext(); }, shown_at("DataBase Except 6!"));
    return 0;
}

int CAllDataBase::last(unsigned* counter, int limit, int /*columns*/) {
    if (*counter > static_cast<unsigned>(limit)) return 0;
    com_guarded([&] { jet.recordset->MoveLast(); }, shown_at("DataBase Except 7!"));
    return 0;
}

int CAllDataBase::get_field_value(_variant_t* value, const _variant_t& field_name) {
    return jet.get_field_value(value, field_name);
}

int CAllDataBase::get_local_fieldArray(const CEachDataBase_Base* database, std::vector<std::string>& names,
                                       std::vector<std::string>& second) const {
    return database ? database->_setup_column_name_array(names, second, {}, {}) : 1;
}

// Names are appended database by database, in the order in which setup_sql lists the tables. A
// null entry fails the whole call.
int CAllDataBase::_setup_column_name_array(std::vector<std::string>& out) const {
    for (const auto& d : database_list) {
        std::vector<std::string> second;
        if (!d || get_local_fieldArray(d.get(), out, second) != 0) return 1;
    }
    return 0;
}

// Refills row_texts from nothing. Key 0 is the header, where the columns id and name give
// "id^~name^~", and read_window adds the rows from first_row on. The codes of setup_sql and
// setup_recordset are passed on unchanged. A select that build_data left open is gone after this
// call.
int CAllDataBase::FetchData(int first_row) {
    row_texts.clear();
    std::vector<std::string> names;
    if (_setup_column_name_array(names) != 0) return 1;
    std::string header;
    for (const auto& n : names) header += n + "^~";
    row_texts[0] = header;
    std::string select, count;
    int r = setup_sql(&select, &count);
    if (r != 0) return r;
    r = setup_recordset(select);
    if (r != 0) return r;
    r = OutsideQuery::read_window(*jet.recordset, row_texts, first_row, static_cast<int>(jet.recordset->FieldCount()),
                                  "DataBase Except 8!");
    cut_recordset();
    return r;
}

int CAllDataBase::GetAGridData(int row, int column, std::string& out) {
    return dbset::row_text_cell(row_texts, row, column, out, [&](int first_row) { return FetchData(first_row); });
}

int CAllDataBase::get_data(std::string& out, int row, int column) {
    bool ok = dbset::grid_cell(out, row, column, [&] { return GetAGridData(row, column, out); });
    return ok ? 0 : kGridCellNotFetched;
}

// row_texts is left out because FetchData can make it again from the cache.
void CAllDataBase::Serialize(platform::CArchive& ar) { ar.fields(jet, database_list, join_list); }

} // namespace zelfeed
