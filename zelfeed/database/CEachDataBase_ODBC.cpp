#include "zelfeed/database/CEachDataBase_ODBC.h"

#include <new>

#include "platform/text/Text.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/ArchiveLists.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/TemplateText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CEachDataBase_ODBC, CEachDataBase_Base, 1)

namespace {

// The wizard's "source" rule: the text between the first "=" after the key and the next ";";
// empty when no ";" follows.
bool source_of(const std::string& text, const char* key, std::string* out) {
    std::size_t k = text.find(key);
    if (k == std::string::npos) return false;
    std::size_t eq = text.find('=', k);
    if (eq == std::string::npos) {
        out->clear();
        return true;
    }
    if (eq + 1 < text.size() && text[eq + 1] == '{') {
        conntext::key_value(text.substr(k), key, out);
        return true;
    }
    std::size_t semi = text.find(';', eq);
    *out = semi == std::string::npos ? std::string() : text.substr(eq + 1, semi - eq - 1);
    return true;
}

} // namespace

CEachDataBase_ODBC::CEachDataBase_ODBC() { kind = 5; }
CEachDataBase_ODBC::CEachDataBase_ODBC(const DsnMap* map) : dsn_map(map) { kind = 5; }
CEachDataBase_ODBC::~CEachDataBase_ODBC() { clear(); }

int CEachDataBase_ODBC::open() { return 0; }
int CEachDataBase_ODBC::close() { return 0; }

void CEachDataBase_ODBC::clone(CEachDataBase_Base** out) const {
    guarded_db(0x366, [&] {
        auto* d = new (std::nothrow) CEachDataBase_ODBC;
        if (!d) platform::throw_code(0xE800058E);
        copy(d);
        *out = d;
    });
}

void CEachDataBase_ODBC::copy(void* target) const {
    auto* t = static_cast<CEachDataBase_ODBC*>(target);
    if (t == this) return;
    t->kind = kind;
    copy_tables_into(*t);
    t->data_source_name = data_source_name;
    t->name = name;
    t->alias = alias;
    t->source = source;
    t->connection_text = connection_text;
    t->custom_sql = custom_sql;
    t->driver = driver;
    joins.copy(&t->joins);
    sorts.copy(&t->sorts);
    t->table_infos = table_infos;
    t->table_types = table_types;
}

void CEachDataBase_ODBC::clear() {
    CEachDataBase_Base::clear();
    sorts.clear();
}

std::string CEachDataBase_ODBC::get_source_for_template() const { return connection_text; }

std::string CEachDataBase_ODBC::get_fieldlist_for_template(const CEachTable* table) const {
    std::string out;
    if (!table) return out;
    for (const auto& f : table->fields) {
        if (f) out += f->second_name + "," + f->type + "," + f->size + ",1;";
    }
    return out;
}

int CEachDataBase_ODBC::setup_connection() { return connection.setup_connection(connection_text); }
int CEachDataBase_ODBC::cut_connection() { return connection.cut_connection(); }
int CEachDataBase_ODBC::setup_recordset(const std::string& sql) { return connection.setup_recordset(sql); }
int CEachDataBase_ODBC::cut_recordset() { return connection.cut_recordset(); }

int CEachDataBase_ODBC::get_driver(const std::string& dsn, std::string* out) const {
    if (dsn_map) {
        auto it = dsn_map->find(dsn);
        if (it != dsn_map->end()) *out = it->second;
    } else {
        *out = driver;
    }
    return 0;
}

std::string CEachDataBase_ODBC::driver_name() const {
    std::string d;
    get_driver(data_source_name, &d);
    return d;
}

OutsideQuery::Dialect CEachDataBase_ODBC::dialect() const {
    std::string d = driver_name();
    OutsideQuery::Dialect out;
    out.no_graves = d.find("SQL") != std::string::npos;
    out.oracle = d.find("Oracle") != std::string::npos;
    return out;
}

int CEachDataBase_ODBC::get_driver_postfix(const std::string& driver_name, std::string* out) {
    for (std::size_t i = 1; i < driver_name.size(); ++i) {
        if (driver_name[i] != '*') continue;
        std::size_t end = driver_name.find_first_of(",; )", i);
        if (end == std::string::npos) continue;
        *out += driver_name.substr(i, end - i);
    }
    return 0;
}

std::string CEachDataBase_ODBC::get_database_subtypeascii() const {
    return alias + "^~" + name + "^~" + driver_name() + "^~" + source + "^~" + connection_text + "^~";
}

int CEachDataBase_ODBC::get_custom_sql(std::string& out) const {
    out = custom_sql;
    return 0;
}

