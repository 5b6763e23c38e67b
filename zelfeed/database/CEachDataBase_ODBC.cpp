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
    .enum_tables = "ODBC failed!",
    .fields_fail_with_one = false,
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
    std::string d = driver_text();
    OutsideQuery::Dialect out;
    out.no_graves = d.find("SQL") != std::string::npos;
    out.oracle = d.find("Oracle") != std::string::npos;
    return out;
}

const OutsideQuery::Texts& CEachDataBase_ODBC::texts() const { return kOdbcTexts; }

int CEachDataBase_ODBC::build_connection_sqlstr(const std::string& reported, std::string driver_name,
                                                std::string* out) {
    // ODBC keys are not case-sensitive: drivers report "Database" as well as "DATABASE".
    auto find = [&](const char* key) {
        const std::string_view k(key);
        auto it = std::search(reported.begin(), reported.end(), k.begin(), k.end(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        });
        return it == reported.end() ? std::string::npos : static_cast<std::size_t>(it - reported.begin());
    };
    auto has = [&](const char* key) { return find(key) != std::string::npos; };
    auto value = [&](const char* key) {
        std::string v;
        const std::size_t at = find(key);
        if (at != std::string::npos)
            conntext::key_value(std::string_view(reported).substr(at), reported.substr(at, std::strlen(key)), &v);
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
            std::size_t d = find("Driver");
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
            *out =
                "DSN=" + q(driver_name) + ";DATABASE=" + q(database) + ";PWD=" + q(password) + ";UID=" + q(user) + ";";
        else *out = "DSN=" + q(driver_name) + ";DATABASE=" + q(database) + ";Trusted_Connection=yes";
    } else if (has("DBQ")) {
        *out = file_form(value("DBQ"));
    } else if (has("DefaultDir")) {
        *out = file_form(value("DefaultDir"));
    } else {
        return kConnectionTextUnknown;
    }
    return 0;
}

int CEachDataBase_ODBC::setup_connection_sqlstr(std::string* out, const std::string& chosen) {
    std::string text =
        chosen.find("FileDSN") != std::string::npos ? chosen : "DSN=" + conntext::quote_value(chosen) + ";";
    AdoConnection c;
    if (!com_guarded([&] { c.Open(text); }, ignored)) return 1;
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
