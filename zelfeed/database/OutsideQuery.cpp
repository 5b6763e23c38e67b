/*
 * Writes the selects and counts that read tables of an outside database and carries their results
 * into numbered row texts, an SQLite cache or a Jet table. The chosen tables, conditions, joins
 * and sorts become one select with a matching count, unless the source has a custom select, which
 * is used as it stands. Calls work through the source's own connection and its single current
 * recordset, so one result has to be cut before the next select is opened. Results are mostly
 * codes, 0 for success, with driver errors caught by com_guarded and shown under a place text or
 * ignored.
 */
#include "zelfeed/database/OutsideQuery.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include "platform/text/Text.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/AdoRecordset.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/database/CDataBase.h"
#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/CSort_conditionArray.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/FieldNames.h"
#include "zelfeed/database/SqlText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

namespace {

// The bracket form serves the Jet target in copy_to_jet; names of the outside database go through
// the family's quotes or dquote.
std::string bracket(const std::string& name) { return sql::quoted(name, '[', ']', ']'); }
std::string dquote(const std::string& name) { return sql::column(name); }

// An operator as the dialogs or the template texts store it.
bool known_operator(const std::string& op) {
    // Spaces are dropped from a copy, for the comparison alone: compose_select writes the operator
    // as it is stored, outside any quotes, so this list decides what may stand between a column
    // and its value.
    std::string t = op;
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    return t == "=" || t == ">" || t == "<" || t == "<>" || t == ">=" || t == "<=";
}

// A plain decimal number, which may stand in the select unquoted.
bool plain_number(const std::string& v) {
    // Digits may stand on either side of the point, so "5.", ".5" and "-1.5e3" pass, while "", "."
    // and "1e" do not. No spaces are skipped, so "12 " is not a plain number either.
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
    bool digits = false;
    while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
        ++i;
        digits = true;
    }
    if (i < v.size() && v[i] == '.') {
        ++i;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
            ++i;
            digits = true;
        }
    }
    // An exponent is looked for only after a digit, so "e5" stops at its first letter and fails
    // the final test.
    if (digits && i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
        ++i;
        if (i < v.size() && (v[i] == '-' || v[i] == '+')) ++i;
        bool exp = false;
        while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
            ++i;
            exp = true;
        }
        if (!exp) return false;
    }
    // The whole text has to be used up: "2020-01-01" stops at the first inner "-" with i at 4 of
    // 10 and is refused, so compose_select writes it as a literal and not as a subtraction.
    return digits && i == v.size();
}

// Stands in a row text for a value of bytes, after translation; the bytes themselves are not
// written there.
const char* kBinaryMarker = "<二进制>";

// Whether a select (or its table) of the family names its tables and columns in the owners' form:
// always, but for an OLE DB select that holds a "$" (a sheet name), which keeps the brackets.
bool owners_form(const OutsideQuery::Dialect& d, const std::string& text) {
    // The whole text is searched. In build_select that is the complete select, so a "$" in a
    // column name or a search value counts as much as one in a table name.
    return d.family->owners && (!d.oracle_keeps_dollar || text.find('$') == std::string::npos);
}

// The fields' names of an open select's columns: unique, as field_names gives them.
std::vector<std::string> result_names(const AdoRecordset& rs) {
    std::vector<std::string> names;
    for (long i = 0; i < rs.FieldCount(); ++i) names.push_back(rs.GetField(i).Name);
    return field_names::unique(std::move(names));
}

} // namespace

// Turns "data.csv" into "data#csv". Every dot is replaced, not just the last: "a.b.csv" gives
// "a#b#csv".
std::string OutsideQuery::modify_table_name(const std::string& source_name) {
    std::string s = source_name;
    std::replace(s.begin(), s.end(), '.', '#');
    return s;
}

std::string OutsideQuery::sql_table_name(const std::string& source_name, const Dialect& d) {
    return d.family->dots_as_hash ? modify_table_name(source_name) : source_name;
}

// With fewer than two tables no join is needed. With more, each table has to be named on one side
// of some join, or the select would pair its rows with all rows of the others. Links are not
// followed further: joins A-B and C-D satisfy the test for four tables.
int OutsideQuery::judge_rounded(const CEachDataBase_Base& db) {
    if (db.tables.size() < 2) return 0;
    for (const auto& t : db.tables) {
        bool named = false;
        for (const auto& j : db.joins.list) {
            if (j && (j->left_table == t->name || j->right_table == t->name)) {
                named = true;
                break;
            }
        }
        if (!named) return kJoinsIncomplete;
    }
    return 0;
}

