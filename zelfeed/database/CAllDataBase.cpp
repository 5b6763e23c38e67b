#include "zelfeed/database/CAllDataBase.h"

#include <algorithm>
#include <cctype>
#include <new>

#include "platform/text/Text.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/ArchiveLists.h"
#include "zelfeed/database/DatabaseKinds.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/OutsideQuery.h"
#include "zelfeed/database/SqlText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CAllDataBase, CObject, 1)

namespace {

// The name with its trailing number raised by one ("a" -> "a1", "a9" -> "a10").
std::string bump(const std::string& name) {
    std::size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
    long long n = end < name.size() ? std::stoll(name.substr(end)) : 0;
    return name.substr(0, end) + std::to_string(n + 1);
}

bool split_operand(const std::string& operand, std::string* database, std::string* table) {
    std::size_t dot = operand.find('.');
    if (dot == std::string::npos) return false;
    *database = operand.substr(0, dot);
    *table = operand.substr(dot + 1);
    return true;
}

} // namespace

CAllDataBase::CAllDataBase() = default;
CAllDataBase::~CAllDataBase() { clear(); }

void CAllDataBase::clear() {
    database_list.clear();
    join_list.clear();
    // An open result is closed before its connection.
    if (jet.recordset && jet.recordset->State() == AdoRecordset::adStateOpen) jet.recordset->Close();
    if (jet.connection && jet.connection->State() == AdoConnection::adStateOpen) jet.connection->Close();
}

CEachDataBase_Base* CAllDataBase::NewEachDataBase_Base(int kind) {
    const DatabaseKind* row = database_kind(kind);
    if (!row || !row->create) return nullptr;
    CEachDataBase_Base* out = nullptr;
    guarded_db(0x361, [&] {
        CEachDataBase_Base* d = row->create();
        if (!d) platform::throw_code(row->allocation_code);
        int same = 0;
        for (const auto& e : database_list)
            if (e && e->kind == kind) ++same;
        d->instance = same + 1;
        database_list.emplace_back(d);
        out = d;
    });
    return out;
}

CEachDataBase_Base* CAllDataBase::GetEachDataBase_Base(const std::string& alias) const {
    for (const auto& d : database_list)
        if (d && d->get_database_alias() == alias) return d.get();
    return nullptr;
}

CEachDataBase_Base* CAllDataBase::GetEachDataBase_Base(const std::string& table_name, CEachTable** table) const {
    for (const auto& d : database_list) {
        if (!d) continue;
        if (CEachTable* t = d->GetEachTable(table_name)) {
            if (table) *table = t;
            return d.get();
        }
    }
    if (table) *table = nullptr;
    return nullptr;
}

void CAllDataBase::DeleteEachDataBase_Base(CEachDataBase_Base* database) {
    auto it = std::find_if(database_list.begin(), database_list.end(),
                           [&](const auto& p) { return p.get() == database; });
    if (it != database_list.end()) database_list.erase(it);
}

int CAllDataBase::delete_table(const std::string& table_name) {
    CEachDataBase_Base* d = GetEachDataBase_Base(table_name, nullptr);
    return d ? d->delete_table(table_name) : 0;
}

int CAllDataBase::GetEachDatabaseCount() const { return static_cast<int>(database_list.size()); }

int CAllDataBase::modify_table_name(const std::string& proposed, std::string* out) const {
    std::string candidate = proposed;
    std::replace(candidate.begin(), candidate.end(), '.', '_');
    while (GetEachDataBase_Base(candidate, nullptr)) candidate = bump(candidate);
    *out = candidate;
    return 0;
}

int CAllDataBase::modify_database_name(const std::string& proposed, std::string& out) const {
    std::string candidate = proposed;
    while (GetEachDataBase_Base(candidate)) candidate = bump(candidate);
    out = candidate;
    return 0;
}

int CAllDataBase::modify_table_name_to_field(const std::string& table_name, std::string* out) const {
    return CEachDataBase_Base::modify_table_name_to_field(table_name, out);
}

