/*
 * Supplies what the outside-database kinds share: neutral answers for the operations a kind may
 * override, and working code for the table list, joins, type names and grid cells. A description
 * arrives in parts through set_message, which sets the kind, the names, the custom SQL and the
 * source. Tables enter the owned list through create_table, which has the kind fill in the fields,
 * and later lookups by name search that list. Grid reads pass from get_data through GetAGridData
 * to the kind's own fetch, with row_texts as the page of rows they share.
 */
#include "zelfeed/database/CEachDataBase_Base.h"

#include <algorithm>

#include "platform/errors/Allocate.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/RowTexts.h"
#include "zelfeed/database/TemplateText.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CEachDataBase_Base, CObject, 1)

CEachDataBase_Base::CEachDataBase_Base() : table_types{"TABLE", "VIEW", "SYNONYM"} {}

CEachDataBase_Base::~CEachDataBase_Base() {
    tables.clear();
    joins.clear();
}

int CEachDataBase_Base::open() { return 0; }
int CEachDataBase_Base::close() { return 0; }
// Valid only for an object made with new, and the caller's pointer is dead afterwards.
void CEachDataBase_Base::ReleaseSelf() { delete this; }
void CEachDataBase_Base::clone(CEachDataBase_Base** /*out*/) const {}
void CEachDataBase_Base::copy(void* /*target*/) const {}

void CEachDataBase_Base::clear() {
    tables.clear();
    // The result set is closed before the connection it was read through. The source, names and
    // kind are kept, so the object can be set up again.
    joins.clear();
    // The connection is closed; it stays usable for a later connect.
    if (connection.recordset && connection.recordset->State() == AdoRecordset::adStateOpen) connection.cut_recordset();
    if (connection.connection) connection.cut_connection();
}

std::string CEachDataBase_Base::get_source_for_template() const { return {}; }
std::string CEachDataBase_Base::get_fieldlist_for_template(const CEachTable* /*table*/) const { return {}; }

void CEachDataBase_Base::get_join_for_template(std::vector<std::string>& out) const {
    out.clear();
    joins.get_joinstring(out);
}

std::string CEachDataBase_Base::get_database_name() const { return name; }
std::string CEachDataBase_Base::get_database_alias() const { return alias; }
int CEachDataBase_Base::setup_connection() { return 0; }
std::string CEachDataBase_Base::read_failure() const { return {}; }
int CEachDataBase_Base::cut_connection() { return 0; }

std::string CEachDataBase_Base::get_database_subtypeascii() const { return alias + ";" + name + "^~" + source + "^~"; }

int CEachDataBase_Base::get_custom_sql(std::string& out) const {
    out.clear();
    return 0;
}

int CEachDataBase_Base::fetch_table_data(int, const CEachTable*, const CEachField*) { return 0; }
int CEachDataBase_Base::_setup_column_name_array(std::vector<std::string>&, std::vector<std::string>&,
                                                 const std::string&, const std::string&) const {
    return 0;
}
bool CEachDataBase_Base::has_cache_column(const std::string& column) const {
    // The lists keep their room from call to call.
    thread_local std::vector<std::string> names, second;
    // The lists are shared by every object on the thread, and an override may append without
    // clearing, as CEachDataBase_File does. Left unemptied, they would let a column of a
    // previously asked database match here.
    names.clear();
    second.clear();
    _setup_column_name_array(names, second, std::string(), std::string());
    return std::find(names.begin(), names.end(), column) != names.end();
}

int CEachDataBase_Base::FetchData(int) { return 0; }
int CEachDataBase_Base::get_column_data(const std::string&, const std::string&, std::vector<std::string>&) { return 0; }
int CEachDataBase_Base::init_field_name_type_size_Array(CEachTable*) { return 0; }

// The second text is ignored here; CEachDataBase_File calls this first and then keeps it as its
// delimiter.
int CEachDataBase_Base::get_setting_from_wizard(const std::string& setting, const std::string& /*second*/) {
    source = setting;
    return 0;
}