namespace {

// Whether a select of the table names it and its columns in Oracle's double quotes.
bool in_owners_form(const TableInfo& table, const OutsideQuery::Dialect& d) {
    // A table with a schema takes double quotes whatever its name holds; the "$" exception is
    // tested only for a table without one.
    return (d.family->owners && !table.table_schema.empty()) || owners_form(d, table.table_name);
}

// The table as a select names it after "From".
std::string table_source(const TableInfo& table, const OutsideQuery::Dialect& d) {
    // Gives "HR"."EMP" for schema HR and table EMP. The two parts are quoted apart, since quotes
    // around HR.EMP as a whole would make it a single name.
    if (d.family->owners && !table.table_schema.empty())
        return dquote(table.table_schema) + "." + dquote(table.table_name);
    return in_owners_form(table, d) ? dquote(table.table_name) : d.family->quote(table.table_name);
}

} // namespace

std::string OutsideQuery::table_select(const TableInfo& table, const Dialect& d) {
    return "Select * From " + table_source(table, d);
}

// Shares table_source with table_select, so the count and the rows come from the same table,
// written the same way.
std::string OutsideQuery::table_count(const TableInfo& table, const Dialect& d) {
    return "Select Count(*) From " + table_source(table, d);
}

std::string OutsideQuery::column_select(const TableInfo& table, const std::string& column, const Dialect& d) {
    // The column has to follow the form chosen for its table; otherwise one select would mix two
    // kinds of quotes.
    const std::string name = in_owners_form(table, d) ? dquote(column) : d.family->quote(column);
    return "Select " + name + " From " + table_source(table, d);
}

namespace {

// How a select writes the names it is built from: in the family's quotes, or in Oracle's double
// quotes with the owners' form. Values are written in the family's literals whatever the form.
struct NameForm {
    // False writes the family's quotes. build_select composes with false first and turns it on for
    // a second pass when the result allows it.
    bool owners = false;
    OutsideQuery::Dialect dialect;

    std::string table(const std::string& name) const {
        // Dots are replaced before the quotes go on, and for table names alone; column keeps a
        // field's dots.
        const std::string sql_name = OutsideQuery::sql_table_name(name, dialect);
        return owners ? dquote(sql_name) : dialect.family->quote(sql_name);
    }
    std::string column(const std::string& name) const { return owners ? dquote(name) : dialect.family->quote(name); }
};

// The select and count of the chosen tables in one name form; 0, or 1 for a condition that names
// a missing table or field or an unknown operator, or whose value the family's literals cannot
// carry (its table and field in `refused`).
int compose_select(const CEachDataBase_Base& db, const CSort_conditionArray& sorts, const OutsideQuery::Dialect& d,
                   const NameForm& form, std::string* select_out, std::string* count_out, std::string* refused) {
    // Both texts grow side by side, so the count covers the same tables and conditions as the
    // select. They reach the caller only at the end: a return of 1 leaves select_out and count_out
    // as they were.
    std::string select = "Select * From ", count = "Select Count(*) From ";
    for (std::size_t i = 0; i < db.tables.size(); ++i) {
        const CEachTable& t = *db.tables[i];
        std::string part;
        // The schema is written in the From list only. The later clauses name the table without
        // it, which SQL allows for a table listed there.
        if (d.family->owners && !t.info.table_schema.empty()) part += dquote(t.info.table_schema) + ".";
        part += form.table(t.info.table_name);
        part += i + 1 < db.tables.size() ? "," : " ";
        select += part;
        count += part;
    }
    // Stays set across tables, so that "Where" is written once for the whole select and the joins
    // know whether to begin with "And".
    bool where = false;
    for (const auto& t : db.tables) {
        for (const auto& c : t->searches.list) {
            if (!c) continue;
            const CEachField* f = t->GetEachField(c->field);
            std::string column;
            // The lookup fills `column` with the name the select needs, which can differ from the
            // field name the condition holds.
            if (!f || t->get_field_name_from_search_condition(c.get(), &column) != 0) return 1;
            if (!known_operator(c->operate)) return 1;
            // Of the returns of 1, this one alone fills `refused`. setup_sql relies on that to
            // tell the user which field's value was at fault.
            if (!d.family->carries(c->value)) {
                *refused = t->name + "." + c->field;
                return 1;
            }
            // Conditions after the first get no word of their own here; the connective of the one
            // before joins them. A=5 with "And", then B>2 with "end", gives " Where [T].[A]=5 And
            // [T].[B]>2" in bracket form.
            std::string part = where ? "" : " Where ";
            where = true;
            part += form.table(t->info.table_name) + "." + form.column(column) + c->operate;
            // A TEXT field's value is quoted even when it looks like a number. Other fields take
            // 12 bare but have a date or other text written as a literal.
            part += f->type == "TEXT" || !plain_number(c->value) ? d.family->literal(c->value) : c->value;
            part += " ";
            // "end" and an empty connective write nothing. The spelling counts: "and" in small
            // letters refuses the select.
            if (c->connective != "end") {
                if (c->connective != "And" && c->connective != "Or" && !c->connective.empty()) return 1;
                part += c->connective;
            }
            part += " ";
            select += part;
            count += part;
        }
    }
    if (!db.joins.list.empty()) {
        std::string part = where ? " And " : " Where ";
        for (std::size_t i = 0; i < db.joins.list.size(); ++i) {
            const CJoin_condition* j = db.joins.list[i].get();
            if (!j) continue;
            if (!known_operator(j->operate)) return 1;
            std::string left, right;
            const CEachTable* lt = db.GetEachTable(j->left_table);
            const CEachTable* rt = db.GetEachTable(j->right_table);
            const CEachField* lf = lt ? lt->GetEachField(j->left_field) : nullptr;
            const CEachField* rf = rt ? rt->GetEachField(j->right_field) : nullptr;
            if (lf) left = lf->second_name;
            if (lf && rf) right = rf->second_name;
            // Table names come from the source names kept in the join, column names from the
            // second_name of the fields found through left_table and right_table. A join reads
            // [A].[id]=[B].[a_id] in bracket form.
            part += form.table(j->left_table_source) + "." + form.column(left) + j->operate +
                    form.table(j->right_table_source) + "." + form.column(right);
            part += i + 1 < db.joins.list.size() ? " And " : " ";
        }
        select += part;
        count += part;
    }
    // The order goes into the select alone, as it does not change how many rows there are.
    if (!sorts.list.empty()) {
        select += " Order By ";
        for (std::size_t i = 0; i < sorts.list.size(); ++i) {
            const CSort_condition* s = sorts.list[i].get();
            const CEachTable* t = s ? db.GetEachTable(s->table) : nullptr;
            const CEachField* f = t ? t->GetEachField(s->field) : nullptr;
            // A null entry, a missing table and a missing field all arrive here as a null f, so a
            // sort that has lost its column refuses the whole select.
            if (!f) return 1;
            // Sorting goes by second_name, the column as the database knows it; name is a label
            // made unique by table_fields and may not exist there.
            select += " " + form.table(t->info.table_name) + "." + form.column(f->second_name);
            select += s->descending ? " DESC " : " ASC ";
            if (i + 1 < sorts.list.size()) select += ",";
        }
    }
    *select_out = select;
    *count_out = count;
    return 0;
}

} // namespace