int CAllDataBase::copy(void* target) const {
    auto* t = static_cast<CAllDataBase*>(target);
    if (t == this) return 0;
    t->database_list.clear();
    for (const auto& d : database_list) {
        CEachDataBase_Base* c = nullptr;
        if (d) d->clone(&c);
        if (c) t->database_list.emplace_back(c);
    }
    join_list.copy(&t->join_list);
    return 0;
}

int CAllDataBase::_judge_join_condition_is_rounded() const {
    if (database_list.size() < 2) return 0;
    for (const auto& d : database_list) {
        bool joined = false;
        for (const auto& j : join_list.list) {
            std::string l, r, table;
            if (!split_operand(j->left_table, &l, &table)) l.clear();
            if (!split_operand(j->right_table, &r, &table)) r.clear();
            if (d->get_database_alias() == l || d->get_database_alias() == r) {
                joined = true;
                break;
            }
        }
        if (!joined) return 0x30012;
    }
    return 0;
}

std::string CAllDataBase::jet_text() const {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + jet.mdb_path;
}

int CAllDataBase::open() {
    create_mdb();
    return setup_connection();
}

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

int CAllDataBase::setup_local_fieldlist(CEachDataBase_Base* database, std::vector<std::unique_ptr<CEachField>>& out) const {
    if (!database) return 1;
    for (const auto& t : database->tables) {
        if (!t) continue;
        std::string prefix;
        modify_table_name_to_field(t->name, &prefix);
        for (const auto& f : t->fields) {
            if (!f) return 1;
            CEachField* c = nullptr;
            f->clone(&c);
            c->name = prefix + "_" + f->name;
            c->second_name = c->name;
            out.emplace_back(c);
        }
    }
    return 0;
}

int CAllDataBase::create_table(const std::string& alias) {
    CEachDataBase_Base* d = GetEachDataBase_Base(alias);
    if (!d) return 1;
    std::vector<std::unique_ptr<CEachField>> columns;
    if (setup_local_fieldlist(d, columns) != 0) return 1;
    return jet.create_table(alias, columns);
}

int CAllDataBase::put_database_to_local_database() {
    if (database_list.empty()) return 0x30015;
    for (const auto& d : database_list) {
        if (!d) continue;
        if (create_table(d->get_database_alias()) != 0) {
            std::string text = translate("创建本地数据库数据表%s失败!");
            std::size_t at = text.find("%s");
            if (at != std::string::npos) text.replace(at, 2, d->get_database_name());
            show_message(text, "Error");
            return 0x30015;
        }
        if (d->put_data_to_local_database(jet, d->source) != 0) return 0x30015;
    }
    return 0;
}

int CAllDataBase::setup_sql(std::string* select_out, std::string* count_out) {
    const std::string same_db = translate("Fail to add  connecting conditions in the same database");
    const std::string incomplete = translate("Fail to connect to datadase: \\nConnection condition is not complete.");
    if (_judge_join_condition_is_rounded() != 0) {
        show_message(incomplete);
        return 0x30012;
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
            split_operand(j->left_table, &l, &tl);
            split_operand(j->right_table, &r, &tr);
            if (l == r) {
                show_message(same_db);
                return 0x30013;
            }
            modify_table_name_to_field(tl, &tl);
            modify_table_name_to_field(tr, &tr);
            std::string op = j->operate;
            std::string bare = op;
            bare.erase(std::remove(bare.begin(), bare.end(), ' '), bare.end());
            if (bare != "=" && bare != "<" && bare != ">" && bare != "<>" && bare != "<=" && bare != ">=") {
                show_message(incomplete);
                return 0x30012;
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

int CAllDataBase::grid_size(GridSize* size, const std::string& select, const std::string& count,
                            const char* count_place, const char* select_place) {
    size->rows = 0;
    size->columns = 0;
    if (jet.setup_recordset(count) == 0) {
        try {
            size->rows = static_cast<int>(jet.recordset->GetCollect(0L).to_int64());
        } catch (const _com_error& e) {
            show_com_error(e, count_place);
        }
    }
    cut_recordset();
    if (jet.setup_recordset(select) == 0) {
        try {
            size->columns = static_cast<int>(jet.recordset->FieldCount());
        } catch (const _com_error& e) {
            show_com_error(e, select_place);
        }
    }
    cut_recordset();
    return 0;
}

int CAllDataBase::_get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return grid_size(size, select, count, "DataBase Except 3!", "DataBase Except 4!");
}

int CAllDataBase::get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return grid_size(size, select, count, "DataBase Except 1!", "DataBase Except 2!");
}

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
    *rows = size.rows;
    *columns = size.columns;
    return 0;
}

