#include "zelfeed/database/CEachDataBase_OLEDB.h"

#include <new>

#include "platform/text/Text.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/TemplateText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_OLEDB, CEachDataBase_Base, 1)

namespace {

// The value of a key of a connection text: after the first "=" that follows the key, up to the
// next ";" or the end (quoted values kept whole).
bool value_of(const std::string& text, const char* key, std::string* out) {
    std::size_t k = text.find(key);
    if (k == std::string::npos) return false;
    conntext::Pairs p = conntext::parse(text.substr(k));
    *out = p.empty() ? std::string() : p.front().second;
    return true;
}

} // namespace

CEachDataBase_OLEDB::CEachDataBase_OLEDB() { kind = 4; }
CEachDataBase_OLEDB::~CEachDataBase_OLEDB() { clear(); }

int CEachDataBase_OLEDB::open() { return 0; }
int CEachDataBase_OLEDB::close() { return 0; }

CEachDataBase_OLEDB* CEachDataBase_OLEDB::make_same() const {
    CEachDataBase_OLEDB* out = nullptr;
    guarded_db(0x36e, [&] {
        out = new (std::nothrow) CEachDataBase_OLEDB;
        if (!out) platform::throw_code(0xE800058F);
    });
    return out;
}

void CEachDataBase_OLEDB::clone(CEachDataBase_Base** out) const {
    CEachDataBase_OLEDB* d = make_same();
    if (!d) return;
    copy(d);
    *out = d;
}

void CEachDataBase_OLEDB::copy(void* target) const {
    auto* t = static_cast<CEachDataBase_OLEDB*>(target);
    if (t == this) return;
    t->kind = kind;
    copy_tables_into(*t);
    t->provider = provider;
    t->name = name;
    t->alias = alias;
    t->source = source;
    t->connection_text = connection_text;
    t->custom_sql = custom_sql;
    joins.copy(&t->joins);
    sorts.copy(&t->sorts);
    t->table_infos = table_infos;
    t->table_types = table_types;
}

void CEachDataBase_OLEDB::clear() {
    CEachDataBase_Base::clear();
    sorts.clear();
}

std::string CEachDataBase_OLEDB::get_source_for_template() const { return connection_text; }

std::string CEachDataBase_OLEDB::get_fieldlist_for_template(const CEachTable* table) const {
    std::string out;
    if (!table) return out;
    for (const auto& f : table->fields) {
        if (f) out += f->second_name + "," + f->type + "," + f->size + ",1;";
    }
    return out;
}

int CEachDataBase_OLEDB::setup_connection() { return connection.setup_connection(connection_text); }
int CEachDataBase_OLEDB::cut_connection() { return connection.cut_connection(); }
int CEachDataBase_OLEDB::setup_recordset(const std::string& sql) { return connection.setup_recordset(sql); }
int CEachDataBase_OLEDB::cut_recordset() { return connection.cut_recordset(); }

std::string CEachDataBase_OLEDB::get_database_subtypeascii() const {
    return alias + "^~" + name + "^~" + provider + "^~" + source + "^~" + connection_text + "^~";
}

int CEachDataBase_OLEDB::get_custom_sql(std::string& out) const {
    out = custom_sql;
    return 0;
}

bool CEachDataBase_OLEDB::oracle_family() const {
    return provider.find("Oracle") != std::string::npos || provider.find("MSDAORA") != std::string::npos ||
           provider.find("MSDASQL.1") != std::string::npos;
}

bool CEachDataBase_OLEDB::sql_server_family() const {
    return provider.find("Sql") != std::string::npos || provider.find("SQL") != std::string::npos;
}

OutsideQuery::Dialect CEachDataBase_OLEDB::dialect() const {
    OutsideQuery::Dialect d;
    d.no_graves = sql_server_family();
    d.oracle = oracle_family();
    d.oracle_keeps_dollar = true;
    return d;
}

int CEachDataBase_OLEDB::get_setting_from_wizard(const std::string&, const std::string&) {
    std::string v;
    if (value_of(connection_text, "Initial Catalog", &v) || value_of(connection_text, "Data Source", &v)) source = v;
    return 0;
}