int CEachDataBase_ODBC::build_connection_sqlstr(const std::string& reported, std::string driver_name,
                                                std::string* out) {
    auto has = [&](const char* key) { return reported.find(key) != std::string::npos; };
    auto value = [&](const char* key) {
        std::string v;
        conntext::key_value(reported, key, &v);
        return v;
    };
    auto q = [](const std::string& v) { return conntext::quote_value(v); };
    std::string user = has("UID") ? value("UID") : std::string();
    std::string password = has("PWD") ? value("PWD") : std::string();

    auto server_form = [&](const std::string& first) {
        std::string database = has("DATABASE") ? value("DATABASE") : std::string("master");
        if (!password.empty() && !user.empty())
            return "DSN=" + q(first) + ";DATABASE=" + q(database) + ";PWD=" + q(password) + ";UID=" + q(user) + ";";
        return "DSN=" + q(first) + ";DATABASE=" + q(database) + ";Trusted_Connection=yes";
    };
    auto file_form = [&](const std::string& file) {
        if (has("FILEDSN") && driver_name.empty()) {
            std::size_t d = reported.find("Driver");
            if (d != std::string::npos) {
                std::size_t open = reported.find("={", d);
                if (open != std::string::npos) {
                    std::size_t close = reported.find("};", open);
                    driver_name = close == std::string::npos ? reported.substr(open + 1)
                                                             : reported.substr(open + 2, close - open - 2);
                }
            }
        }
        if (!password.empty() && !user.empty())
            return "Driver={" + driver_name + "};DBQ=" + q(file) + ";UID=" + q(user) + ";PWD=" + q(password);
        return "Driver={" + driver_name + "};DBQ=" + q(file) + ";\"\";\"\"";
    };

    if ((has("DSN") && has("DATABASE")) ||
        (has("DSN") && !has("DATABASE") && driver_name.find("SQL Server") != std::string::npos)) {
        *out = server_form(value("DSN"));
    } else if (has("DATABASE") && has("WSID")) {
        std::string database = value("DATABASE");
        if (!password.empty() && !user.empty())
            *out = "DSN=" + q(driver_name) + ";DATABASE=" + q(database) + ";PWD=" + q(password) + ";UID=" + q(user) + ";";
        else
            *out = "DSN=" + q(driver_name) + ";DATABASE=" + q(database) + ";Trusted_Connection=yes";
    } else if (has("DBQ")) {
        *out = file_form(value("DBQ"));
    } else if (has("DefaultDir")) {
        *out = file_form(value("DefaultDir"));
    } else {
        return 0x30014;
    }
    return 0;
}

int CEachDataBase_ODBC::setup_connection_sqlstr(std::string* out, const std::string& chosen) {
    std::string text = chosen.find("FileDSN") != std::string::npos ? chosen : "DSN=" + conntext::quote_value(chosen) + ";";
    AdoConnection c;
    try {
        c.Open(text);
    } catch (const _com_error&) {
        return 1;
    }
    std::string reported = c.ConnectionString();
    c.Close();
    std::string d;
    get_driver(chosen, &d);
    std::string built;
    int r = build_connection_sqlstr(reported, d, &built);
    if (r != 0) return r;
    *out = built;
    return 0;
}

int CEachDataBase_ODBC::get_setting_from_wizard(const std::string&, const std::string&) {
    std::string s;
    if (source_of(connection_text, "DATABASE", &s) || source_of(connection_text, "DBQ", &s) ||
        source_of(connection_text, "DefaultDir", &s))
        source = s;
    return 0;
}

int CEachDataBase_ODBC::enum_tables_in_database(const std::string& text, std::vector<TableInfo>* out) {
    CCtrlDatasource ds;
    if (ds.setup_connection(text) != 0) return 1;
    out->clear();
    bool oracle = driver_name().find("Oracle") != std::string::npos;
    std::string types;
    for (const auto& t : table_types) types += (types.empty() ? "'" : ",'") + t + "'";
    AdoRecordset schema;
    int result = 0;
    try {
        schema.OpenSchemaTables(*ds.connection, types);
        while (!schema.EndOfFile()) {
            std::string type, name, owner;
            schema.GetCollect("TABLE_TYPE").to_text(type);
            for (const auto& wanted : table_types) {
                if (type != wanted) continue;
                TableInfo info;
                schema.GetCollect("TABLE_NAME").to_text(info.table_name);
                info.table_type = type;
                _variant_t s = schema.GetCollect("TABLE_SCHEMA");
                if (oracle && !s.is_empty_or_null()) s.to_text(info.table_schema);
                out->push_back(info);
                break;
            }
            schema.MoveNext();
        }
    } catch (const _com_error& e) {
        // A listing that failed is reported as a failure, not as an empty success.
        show_com_error(e, "ODBC failed!");
        result = 1;
    }
    if (schema.State() == AdoRecordset::adStateOpen) schema.Close();
    ds.cut_connection();
    return result;
}