int OutsideQuery::build_select(const CEachDataBase_Base& db, const CSort_conditionArray& sorts, const Dialect& d,
                               std::string* select_out, std::string* count_out, std::string* refused) {
    // Judged before any text is composed, so incomplete joins leave the caller's texts untouched
    // and are told apart from a bad condition by their own code.
    if (judge_rounded(db) != 0) return kJoinsIncomplete;
    std::string select, count, field;
    NameForm form{.owners = false, .dialect = d};
    // The first pass always uses the family's quotes, because whether the owners' form applies is
    // read from its finished text. A caller that passes no `refused` has it caught in `field`.
    int r = compose_select(db, sorts, d, form, &select, &count, refused ? refused : &field);
    if (r != 0) return r;
    // Oracle's names go in double quotes, except in an OLE DB select that holds a "$" (a sheet
    // name), which keeps the bracket form.
    if (owners_form(d, select)) {
        form.owners = true;
        // The result needs no test: the second pass runs the same checks on the same data that
        // have just passed, and only the quoting differs.
        compose_select(db, sorts, d, form, &select, &count, &field);
    }
    *select_out = select;
    *count_out = count;
    return 0;
}

// Values without a text of their own get a word in its place. The "^~" closes a value, as it
// closes each name in the header rows of fetch_data and table_data, so cells and headings can be
// split alike.
std::string OutsideQuery::row_value(const _variant_t& v) {
    switch (v.vt()) {
    case _variant_t::VT_EMPTY:
    case _variant_t::VT_NULL: return "null^~";
    case _variant_t::VT_DISPATCH: return "object^~";
    case _variant_t::VT_BYTES: return translate(kBinaryMarker) + "^~";
    default: break;
    }
    std::string text;
    if (!v.to_text(text)) return {};
    return CDataBase::row_text_value(text);
}