int CEachDataBase_Base::put_data_to_local_database(CCtrlDatasource_SQLite&, const std::string&) { return 0; }
int CEachDataBase_Base::put_data_to_local_database(CCtrlDatasource&, const std::string&) { return 0; }

void CEachDataBase_Base::get_sort_for_template(std::vector<std::string>& out) const { out.clear(); }

void CEachDataBase_Base::analysizalltable() {
    for (const auto& text : pending_join_texts) {
        // Each record has seven parts in fixed order: left table, its source, left field,
        // operator, right table, its source, right field. The operator is converted in place
        // before the condition is filled from the record.
        for (auto& r : templ::read_records(text, 7, true)) {
            _convert_operate(r[3], r[3]);
            CJoin_condition* c = joins.NewJoin_condition();
            if (!c) continue;
            c->left_table = r[0];
            c->left_table_source = r[1];
            c->left_field = r[2];
            c->operate = r[3];
            c->right_table = r[4];
            c->right_table_source = r[5];
            c->right_field = r[6];
        }
    }
}

int CEachDataBase_Base::_get_fieldlist(const CEachTable*, const std::string&) { return 0; }

void CEachDataBase_Base::set_message(int part, const std::string& text) {
    switch (part) {
    // An unknown type name makes kind -1.
    case 0: kind = get_table_type(text); break;
    // The call is virtual, so a kind splits its own layout: three parts here, five in
    // CEachDataBase_File.
    case 1: build_database_subtype(text); break;
    case 2: custom_sql = text; break;
    case 3: source = text; break;
    default: break;
    }
}

// With the targets alias, name and source, "a^~b^~c^~" stores a, b and c. A part is stored only
// when its "^~" is reached, so text after the last mark is dropped, and targets without a part
// keep their old values.
int CEachDataBase_Base::parse_subtype(const std::string& text, const std::vector<std::string*>& targets) {
    std::string part;
    std::size_t next = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '^') {
            part += c;
            continue;
        }
        // Checked before storing, so with three targets a fourth "^" ends the split with 1; the
        // three values already stored remain.
        if (next >= targets.size()) {
            templ::show_format_message();
            return 1;
        }
        if (i + 1 < text.size() && text[i + 1] == '~') {
            *targets[next++] = part;
            // Steps over the "~" so that it does not become the first character of the next part.
            ++i;
        }
        part.clear();
    }
    return 0;
}

int CEachDataBase_Base::build_database_subtype(const std::string& text) {
    return parse_subtype(text, {&alias, &name, &source});
}

int CEachDataBase_Base::custom_sql_fieldlist(std::vector<std::unique_ptr<CEachField>>& out) {
    out.clear();
    return 0;
}

int CEachDataBase_Base::create_table(const TableInfo& info, const std::string& table_name, CEachTable** out) {
    int result = 1;
    CEachTable* table = nullptr;
    // The table joins the list before its fields are read, and it stays there when reading them
    // reports failure. A caller that does not want it then has to call delete_table.
    bool ok = guarded_db(0x363, [&] {
        CEachTable* t = tables.append(platform::allocate<CEachTable>(0xE800058B));
        t->info = info;
        t->name = table_name;
        table = t;
        result = init_field_name_type_size_Array(t);
    });
    // Set outside the guard, so the caller's pointer is written on failure too: null if no table
    // could be allocated.
    if (out) *out = table;
    return ok ? result : 1;
}

int CEachDataBase_Base::delete_table(const std::string& table_name) {
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (*it && (*it)->name == table_name) {
            // Erasing frees the table, so pointers had from GetEachTable or create_table for it
            // become invalid. The loop must stop here because the iterator is no longer usable.
            tables.erase(it);
            break;
        }
    }
    return 0;
}