int CAllDataBase::get_record(unsigned* counter, int limit, int /*columns*/) {
    if (*counter > static_cast<unsigned>(limit)) return 0;
    try {
        for (long i = 0; i < jet.recordset->FieldCount(); ++i) (void)jet.recordset->GetCollect(i);
    } catch (const _com_error& e) {
        show_com_error(e, "DataBase Except 5!");
    }
    return 0;
}

int CAllDataBase::next(unsigned* counter, int limit, int /*columns*/) {
    if (*counter > static_cast<unsigned>(limit)) return 0;
    try {
        jet.recordset->MoveNext();
    } catch (const _com_error& e) {
        show_com_error(e, "DataBase Except 6!");
    }
    return 0;
}

int CAllDataBase::last(unsigned* counter, int limit, int /*columns*/) {
    if (*counter > static_cast<unsigned>(limit)) return 0;
    try {
        jet.recordset->MoveLast();
    } catch (const _com_error& e) {
        show_com_error(e, "DataBase Except 7!");
    }
    return 0;
}

int CAllDataBase::get_field_value(_variant_t* value, const _variant_t& field_name) {
    return jet.get_field_value(value, field_name);
}

int CAllDataBase::get_local_fieldArray(const CEachDataBase_Base* database, std::vector<std::string>& names,
                                       std::vector<std::string>& second) const {
    return database ? database->_setup_column_name_array(names, second, {}, {}) : 1;
}

int CAllDataBase::_setup_column_name_array(std::vector<std::string>& out) const {
    for (const auto& d : database_list) {
        std::vector<std::string> second;
        if (!d || get_local_fieldArray(d.get(), out, second) != 0) return 1;
    }
    return 0;
}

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
    r = OutsideQuery::read_window(*jet.recordset, row_texts, first_row,
                                  static_cast<int>(jet.recordset->FieldCount()), "DataBase Except 8!");
    cut_recordset();
    return r;
}

int CAllDataBase::GetAGridData(int row, int column, std::string& out) {
    auto it = row_texts.find(row);
    if (it == row_texts.end()) {
        int r = FetchData(row);
        if (r) return r;
        it = row_texts.find(row);
        if (it == row_texts.end()) return 1;
    }
    const std::string& text = it->second;
    std::size_t start = 0;
    for (int k = 1; k < column; ++k) {
        std::size_t sep = text.find("^~", start);
        if (sep == std::string::npos) return 0;
        start = sep + 2;
    }
    std::size_t end = text.find("^~", start);
    out = end == std::string::npos ? std::string() : text.substr(start, end - start);
    return 0;
}

int CAllDataBase::get_data(std::string& out, int row, int column) {
    if (row == 0 && column <= 0) return 0;
    if (row != 0 && column == 0) {
        out = platform::text::format("%d", row);
        return 0;
    }
    if (GetAGridData(row, column, out) != 0) {
        out.clear();
        return 0x30019;
    }
    return 0;
}

void CAllDataBase::Serialize(platform::CArchive& ar) {
    jet.Serialize(ar);
    serialize_list(ar, database_list, RUNTIME_CLASS(CEachDataBase_Base));
    join_list.Serialize(ar);
}

} // namespace zelfeed