namespace {

// The rows of a select as the database counts them over it; none, quietly, when it refuses the
// count (a derived table of two columns of one name in MySQL and SQL Server, an Order By in SQL
// Server's).
std::optional<std::int64_t> database_count(AdoConnection& connection, const std::string& select) {
    // Without a value means the count was refused or gave no row, which differs from a count of 0.
    // The caller then steps through the rows, and an error shown here would only trouble the user
    // over something that has a second way.
    std::optional<std::int64_t> rows;
    AdoRecordset rs;
    com_guarded(
        [&] {
            rs.Open(OutsideQuery::derived_count(select), connection);
            if (!rs.EndOfFile()) rows = rs.GetCollect(0L).to_int64();
        },
        ignored);
    return rows;
}

// Rows and columns of a select without a count text: its rows as its database counts them over
// it, where it reads such a count, else (or when it refuses it) as the driver steps through them
// without reading them; its columns as the driver describes it prepared, else from it opened.
int counted_size(CCtrlDatasource& ds, GridSize* size, const std::string& select, const char* count_place,
                 bool stop_on_error) {
    std::optional<std::int64_t> rows;
    // -1 marks columns not yet known, so that a prepared description without columns, 0, still
    // counts as an answer.
    long columns = -1;
    if (AdoConnection* c = ds.connection.get(); c && c->State() == AdoConnection::adStateOpen) {
        // A text is pasted into the count only where it is one statement as the database reads it
        // (its names' quotes as the connection passes them on); any other could end the count's own
        // and add statements of its own, and has its rows stepped through.
        const SqlDialect& d = sql_dialect_of_database(c->DbmsName());
        if (d.reads_derived_counts &&
            sql::one_statement(c->adapt_sql(select), {.brackets = d.reads_brackets, .graves = d.reads_graves}))
            rows = database_count(*c, select);
        // Asked only when the rows are known. Without them the select has to be opened anyway, and
        // the open recordset gives the columns.
        if (rows) columns = c->PreparedColumnCount(select);
    }
    // With both numbers at hand the select itself is not opened, which spares running it just to
    // measure it.
    if (rows && columns >= 0) {
        size->rows = *rows;
        size->columns = static_cast<int>(columns);
        return 0;
    }
    int r = ds.setup_recordset(select);
    if (r != 0) {
        ds.cut_recordset();
        size->rows = 0;
        size->columns = 0;
        return r;
    }
    size->columns = static_cast<int>(ds.recordset->FieldCount());
    bool read = true;
    // A count the database gave is kept even when its columns had to come from the open select;
    // stepping through the rows is left for when there is none.
    if (rows) size->rows = *rows;
    else read = com_guarded([&] { size->rows = ds.recordset->CountRows(); }, shown_at(count_place));
    ds.cut_recordset();
    // Rows that could not be counted are a failure only for a caller that asks to stop. The others
    // go on with the columns and the error already shown.
    return !read && stop_on_error ? 1 : 0;
}

} // namespace

// Trailing semicolons and spaces go, since a ";" inside the parentheses would end the statement
// early. The line feed before ")" keeps a closing "--" comment in the select from swallowing it.
// "Select a From t; " becomes "Select Count(*) From (", "Select a From t" and ") t" on three
// lines.
std::string OutsideQuery::derived_count(const std::string& select) {
    std::size_t end = select.size();
    while (end > 0 && (select[end - 1] == ';' || std::isspace(static_cast<unsigned char>(select[end - 1])))) --end;
    return "Select Count(*) From (\n" + select.substr(0, end) + "\n) t";
}

int OutsideQuery::grid_size(CCtrlDatasource& ds, GridSize* size, const std::string& select, const std::string& count,
                            const char* count_place, const char* select_place, bool stop_on_error) {
    // setup_sql leaves the count empty for a custom select, and that is what leads here to
    // counted_size.
    if (count.empty()) return counted_size(ds, size, select, count_place, stop_on_error);
    int r = ds.setup_recordset(count);
    if (r != 0) {
        size->rows = 0;
        size->columns = 0;
        return r;
    }
    bool read = com_guarded([&] { size->rows = ds.recordset->GetCollect(0L).to_int64(); }, shown_at(count_place));
    // The count's recordset is cut before the select is opened in its place on the same
    // datasource.
    ds.cut_recordset();
    if (!read && stop_on_error) return 1;
    r = ds.setup_recordset(select);
    if (r != 0) {
        ds.cut_recordset();
        // The rows counted above are kept; only the columns are unknown when the select does not
        // open.
        size->columns = 0;
        return r;
    }
    read = com_guarded([&] { size->columns = static_cast<int>(ds.recordset->FieldCount()); }, shown_at(select_place));
    ds.cut_recordset();
    return !read && stop_on_error ? 1 : 0;
}

int OutsideQuery::read_window(AdoRecordset& rs, std::map<int, std::string>& rows, int start, int columns,
                              const char* place) {
    if (start <= 0) start = 1;
    // Past row 500 the window begins 250 rows early, so rows on both sides of the wanted one are
    // at hand: start 501 reads 251 to 750, start 1000 reads 750 to 1249. Up to 500 it begins at
    // start itself.
    long long first = start > 500 ? start - 250 : start;
    // A failed move is ignored and reading goes on from where the recordset stands. The rows still
    // get their right numbers, since they are stored by the position the recordset reports.
    if (!rs.EndOfFile()) com_guarded([&] { rs.SetAbsolutePosition(first); }, ignored);
    bool read = com_guarded(
        [&] {
            for (int n = 0; n < 500 && !rs.EndOfFile(); ++n) {
                std::string text;
                // The smaller of the two counts rules: fields past `columns` are left out, and a
                // select with fewer fields is not read past its end.
                for (long i = 0; i < columns && i < rs.FieldCount(); ++i) text += row_value(rs.GetCollect(i));
                // Key 0 is the header that fetch_data and table_data put in beforehand, which is
                // why a start below 1 is raised to 1.
                rows[static_cast<int>(rs.AbsolutePosition())] = text;
                rs.MoveNext();
            }
        },
        shown_at(place));
    return read ? 0 : 1;
}