int CEachDataBase_OLEDB::get_database_from_connStr(std::string* out, const std::string& text) {
    std::string v;
    if (value_of(text, "Initial Catalog", &v)) {
        std::size_t slash = v.rfind('\\');
        if (slash == std::string::npos) slash = v.rfind('/');
        if (slash == std::string::npos) {
            *out = v;
            return 0;
        }
        v = v.substr(slash + 1);
    } else if (value_of(text, "Data Source", &v)) {
        std::size_t slash = v.find_last_of("\\/");
        if (slash != std::string::npos) v = v.substr(slash + 1);
    } else {
        return 0;
    }
    std::size_t dot = v.rfind('.');
    *out = dot == std::string::npos ? v : v.substr(0, dot);
    return 0;
}

int CEachDataBase_OLEDB::get_driver(const std::string&, std::string* out) const {
    *out = provider;
    return 0;
}

int CEachDataBase_OLEDB::get_driver_postfix(const std::string& description, std::string* out) {
    for (std::size_t i = 1; i < description.size(); ++i) {
        if (description[i] != '*') continue;
        std::size_t end = description.find_first_of(",; )", i);
        if (end == std::string::npos) continue;
        *out += description.substr(i, end - i);
    }
    return 0;
}

std::string CEachDataBase_OLEDB::modify_table_name(const std::string& table_name) {
    return OutsideQuery::modify_table_name(table_name);
}

int CEachDataBase_OLEDB::enum_tables_in_database(const std::string& text, std::vector<TableInfo>* out) {
    CCtrlDatasource ds;
    if (ds.setup_connection(text) != 0) return 1;
    out->clear();
    int result = 0;
    std::string types;
    for (const auto& t : table_types) types += (types.empty() ? "'" : ",'") + t + "'";
    AdoRecordset schema;
    try {
        schema.OpenSchemaTables(*ds.connection, types);
        while (!schema.EndOfFile()) {
            std::string type;
            schema.GetCollect("TABLE_TYPE").to_text(type);
            for (const auto& wanted : table_types) {
                if (type != wanted) continue;
                TableInfo info;
                schema.GetCollect("TABLE_NAME").to_text(info.table_name);
                info.table_type = type;
                _variant_t s = schema.GetCollect("TABLE_SCHEMA");
                if (oracle_family() && !s.is_empty_or_null()) s.to_text(info.table_schema);
                out->push_back(info);
                break;
            }
            schema.MoveNext();
        }
    } catch (const _com_error& e) {
        show_com_error(e, "OLE DB failed!!");
        result = 1;
    }
    if (schema.State() == AdoRecordset::adStateOpen) schema.Close();
    ds.cut_connection();
    return result;
}

int CEachDataBase_OLEDB::Judge_join_condition_is_rounded() const { return OutsideQuery::judge_rounded(*this); }

int CEachDataBase_OLEDB::_get_column_size(const CEachTable* table, int* count) {
    int r = connection.setup_recordset(OutsideQuery::table_select(*table, dialect()));
    if (r != 0) return r;
    *count = static_cast<int>(connection.recordset->FieldCount());
    connection.cut_recordset();
    return 0;
}

int CEachDataBase_OLEDB::init_field_name_type_size_Array(CEachTable* table) {
    if (!table) return 1;
    int count = 0;
    if (_get_column_size(table, &count) != 0) return 1;
    std::vector<std::unique_ptr<CEachField>> fields;
    OutsideQuery::result_fields(connection, OutsideQuery::table_select(*table, dialect()), fields);
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) table->fields.push_back(std::move(fields[i]));
    return 0;
}

int CEachDataBase_OLEDB::setup_sql(std::string* select, std::string* count) {
    if (!custom_sql.empty()) {
        *select = custom_sql;
        *count = OutsideQuery::custom_count(custom_sql, "Order By");
        return 0;
    }
    int r = OutsideQuery::build_select(*this, sorts, dialect(), select, count);
    if (r == 0x30012) show_message(translate("Fail to connect to datadase: \\nConnection condition is not complete."));
    return r;
}

