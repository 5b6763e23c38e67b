#include "zelfeed/database/CEachDataBase_OLEDB.h"

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/TemplateText.h"

namespace zelfeed {

IMPLEMENT_SERIAL(CEachDataBase_OLEDB, CEachDataBase_Base, 1)

namespace {

// The texts and error places of this kind in the shared steps.
const OutsideQuery::Texts kOledbTexts = {
    .incomplete = "Fail to connect to datadase: \\nConnection condition is not complete.",
    .grid_count = "DataBase Except 18!",
    .grid_select = "DataBase Except 19!",
    .grid_stops = true,
    .column_data = "DataBase Except 20!",
    .table_data = "DataBase Except 21!",
    .fetch_data = "DataBase Except 22!",
    .to_cache = "DataBase Except 16!",
    .to_jet = "DataBase Except 17!",
    .cache_needs_size = false,
    .enum_tables = "OLE DB failed!!",
    .fields_fail_with_one = true,
};

// The value of a whole key of a connection text (any case; quoted values kept whole).
bool value_of(const std::string& text, const char* key, std::string* out) {
    return conntext::key_value(text, key, out);
}

} // namespace

CEachDataBase_OLEDB::CEachDataBase_OLEDB() { kind = 4; }
CEachDataBase_OLEDB::~CEachDataBase_OLEDB() = default;

CEachDataBase_OLEDB* CEachDataBase_OLEDB::make_guarded(const platform::CRuntimeClass* cls, std::uint32_t location,
                                                       std::uint32_t code) {
    CEachDataBase_OLEDB* out = nullptr;
    guarded_db(location, [&] {
        out = static_cast<CEachDataBase_OLEDB*>(platform::on_bad_alloc(code, [&] { return cls->CreateObject(); }));
    });
    return out;
}

CEachDataBase_OLEDB* CEachDataBase_OLEDB::make_same() const {
    return make_guarded(RUNTIME_CLASS(CEachDataBase_OLEDB), 0x36e, 0xE800058F);
}

// Only the creation is guarded; a failure while copying reaches the caller.
void CEachDataBase_OLEDB::clone(CEachDataBase_Base** out) const {
    std::unique_ptr<CEachDataBase_OLEDB> d(make_same());
    if (!d) return;
    copy(*d);
    *out = d.release();
}

void CEachDataBase_OLEDB::copy(void* target) const { platform::copy_checked(*this, target); }

void CEachDataBase_OLEDB::copy(CEachDataBase_OLEDB& t) const {
    t.kind = kind;
    t.tables.copy_from(tables);
    t.provider = provider;
    t.name = name;
    t.alias = alias;
    t.source = source;
    t.connection_text = connection_text;
    t.custom_sql = custom_sql;
    joins.copy(t.joins);
    sorts.copy(t.sorts);
    t.table_infos = table_infos;
    t.table_types = table_types;
}

OutsideQuery::Dialect CEachDataBase_OLEDB::dialect() const {
    // The Access and Excel kinds, and any text of the Jet providers, are Jet's whatever reads their
    // files here; the others are of the database their connection reports.
    std::string named;
    value_of(connection_text, "Provider", &named);
    const SqlDialect& jet = sql_dialect_family("Jet");
    const bool jet_text = kind == 0 || kind == 1 || &sql_dialect(named) == &jet;
    return {.family = jet_text ? &jet : &sql_dialect_of_connection(reported_dbms(), provider),
            .oracle_keeps_dollar = true};
}

const OutsideQuery::Texts& CEachDataBase_OLEDB::texts() const { return kOledbTexts; }

std::string CEachDataBase_OLEDB::driver_text() const { return provider; }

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
    ar.fields(connection_text, provider, custom_sql, sorts);
}

} // namespace zelfeed