int OutsideQuery::result_fields(CCtrlDatasource& ds, const std::string& select,
                                std::vector<std::unique_ptr<CEachField>>& out) {
    int r = ds.setup_recordset(select);
    if (r != 0) {
        ds.cut_recordset();
        return r;
    }
    bool read = com_guarded(
        [&] {
            for (long i = 0; i < ds.recordset->FieldCount(); ++i) {
                const AdoRecordset::Field& f = ds.recordset->GetField(i);
                auto field = std::make_unique<CEachField>();
                field->name = f.Name;
                // Both names start out the same. table_fields and custom_fields set them
                // afterwards, once the whole list is known and can be made unique.
                field->second_name = f.Name;
                field->type = CEachDataBase_Base::get_type(f.Type);
                field->size = field->type == "BLOB" ? "16" : std::to_string(f.DefinedSize);
                out.push_back(std::move(field));
            }
        },
        [&](const _com_error& e) {
            // The recordset is cut before the message appears, so the result is not held open
            // while the user reads it.
            ds.cut_recordset();
            show_com_error(e, "DataBase Except 19!");
        });
    // The error handler has already cut the recordset. Fields read before the error stay in `out`.
    if (!read) return 1;
    ds.cut_recordset();
    return 0;
}

int OutsideQuery::copy_to_cache(AdoRecordset& rs, CCtrlDatasource_SQLite& cache, const std::vector<std::string>& names,
                                const std::string& alias, int columns, const char* place) {
    CDataBase& w = cache.database;
    // Names and target are in place before the insert is prepared. The column count stays 0 until
    // the rows have been read without an error.
    w.column_names = names;
    w.target_table = alias;
    w.column_count = 0;
    w.PrepareInsertSql();
    cache.setup_recordset("Select * From " + sql::table(alias) + ";");
    // A count that could not be run leaves no column count: the open select gives it.
    if (columns <= 0) columns = static_cast<int>(rs.FieldCount());
    int result = 0;
    bool read = com_guarded(
        [&] {
            if (!rs.EndOfFile()) rs.MoveFirst();
            while (!rs.EndOfFile()) {
                // The buffer is kept from row to row and only grown, so it can be longer than
                // `columns`; the loop below overwrites the first `columns` places for each row.
                if (w.column_values.size() < static_cast<std::size_t>(columns)) w.column_values.resize(columns);
                for (long i = 0; i < columns; ++i) {
                    _variant_t v = rs.GetCollect(i);
                    std::string text;
                    // Null, empty and values without a text form all go in as empty text, so the
                    // cache does not tell them apart.
                    if (v.is_empty_or_null() || !v.to_text(text)) text.clear();
                    w.column_values[static_cast<std::size_t>(i)] = text;
                }
                // A row that fails to go in does not stop the copy. The failure is remembered and
                // returned after the remaining rows have been tried.
                if (w.InsertRecord() != 1) result = 1;
                rs.MoveNext();
            }
        },
        shown_at(place));
    // A broken read returns before AddRecord, so the final batch is not handed over and the column
    // count stays 0.
    if (!read) {
        cache.cut_recordset();
        return 1;
    }
    w.column_count = columns;
    // A batch that was not committed is a failed copy, and says why.
    if (w.AddRecord() != 1) {
        if (w.connected) show_message("AddRecord failed!\n" + cache.failure_reason());
        result = 1;
    }
    cache.cut_recordset();
    return result;
}

int OutsideQuery::copy_to_jet(AdoRecordset& rs, CCtrlDatasource& jet, const std::string& alias, const char* place) {
    jet.setup_recordset("Select * From " + bracket(alias));
    bool copied = com_guarded(
        [&] {
            AdoRecordset& target = *jet.recordset;
            // Update is called once, after the last row, so each AddNew has to store the row
            // before it, as ADO's does. The flag keeps an empty source from calling Update with no
            // row added.
            bool added = false;
            if (!rs.EndOfFile()) rs.MoveFirst();
            while (!rs.EndOfFile()) {
                target.AddNew();
                added = true;
                // Columns are matched by position, not by name, up to the shorter of the two
                // lists.
                for (long i = 0; i < rs.FieldCount() && i < target.FieldCount(); ++i) {
                    _variant_t v = rs.GetCollect(i);
                    // A null is not written; the new row's column keeps what the target gives it.
                    if (v.vt() != _variant_t::VT_NULL) target.PutCollect(i, v);
                }
                rs.MoveNext();
            }
            if (added) target.Update();
        },
        shown_at(place));
    jet.cut_recordset();
    return copied ? 0 : 1;
}