std::string CEachDataBase_ODBC::modify_table_name(const std::string& source_name) {
    return OutsideQuery::modify_table_name(source_name);
}

std::string CEachDataBase_ODBC::get_table_name(const CEachTable* table) const {
    if (!table) return {};
    std::string n = table->info.table_name;
    if (driver.find("Text Driver") != std::string::npos) {
        for (std::size_t p = n.find("_txt"); p != std::string::npos; p = n.find("_txt", p + 4)) n.replace(p, 4, ".txt");
    }
    return n;
}

int CEachDataBase_ODBC::Judge_join_condition_is_rounded() const { return OutsideQuery::judge_rounded(*this); }

int CEachDataBase_ODBC::_get_column_size(const CEachTable* table, int* count) {
    int r = connection.setup_recordset(OutsideQuery::table_select(*table, dialect()));
    if (r != 0) return r;
    *count = static_cast<int>(connection.recordset->FieldCount());
    connection.cut_recordset();
    return 0;
}

int CEachDataBase_ODBC::init_field_name_type_size_Array(CEachTable* table) {
    if (!table) return 1;
    int count = 0;
    int r = _get_column_size(table, &count);
    if (r != 0) return r;
    std::vector<std::unique_ptr<CEachField>> fields;
    OutsideQuery::result_fields(connection, OutsideQuery::table_select(*table, dialect()), fields);
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) table->fields.push_back(std::move(fields[i]));
    return 0;
}

int CEachDataBase_ODBC::setup_sql(std::string* select, std::string* count) {
    if (!custom_sql.empty()) {
        *select = custom_sql;
        *count = OutsideQuery::custom_count(custom_sql, "Order");
        return 0;
    }
    int r = OutsideQuery::build_select(*this, sorts, dialect(), select, count);
    if (r == 0x30012)
        show_message(translate("Fail to connect to datadase: \\nConnection condition is not complete.="));
    return r;
}

int CEachDataBase_ODBC::_get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return OutsideQuery::grid_size(connection, size, select, count, "DataBase Except 11!", "DataBase Except 12!", false);
}

int CEachDataBase_ODBC::_setup_column_name_array(std::vector<std::string>& names, std::vector<std::string>& second,
                                                 const std::string& table, const std::string& field) const {
    if (!custom_sql.empty()) {
        bool opened = false;
        if (connection.connection && connection.connection->State() != AdoConnection::adStateOpen) {
            if (connection.setup_connection(connection_text) != 0) return 1;
            opened = true;
        }
        int r = connection.setup_recordset(custom_sql);
        if (r == 0) {
            for (long i = 0; i < connection.recordset->FieldCount(); ++i) names.push_back(connection.recordset->GetField(i).Name);
        }
        connection.cut_recordset();
        if (opened) connection.cut_connection();
        return r == 0 ? 0 : 1;
    }
    if (!field.empty()) {
        const CEachTable* t = GetEachTable(table);
        if (!t) return 1;
        const CEachField* f = t->GetEachFieldFromName(field);
        if (f) names.push_back(f->name);
        return 0;
    }
    if (!table.empty()) {
        const CEachTable* t = GetEachTable(table);
        if (!t) return 1;
        for (const auto& f : t->fields) {
            names.push_back(f->name);
            second.push_back(f->type);
        }
        return 0;
    }
    for (const auto& t : tables) {
        std::string prefix;
        modify_table_name_to_field(t->name, &prefix);
        for (const auto& f : t->fields) {
            names.push_back(prefix + "_" + f->name);
            second.push_back(f->type);
        }
    }
    return 0;
}

int CEachDataBase_ODBC::FetchData(int first_row) {
    row_texts.clear();
    std::vector<std::string> names, second;
    if (_setup_column_name_array(names, second, {}, {}) != 0) return 1;
    std::string header;
    for (const auto& n : names) header += n + "^~";
    row_texts[0] = header;
    std::string select, count;
    int r = setup_sql(&select, &count);
    if (r != 0) return r;
    r = connection.setup_recordset(select);
    if (r != 0) return r;
    r = OutsideQuery::read_window(*connection.recordset, row_texts, first_row, fetch_count, "DataBase Except 14!");
    connection.cut_recordset();
    return r;
}