int CEachDataBase_OLEDB::_get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return OutsideQuery::grid_size(connection, size, select, count, "DataBase Except 18!", "DataBase Except 19!", true);
}

int CEachDataBase_OLEDB::_setup_column_name_array(std::vector<std::string>& names, std::vector<std::string>& second,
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

int CEachDataBase_OLEDB::get_column_data(const std::string& table, const std::string& field,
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
        show_com_error(e, "DataBase Except 20!");
        result = 1;
    }
    connection.cut_recordset();
    return result;
}

int CEachDataBase_OLEDB::fetch_table_data(int first_row, const CEachTable* table, const CEachField* field) {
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
    r = OutsideQuery::read_window(*connection.recordset, row_texts, first_row, fetch_count, "DataBase Except 21!");
    connection.cut_recordset();
    return r;
}

int CEachDataBase_OLEDB::FetchData(int first_row) {
    row_texts.clear();
    std::vector<std::string> names, second;
    int r = _setup_column_name_array(names, second, {}, {});
    if (r != 0) return r;
    std::string header;
    for (const auto& n : names) header += n + "^~";
    row_texts[0] = header;
    std::string select, count;
    r = setup_sql(&select, &count);
    if (r != 0) return r;
    r = connection.setup_recordset(select);
    if (r != 0) return r;
    r = OutsideQuery::read_window(*connection.recordset, row_texts, first_row, fetch_count, "DataBase Except 22!");
    connection.cut_recordset();
    return r;
}

int CEachDataBase_OLEDB::custom_sql_fieldlist(std::vector<std::unique_ptr<CEachField>>& out) {
    std::string select, count;
    int r = setup_sql(&select, &count);
    if (r != 0) return r;
    return OutsideQuery::result_fields(connection, select, out);
}

int CEachDataBase_OLEDB::put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string&) {
    std::vector<std::string> names, second;
    _setup_column_name_array(names, second, {}, {});
    std::string select, count;
    int r = setup_sql(&select, &count);
    if (r != 0) return r;
    GridSize size;
    _get_gridSize(&size, select, count);
    r = connection.setup_recordset(select);
    if (r != 0) {
        connection.cut_recordset();
        return r;
    }
    r = OutsideQuery::copy_to_cache(*connection.recordset, cache, names, alias, size.columns, "DataBase Except 16!");
    connection.cut_recordset();
    return r;
}

int CEachDataBase_OLEDB::put_data_to_local_database(CCtrlDatasource& jet, const std::string&) {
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
    r = OutsideQuery::copy_to_jet(*connection.recordset, jet, alias, "DataBase Except 17!");
    connection.cut_recordset();
    return r;
}

void CEachDataBase_OLEDB::get_sort_for_template(std::vector<std::string>& out) const {
    out.clear();
    sorts.get_sortstring(out);
}

void CEachDataBase_OLEDB::analysizalltable() {
    CEachDataBase_Base::analysizalltable();
    for (const auto& text : pending_sort_texts) {
        std::vector<std::string> parts;
        std::string token;
        bool shown = false;
        for (char c : text) {
            if (c == ',' || c == ';') {
                if (parts.size() >= 3) {
                    if (!shown) templ::show_format_message();
                    shown = true;
                } else {
                    parts.push_back(token);
                }
                token.clear();
            } else {
                token += c;
            }
        }
        if (parts.size() < 3) continue;
        CSort_condition* s = sorts.NewSort_condition();
        if (!s) continue;
        s->table = parts[0];
        s->field = parts[1];
        s->descending = parts[2] == "asc" ? 0 : 1;
    }
}

int CEachDataBase_OLEDB::build_database_subtype(const std::string& text) {
    return parse_subtype(text, {&alias, &name, &provider, &source, &connection_text});
}

void CEachDataBase_OLEDB::Serialize(platform::CArchive& ar) {
    CEachDataBase_Base::Serialize(ar);
    if (ar.IsStoring()) {
        ar << connection_text << provider << custom_sql;
    } else {
        ar >> connection_text >> provider >> custom_sql;
    }
    sorts.Serialize(ar);
}

} // namespace zelfeed