std::string OutsideQuery::fieldlist_for_template(const CEachTable* table) {
    std::string out;
    if (!table) return out;
    for (const auto& f : table->fields) {
        // A field Name of type TEXT and size 50 gives "Name,TEXT,50,1;". The database's own name
        // is used, not the label. Without a table the list is empty.
        if (f) out += f->second_name + "," + f->type + "," + f->size + ",1;";
    }
    return out;
}

int OutsideQuery::driver_postfix(const std::string& description, std::string* out) {
    // A pattern runs from its star to the next comma, semicolon, space or closing parenthesis:
    // "Text (*.txt)" adds "*.txt". The text is added to what `out` already holds, and a star with
    // none of these after it is passed over.
    for (std::size_t i = 1; i < description.size(); ++i) {
        if (description[i] != '*') continue;
        std::size_t end = description.find_first_of(",; )", i);
        if (end == std::string::npos) continue;
        *out += description.substr(i, end - i);
    }
    return 0;
}

int OutsideQuery::enum_tables(const std::vector<std::string>& table_types, const std::string& text,
                              const std::string& driver, std::vector<TableInfo>* out, const char* place) {
    // The listing opens a connection of its own, so it leaves a source's current recordset alone.
    CCtrlDatasource ds;
    if (ds.setup_connection(text) != 0) return 1;
    // The dialect is judged by the name the connected database reports along with the driver, so
    // this has to come after the connection is made.
    const bool owners = sql_dialect_of_connection(ds.connection->DbmsName(), driver).owners;
    out->clear();
    std::string types;
    // TABLE and VIEW give 'TABLE','VIEW', the quoted list handed to the schema call.
    for (const auto& t : table_types) types += (types.empty() ? "'" : ",'") + t + "'";
    AdoRecordset schema;
    // A listing that failed is reported as a failure, not as an empty success.
    bool listed = com_guarded(
        [&] {
            schema.OpenSchemaTables(*ds.connection, types);
            while (!schema.EndOfFile()) {
                std::string type;
                schema.GetCollect("TABLE_TYPE").to_text(type);
                for (const auto& wanted : table_types) {
                    // The type is compared again for each row, so a driver that lists more than it
                    // was asked for adds nothing. The break keeps a table from being added twice
                    // when a type is wanted twice.
                    if (type != wanted) continue;
                    TableInfo info;
                    schema.GetCollect("TABLE_NAME").to_text(info.table_name);
                    info.table_type = type;
                    _variant_t s = schema.GetCollect("TABLE_SCHEMA");
                    // Elsewhere the schema stays empty, and table_source then writes the table's
                    // name alone.
                    if (owners && !s.is_empty_or_null()) s.to_text(info.table_schema);
                    out->push_back(info);
                    break;
                }
                schema.MoveNext();
            }
        },
        shown_at(place));
    // The schema recordset is closed before the connection it reads from. After a failed opening
    // there may be nothing to close.
    if (schema.State() == AdoRecordset::adStateOpen) schema.Close();
    ds.cut_connection();
    return listed ? 0 : 1;
}

int OutsideQuery::column_count(CCtrlDatasource& ds, const CEachTable& table, const Dialect& d, int* count) {
    // The select is opened for its description and no row is read. On failure `count` is left as
    // it was.
    int r = ds.setup_recordset(table_select(table.info, d));
    if (r != 0) return r;
    *count = static_cast<int>(ds.recordset->FieldCount());
    ds.cut_recordset();
    return 0;
}

void OutsideQuery::whole_column_names(CCtrlDatasource& ds, const TableInfo& table, std::vector<std::string>& names) {
    // A connection that does not split names at dots reports them whole, so there is nothing to
    // mend.
    if (!ds.connection || !ds.connection->SplitsNamesAtDots()) return;
    std::vector<std::string> whole;
    com_guarded([&] { whole = ds.connection->ColumnNames(table.table_name, table.table_schema); }, ignored);
    // The two lists are matched by position, so with different lengths no name can be paired for
    // certain and all are kept.
    if (whole.size() != names.size()) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& w = whole[i];
        if (w.size() <= names[i].size()) continue;
        // For "net.price" reported as "price", the character at 9 - 5 - 1 = 3 is the dot, so the
        // whole name is taken. Without the dot test "unitprice" would also replace "price".
        const bool after_dot = w.ends_with(names[i]) && w[w.size() - names[i].size() - 1] == '.';
        // A name as long as a description holds is the start of a longer one.
        const bool cut = names[i].size() == AdoRecordset::kLongestName && w.starts_with(names[i]);
        if (after_dot || cut) names[i] = w;
    }
}

