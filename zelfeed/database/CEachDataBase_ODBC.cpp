#include "zelfeed/database/CEachDataBase_ODBC.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/TemplateText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CEachDataBase_ODBC, CEachDataBase_Base, 1)

namespace {

// The texts and error places of this kind in the shared steps.
const OutsideQuery::Texts kOdbcTexts = {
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
    .enum_tables = "ODBC failed!",
    .fields_fail_with_one = false,
};

} // namespace

CEachDataBase_ODBC::CEachDataBase_ODBC() { kind = 5; }
CEachDataBase_ODBC::CEachDataBase_ODBC(const DsnMap* map) : dsn_map(map) { kind = 5; }
CEachDataBase_ODBC::~CEachDataBase_ODBC() = default;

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

int CEachDataBase_ODBC::get_driver(const std::string& dsn, std::string* out) const {
    if (dsn_map) {
        auto it = dsn_map->find(dsn);
        if (it != dsn_map->end()) *out = it->second;
    } else {
        *out = driver;
    }
    return 0;
}

std::string CEachDataBase_ODBC::driver_text() const {
    std::string d;
    get_driver(data_source_name, &d);
    return d;
}

OutsideQuery::Dialect CEachDataBase_ODBC::dialect() const {
    return {.family = &sql_dialect_of_connection(reported_dbms(), driver_text())};
}

const OutsideQuery::Texts& CEachDataBase_ODBC::texts() const { return kOdbcTexts; }

int CEachDataBase_ODBC::build_connection_sqlstr(const std::string& reported, std::string driver_name, std::string* out,
                                                const std::string& catalog) {
    // Keys are whole keys of the text, in any case (drivers report "Database" as well as
    // "DATABASE"); a value is read by the text's grammar, so a password holding "DATABASE=x" or a
    // key holding "DSN" ("FILEDSN") is never taken for another key.
    const conntext::Pairs pairs = conntext::parse(reported);
    auto has = [&](const char* key) {
        bool found = false;
        conntext::find(pairs, key, &found);
        return found;
    };
    auto value = [&](const char* key) { return conntext::find(pairs, key); };
    auto q = [](const std::string& v) { return conntext::quote_value(v); };
    const std::string user = value("UID");
    const std::string password = value("PWD");
    // A file data source is named by its file: the driver manager reports it under "FILEDSN" (and
    // some drivers an empty "DSN" beside it).
    const bool file_source = !value("FILEDSN").empty() && value("DSN").empty();
    const bool has_dsn = file_source || has("DSN");

    // A text that names no database: the one the connection is in, else SQL Server's own.
    const std::string database = has("DATABASE") ? value("DATABASE") : !catalog.empty() ? catalog : "master";
    auto server_form = [&](const std::string& name_key, const std::string& name) {
        if (!password.empty() && !user.empty())
            return name_key + "=" + q(name) + ";DATABASE=" + q(database) + ";PWD=" + q(password) + ";UID=" + q(user) +
                   ";";
        return name_key + "=" + q(name) + ";DATABASE=" + q(database) + ";Trusted_Connection=yes";
    };
    auto file_form = [&](const std::string& file) {
        if (has("FILEDSN") && driver_name.empty()) driver_name = value("Driver");
        if (!password.empty() && !user.empty())
            return "Driver={" + driver_name + "};DBQ=" + q(file) + ";UID=" + q(user) + ";PWD=" + q(password);
        return "Driver={" + driver_name + "};DBQ=" + q(file) + ";\"\";\"\"";
    };

    // A data source whose text names neither its database nor a file (MariaDB's driver reports
    // "DSN=x;" alone) is the database its connection is in.
    const bool in_catalog = !catalog.empty() && !has("DBQ") && !has("DefaultDir");
    if (has_dsn && (has("DATABASE") || driver_name.find("SQL Server") != std::string::npos || in_catalog)) {
        *out = file_source ? server_form("FILEDSN", value("FILEDSN")) : server_form("DSN", value("DSN"));
    } else if (has("DATABASE") && has("WSID")) {
        *out = server_form("DSN", driver_name);
    } else if (has("DBQ")) {
        *out = file_form(value("DBQ"));
    } else if (has("DefaultDir")) {
        *out = file_form(value("DefaultDir"));
    } else {
        return kConnectionTextUnknown;
    }
    return 0;
}

int CEachDataBase_ODBC::setup_connection_sqlstr(std::string* out, const std::string& chosen, std::string* why) {
    // A chosen file data source comes as a connection text naming "FILEDSN"; anything else is a
    // data source name.
    bool file_source = false;
    conntext::find(conntext::parse(chosen), "FILEDSN", &file_source);
    std::string text = file_source ? chosen : "DSN=" + conntext::quote_value(chosen) + ";";
    AdoConnection c;
    if (!com_guarded([&] { c.Open(text); },
                     [&](const _com_error& e) {
                         if (why) *why = conntext::mask_passwords(e.Description());
                     }))
        return 1;
    std::string reported = c.ConnectionString();
    const std::string catalog = c.CurrentCatalog();
    c.Close();
    std::string d;
    get_driver(chosen, &d);
    std::string built;
    int r = build_connection_sqlstr(reported, d, &built, catalog);
    if (r != 0) return r;
    *out = built;
    return 0;
}

int CEachDataBase_ODBC::get_setting_from_wizard(const std::string&, const std::string&) {
    // The database's name: its "DATABASE", else its "DBQ", else its "DefaultDir" (whole keys).
    const conntext::Pairs pairs = conntext::parse(connection_text);
    for (const char* key : {"DATABASE", "DBQ", "DefaultDir"}) {
        bool found = false;
        std::string s = conntext::find(pairs, key, &found);
        if (found) {
            source = s;
            break;
        }
    }
    return 0;
}

std::string CEachDataBase_ODBC::get_table_name(const CEachTable* table) const {
    if (!table) return {};
    std::string n = table->info.table_name;
    if (driver.find("Text Driver") != std::string::npos) {
        for (std::size_t p = n.find("_txt"); p != std::string::npos; p = n.find("_txt", p + 4)) n.replace(p, 4, ".txt");
    }
    return n;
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