int CEachDataBase_ODBC::fetch_table_data(int first_row, const CEachTable* table, const CEachField* field) {
    row_texts.clear();
    if (!table) return 1;
    std::string header;
    if (field) {
        header = field->name + "^~";
    } else {
        for (const auto& f : table->fields) header += f->name + "^~";
    }
    row_texts[0] = header;
    std::string select = field ? OutsideQuery::column_select(*table, *field, dialect())
                               : OutsideQuery::table_select(*table, dialect());
    int r = connection.setup_recordset(select);
    if (r != 0) return r;
    r = OutsideQuery::read_window(*connection.recordset, row_texts, first_row, fetch_count, "DataBase Except 15!");
    connection.cut_recordset();
    return r;
}

int CEachDataBase_ODBC::get_column_data(const std::string& table, const std::string& field,
                                        std::vector<std::string>& out) {
    const CEachTable* t = GetEachTable(table);
    if (!t) {
        show_message(translate("No such datasheet"));
        return 1;
    }
    const CEachField* f = t->GetEachField(field);
    if (!f) return 1;
    int r = connection.setup_recordset(OutsideQuery::column_select(*t, *f, dialect()));
    if (r != 0) {
        connection.cut_recordset();
        return r;
    }
    int result = 0;
    try {
        AdoRecordset& rs = *connection.recordset;
        while (!rs.EndOfFile()) {
            std::string text;
            _variant_t v = rs.GetCollect(0L);
            if (!v.is_empty_or_null() && v.to_text(text)) out.push_back(platform::text::trim(text));
            rs.MoveNext();
        }
    } catch (const _com_error& e) {
        show_com_error(e, "DataBase Except 13!");
        result = 1;
    }
    connection.cut_recordset();
    return result;
}

int CEachDataBase_ODBC::custom_sql_fieldlist(std::vector<std::unique_ptr<CEachField>>& out) {
    std::string select, count;
    int r = setup_sql(&select, &count);
    if (r != 0) return r;
    return OutsideQuery::result_fields(connection, select, out);
}

int CEachDataBase_ODBC::put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string&) {
    std::vector<std::string> names, second;
    _setup_column_name_array(names, second, {}, {});
    std::string select, count;
    int r = setup_sql(&select, &count);
    if (r != 0) return r;
    GridSize size;
    r = _get_gridSize(&size, select, count);
    // The count text of a custom select of several columns cannot run; its select still can.
    if (r != 0 && custom_sql.empty()) return r;
    r = connection.setup_recordset(select);
    if (r != 0) {
        connection.cut_recordset();
        return r;
    }
    r = OutsideQuery::copy_to_cache(*connection.recordset, cache, names, alias, size.columns, "DataBase Except 9!");
    connection.cut_recordset();
    return r;
}

int CEachDataBase_ODBC::put_data_to_local_database(CCtrlDatasource& jet, const std::string&) {
    std::string select, count;
    int r = setup_sql(&select, &count);
    if (r != 0) return r;
    GridSize size;
    r = _get_gridSize(&size, select, count);
    if (r != 0) return r;
    r = connection.setup_recordset(select);
    if (r != 0) {
        connection.cut_recordset();
        return r;
    }
    r = OutsideQuery::copy_to_jet(*connection.recordset, jet, alias, "DataBase Except 10 !");
    connection.cut_recordset();
    return r;
}

void CEachDataBase_ODBC::get_sort_for_template(std::vector<std::string>& out) const {
    out.clear();
    sorts.get_sortstring(out);
}

void CEachDataBase_ODBC::analysizalltable() {
    CEachDataBase_Base::analysizalltable();
    std::vector<std::string> lists[3];
    for (const auto& text : pending_sort_texts) {
        std::size_t index = 0;
        std::string token;
        for (char c : text) {
            if (c == ',' || c == ';') {
                if (index >= 3) templ::show_format_message();
                else lists[index].push_back(token);
                if (c == ',') ++index;
                token.clear();
            } else {
                token += c;
            }
        }
    }
    for (std::size_t i = 0; i < pending_sort_texts.size(); ++i) {
        // A text of fewer than three parts builds no condition.
        if (i >= lists[0].size() || i >= lists[1].size() || i >= lists[2].size()) break;
        CSort_condition* s = sorts.NewSort_condition();
        if (!s) continue;
        s->table = lists[0][i];
        s->field = lists[1][i];
        s->descending = lists[2][i] == "asc" ? 0 : 1;
    }
}

int CEachDataBase_ODBC::build_database_subtype(const std::string& text) {
    return parse_subtype(text, {&alias, &name, &driver, &source, &connection_text});
}

void CEachDataBase_ODBC::Serialize(platform::CArchive& ar) {
    CEachDataBase_Base::Serialize(ar);
    if (ar.IsStoring()) {
        ar << connection_text << data_source_name << custom_sql << driver;
    } else {
        ar >> connection_text >> data_source_name >> custom_sql >> driver;
    }
    sorts.Serialize(ar);
}

} // namespace zelfeed