int OutsideQuery::table_fields(CCtrlDatasource& ds, CEachTable& table, const Dialect& d, int count) {
    std::vector<std::unique_ptr<CEachField>> fields;
    result_fields(ds, table_select(table.info, d), fields);
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (const auto& f : fields) names.push_back(f->name);
    // Names are mended before they are made unique: "a.x" and "b.x", both reported as "x", are
    // then told apart by their real names instead of by an invented ending.
    whole_column_names(ds, table.info, names);
    // The select names a column as the database does; the label by a name of its own, unique.
    const std::vector<std::string> unique = field_names::unique(names);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields[i]->name = unique[i];
        fields[i]->second_name = names[i];
    }
    // No more than `count` fields move into the table, after those it already has; the rest go
    // with the local list.
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) table.fields.push_back(std::move(fields[i]));
    return 0;
}

// Four sources are tried in order: the custom select, one field, one table, then all tables.
// `names` is added to, not cleared. `second` receives the fields' types for one table or all
// tables, and stays untouched for a custom select or a single field.
int OutsideQuery::column_names(const CEachDataBase_Base& db, const std::string& connection_text,
                               std::vector<std::string>& names, std::vector<std::string>& second,
                               const std::string& table, const std::string& field) {
    CCtrlDatasource& connection = db.connection;
    if (!db.custom_sql.empty()) {
        bool opened = false;
        // A connection found open is left open; one opened here is cut again below, so the caller
        // finds it as it was.
        if (connection.connection && connection.connection->State() != AdoConnection::adStateOpen) {
            if (connection.setup_connection(connection_text) != 0) return 1;
            opened = true;
        }
        int r = connection.setup_recordset(db.custom_sql);
        if (r == 0) {
            const std::vector<std::string> unique = result_names(*connection.recordset);
            names.insert(names.end(), unique.begin(), unique.end());
        }
        connection.cut_recordset();
        if (opened) connection.cut_connection();
        return r == 0 ? 0 : 1;
    }
    if (!field.empty()) {
        const CEachTable* t = db.GetEachTable(table);
        if (!t) return 1;
        const CEachField* f = t->GetEachFieldFromName(field);
        // A missing field adds no name and is still a success, unlike a missing table.
        if (f) names.push_back(f->name);
        return 0;
    }
    if (!table.empty()) {
        const CEachTable* t = db.GetEachTable(table);
        if (!t) return 1;
        for (const auto& f : t->fields) {
            names.push_back(f->name);
            second.push_back(f->type);
        }
        return 0;
    }
    for (const auto& t : db.tables) {
        std::string prefix;
        // The table's prefix keeps fields of one name in different tables apart, as Id in two
        // tables would otherwise give the same column twice.
        CEachDataBase_Base::modify_table_name_to_field(t->name, &prefix);
        for (const auto& f : t->fields) {
            names.push_back(prefix + "_" + f->name);
            second.push_back(f->type);
        }
    }
    return 0;
}

// A custom select wins over the chosen tables, conditions and sorts. Messages are shown here, so
// callers just pass the code on.
int OutsideQuery::setup_sql(const Source& s, std::string* select, std::string* count) {
    if (!s.db.custom_sql.empty()) {
        *select = s.db.custom_sql;
        count->clear();
        return 0;
    }
    std::string refused;
    int r = build_select(s.db, s.sorts, s.dialect, select, count, &refused);
    if (r == kJoinsIncomplete) show_message(translate(s.texts.incomplete));
    // Filled only by a value the literals cannot carry. An unknown operator or a missing field
    // returns 1 without a message from here.
    if (!refused.empty())
        show_message(platform::text::fill_s(
            translate("The search value of %s holds a NUL character, which this database cannot search for."),
            refused));
    return r;
}

int OutsideQuery::grid_size(const Source& s, GridSize* size, const std::string& select, const std::string& count) {
    return grid_size(s.db.connection, size, select, count, s.texts.grid_count, s.texts.grid_select, s.texts.grid_stops);
}

// The old rows are cleared first, so after a failure the caller does not see rows of an earlier
// select; the header may be there without data.
int OutsideQuery::fetch_data(const Source& s, int first_row) {
    CEachDataBase_Base& db = s.db;
    db.row_texts.clear();
    std::vector<std::string> names, second;
    int r = db._setup_column_name_array(names, second, {}, {});
    if (r != 0) return r;
    std::string header;
    for (const auto& n : names) header += n + "^~";
    db.row_texts[0] = header;
    std::string select, count;
    r = setup_sql(s, &select, &count);
    if (r != 0) return r;
    r = db.connection.setup_recordset(select);
    if (r != 0) return r;
    // fetch_count goes in as the number of columns per row. The number of rows is set by
    // read_window's own limit.
    r = read_window(*db.connection.recordset, db.row_texts, first_row, db.fetch_count, s.texts.fetch_data);
    db.connection.cut_recordset();
    return r;
}

