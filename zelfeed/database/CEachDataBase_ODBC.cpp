#include "zelfeed/database/CEachDataBase_ODBC.h"

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/TemplateText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CEachDataBase_ODBC, CEachDataBase_Base, 1)

namespace {

// The texts and error places of this kind in the shared steps.
const OutsideQuery::Texts kTexts = {
    .count_cut = "Order",
    .incomplete = "Fail to connect to datadase: \\nConnection condition is not complete.=",
    .grid_count = "DataBase Except 11!",
    .grid_select = "DataBase Except 12!",
    .grid_stops = false,
    .column_data = "DataBase Except 13!",
    .table_data = "DataBase Except 15!",
    .fetch_data = "DataBase Except 14!",
    .to_cache = "DataBase Except 9!",
    .to_jet = "DataBase Except 10 !",
    .cache_needs_size = true,
};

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
    guarded_db(0x366, [&] { *out = platform::clone_of(*this, 0xE800058E).release(); });
}

void CEachDataBase_ODBC::copy(void* target) const { platform::copy_checked(*this, target); }

void CEachDataBase_ODBC::copy(CEachDataBase_ODBC& t) const {
    t.kind = kind;
    t.tables.copy_from(tables);
    t.data_source_name = data_source_name;
    t.name = name;
    t.alias = alias;
    t.source = source;
    t.connection_text = connection_text;
    t.custom_sql = custom_sql;
    t.driver = driver;
    joins.copy(t.joins);
    sorts.copy(t.sorts);
    t.table_infos = table_infos;
    t.table_types = table_types;
}

void CEachDataBase_ODBC::clear() {
    CEachDataBase_Base::clear();
    sorts.clear();
}

std::string CEachDataBase_ODBC::get_source_for_template() const { return connection_text; }

std::string CEachDataBase_ODBC::get_fieldlist_for_template(const CEachTable* table) const {
    return OutsideQuery::fieldlist_for_template(table);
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

OutsideQuery::Source CEachDataBase_ODBC::outside_query() { return {*this, sorts, dialect(), kTexts}; }

int CEachDataBase_ODBC::get_driver_postfix(const std::string& driver_name, std::string* out) {
    return OutsideQuery::driver_postfix(driver_name, out);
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
    return OutsideQuery::enum_tables(table_types, text, driver_name().find("Oracle") != std::string::npos, out,
                                     "ODBC failed!");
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
    return OutsideQuery::column_count(connection, *table, dialect(), count);
}

int CEachDataBase_ODBC::init_field_name_type_size_Array(CEachTable* table) {
    if (!table) return 1;
    int count = 0;
    int r = _get_column_size(table, &count);
    if (r != 0) return r;
    return OutsideQuery::table_fields(connection, *table, dialect(), count);
}

int CEachDataBase_ODBC::setup_sql(std::string* select, std::string* count) {
    return OutsideQuery::setup_sql(outside_query(), select, count);
}

int CEachDataBase_ODBC::_get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return OutsideQuery::grid_size(outside_query(), size, select, count);
}

int CEachDataBase_ODBC::_setup_column_name_array(std::vector<std::string>& names, std::vector<std::string>& second,
                                                 const std::string& table, const std::string& field) const {
    return OutsideQuery::column_names(*this, connection_text, names, second, table, field);
}

int CEachDataBase_ODBC::FetchData(int first_row) { return OutsideQuery::fetch_data(outside_query(), first_row); }

int CEachDataBase_ODBC::fetch_table_data(int first_row, const CEachTable* table, const CEachField* field) {
    return OutsideQuery::table_data(outside_query(), first_row, table, field);
}

int CEachDataBase_ODBC::get_column_data(const std::string& table, const std::string& field,
                                        std::vector<std::string>& out) {
    return OutsideQuery::column_data(outside_query(), table, field, out);
}

int CEachDataBase_ODBC::custom_sql_fieldlist(std::vector<std::unique_ptr<CEachField>>& out) {
    return OutsideQuery::custom_fields(outside_query(), out);
}

int CEachDataBase_ODBC::put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string&) {
    return OutsideQuery::to_cache(outside_query(), cache);
}

int CEachDataBase_ODBC::put_data_to_local_database(CCtrlDatasource& jet, const std::string&) {
    return OutsideQuery::to_jet(outside_query(), jet);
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
    ar.fields(connection_text, data_source_name, custom_sql, driver, sorts);
}

} // namespace zelfeed