CEachTable* CEachDataBase_Base::GetEachTable(const std::string& table_name) const {
    for (const auto& t : tables)
        if (t && t->name == table_name) return t.get();
    return nullptr;
}

// Appends to the list without clearing it first.
int CEachDataBase_Base::GetTableNamesArr(std::vector<std::string>& out) const {
    for (const auto& t : tables)
        if (t) out.push_back(t->name);
    return 0;
}

int CEachDataBase_Base::GetEachTableCount() const { return static_cast<int>(tables.size()); }

namespace {
// The position is the kind number, so the order must match the values the kinds set, such as 6 for
// CEachDataBase_File.
const char* const kTypeNames[7] = {"Access", "Excel", "SQLServer", "Oracle", "OleDB", "ODBC", "TextFile"};
}

std::string CEachDataBase_Base::get_table_typeascii(int k) {
    if (k < 0 || k > 6) return {};
    return kTypeNames[k];
}

int CEachDataBase_Base::get_table_type(const std::string& type_name) {
    for (int k = 0; k < 7; ++k)
        if (type_name == kTypeNames[k]) return k;
    return -1;
}

std::string CEachDataBase_Base::get_type(int ado_type) {
    switch (ado_type) {
    case 20:
    case 11:
    case 14:
    case 5:
    case 3:
    case 131:
    case 4:
    case 2:
    case 17: return "INTEGER";
    case 135: return "timestamp";
    case 205:
    case 204: return "BLOB";
    default: return "TEXT";
    }
}

int CEachDataBase_Base::modify_table_name_to_field(const std::string& table_name, std::string* out) {
    // Working on a copy lets the caller pass the same string as input and output. For example, "my
    // table$" becomes "my_table_".
    std::string s = table_name;
    for (char& c : s)
        if (c == ' ' || c == '`' || c == '\'' || c == '$') c = '_';
    *out = std::move(s);
    return 0;
}

int CEachDataBase_Base::get_field_name_from_join_condition(const CJoin_condition* join, std::string* left,
                                                           std::string* right) const {
    if (!join) return 1;
    const CEachTable* lt = GetEachTable(join->left_table);
    const CEachTable* rt = GetEachTable(join->right_table);
    if (!lt || !rt) return 1;
    const CEachField* lf = lt->GetEachField(join->left_field);
    const CEachField* rf = rt->GetEachField(join->right_field);
    // Both outputs are written only once both tables and both fields are found; a return of 1
    // leaves them untouched.
    if (!lf || !rf) return 1;
    *left = lf->second_name;
    *right = rf->second_name;
    return 0;
}

int CEachDataBase_Base::_convert_operate(const std::string& op_name, std::string& out) {
    return templ::convert_operator(op_name, out);
}

int CEachDataBase_Base::Remove(std::string& text, char c) {
    std::erase(text, c);
    return 0;
}

int CEachDataBase_Base::GetAGridData(int row, int column, std::string& out, const CEachTable* table,
                                     const CEachField* field) {
    // The callback loads the page that starts at the given row: one table's data when a table is
    // given, otherwise the whole database's. The fetch refills row_texts, where key 0 holds the
    // column names.
    return dbset::row_text_cell(row_texts, row, column, out, [&](int first_row) {
        return table ? fetch_table_data(first_row, table, field) : FetchData(first_row);
    });
}

int CEachDataBase_Base::get_data(std::string& out, int row, int column, const CEachTable* table,
                                 const CEachField* field) {
    bool ok = dbset::grid_cell(out, row, column, [&] { return GetAGridData(row, column, out, table, field); });
    return ok ? 0 : kGridCellNotFetched;
}

void CEachDataBase_Base::Serialize(platform::CArchive& ar) {
    // The custom SQL, pending texts and fetched rows are not archived. A kind calls this first and
    // then adds its own fields, so changing the list affects every kind's archive.
    ar.fields(tables, joins, table_types, source, name, alias, kind, instance);
}

} // namespace zelfeed