int OutsideQuery::table_data(const Source& s, int first_row, const CEachTable* table, const CEachField* field) {
    CEachDataBase_Base& db = s.db;
    // Cleared before the table is tested, so a null table also leaves no rows of an earlier one
    // behind.
    db.row_texts.clear();
    if (!table) return 1;
    std::string header;
    if (field) {
        header = field->name + "^~";
    } else {
        for (const auto& f : table->fields) header += f->name + "^~";
    }
    db.row_texts[0] = header;
    // The header shows the labels, while the select has to use second_name, the name the database
    // knows.
    std::string select =
        field ? column_select(table->info, field->second_name, s.dialect) : table_select(table->info, s.dialect);
    int r = db.connection.setup_recordset(select);
    if (r != 0) return r;
    r = read_window(*db.connection.recordset, db.row_texts, first_row, db.fetch_count, s.texts.table_data);
    db.connection.cut_recordset();
    return r;
}

int OutsideQuery::column_data(const Source& s, const std::string& table, const std::string& field,
                              std::vector<std::string>& out) {
    CCtrlDatasource& connection = s.db.connection;
    const CEachTable* t = s.db.GetEachTable(table);
    // A missing table is told to the user; a missing field below is reported by the return code
    // alone.
    if (!t) {
        show_message(translate("No such datasheet"));
        return 1;
    }
    const CEachField* f = t->GetEachField(field);
    if (!f) return 1;
    int r = connection.setup_recordset(column_select(t->info, f->second_name, s.dialect));
    if (r != 0) {
        connection.cut_recordset();
        return r;
    }
    bool read = com_guarded(
        [&] {
            AdoRecordset& rs = *connection.recordset;
            while (!rs.EndOfFile()) {
                std::string text;
                _variant_t v = rs.GetCollect(0L);
                // Nulls and values without text are left out, so `out` can be shorter than the
                // column and its places are not row numbers. Values are added after those already
                // there, and without read_window's limit of rows.
                if (!v.is_empty_or_null() && v.to_text(text)) out.push_back(platform::text::trim(text));
                rs.MoveNext();
            }
        },
        shown_at(s.texts.column_data));
    connection.cut_recordset();
    return read ? 0 : 1;
}

int OutsideQuery::custom_fields(const Source& s, std::vector<std::unique_ptr<CEachField>>& out) {
    std::string select, count;
    int r = setup_sql(s, &select, &count);
    if (r != 0) return r;
    r = result_fields(s.db.connection, select, out);
    // The cache's columns, named as column_names names them.
    std::vector<std::string> names;
    names.reserve(out.size());
    for (const auto& f : out) names.push_back(f->name);
    names = field_names::unique(std::move(names));
    // Both names take the unique one, since these fields describe the copy's columns and not the
    // outside database's. All of `out` is renamed, including fields it held before the call.
    for (std::size_t i = 0; i < out.size(); ++i) out[i]->name = out[i]->second_name = names[i];
    return r;
}

int OutsideQuery::to_cache(const Source& s, CCtrlDatasource_SQLite& cache) {
    CEachDataBase_Base& db = s.db;
    std::vector<std::string> names, second;
    db._setup_column_name_array(names, second, {}, {});
    std::string select, count;
    int r = setup_sql(s, &select, &count);
    if (r != 0) return r;
    // A custom select is measured by its copy: counting its rows first would read them twice.
    GridSize size;
    // For a custom select size.columns keeps its starting value; copy_to_cache takes the open
    // select's field count when that is not above 0.
    if (db.custom_sql.empty()) {
        r = grid_size(s, &size, select, count);
        // Whether a failed measure stops the copy depends on the source's texts. Where it does
        // not, the select is still opened and copied.
        if (s.texts.cache_needs_size && r != 0) return r;
    }
    r = db.connection.setup_recordset(select);
    if (r != 0) {
        db.connection.cut_recordset();
        return r;
    }
    r = copy_to_cache(*db.connection.recordset, cache, names, db.alias, size.columns, s.texts.to_cache);
    db.connection.cut_recordset();
    return r;
}

int OutsideQuery::to_jet(const Source& s, CCtrlDatasource& jet) {
    CEachDataBase_Base& db = s.db;
    std::string select, count;
    int r = setup_sql(s, &select, &count);
    if (r != 0) return r;
    GridSize size;
    // The size is used here only as a test, as copy_to_jet takes its columns from the recordsets.
    // A select that cannot be measured is not copied, and a custom select is measured too, unlike
    // in to_cache.
    r = grid_size(s, &size, select, count);
    if (r != 0) return r;
    r = db.connection.setup_recordset(select);
    if (r != 0) {
        db.connection.cut_recordset();
        return r;
    }
    r = copy_to_jet(*db.connection.recordset, jet, db.alias, s.texts.to_jet);
    db.connection.cut_recordset();
    return r;
}

} // namespace zelfeed
