#include "zelfeed/database/CEachTable.h"

#include "platform/archive/TypedCopy.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/TemplateText.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CEachTable, CObject, 1)

CEachTable::CEachTable() = default;
CEachTable::~CEachTable() { clear(); }

void CEachTable::clear() {
    searches.clear();
    if (connection.recordset && connection.recordset->State() == AdoRecordset::adStateOpen) connection.cut_recordset();
    if (connection.connection) connection.cut_connection();
    fields.clear();
}

void CEachTable::ReleaseSelf() { delete this; }

void CEachTable::clone(CEachTable** out) const { *out = platform::clone_of(*this, 0xE8000590).release(); }

void CEachTable::copy(void* target) const { platform::copy_checked(*this, target); }

void CEachTable::copy(CEachTable& t) const {
    t.name = name;
    t.info = info;
    t.fields.copy_from(fields);
    searches.copy(t.searches);
}

CEachField* CEachTable::GetEachField(const std::string& field_name) const {
    for (const auto& f : fields)
        if (f && f->name == field_name) return f.get();
    return nullptr;
}

CEachField* CEachTable::GetEachFieldFromName(const std::string& second_name) const {
    for (const auto& f : fields)
        if (f && f->second_name == second_name) return f.get();
    return nullptr;
}

int CEachTable::get_field_name_from_search_condition(const CSearch_condition* condition, std::string* out) const {
    const CEachField* f = condition ? GetEachField(condition->field) : nullptr;
    if (!f) return 1;
    // A column of a blank name (field "F<n>") is named by its blank name, as a sort names it.
    *out = f->second_name;
    return 0;
}

std::string CEachTable::get_content_for_template() const {
    return name + "," + info.table_name + "," + info.table_schema + "," + info.table_type + ";";
}

int CEachTable::build_content_from_template(const std::string& text) {
    templ::read_content(text, {&name, &info.table_name, &info.table_schema, &info.table_type});
    return 0;
}

void CEachTable::set_message(int part, const std::string& text) {
    if (part == 0) build_content_from_template(text);
    else if (part == 1) pending_search_texts.push_back(text);
}

void CEachTable::get_search_for_template(std::vector<std::string>& out) const {
    out.clear();
    searches.get_searchstring(out);
}

int CEachTable::_convert_operate(const std::string& name, std::string& out) {
    return templ::convert_operator(name, out);
}

void CEachTable::analysizalltable() {
    for (const auto& text : pending_search_texts) {
        for (auto& r : templ::read_records(text, 4, false)) {
            _convert_operate(r[1], r[1]);
            CSearch_condition* c = searches.NewSearch_condition();
            if (!c) continue;
            c->field = r[0];
            c->operate = r[1];
            c->value = r[2];
            c->connective = r[3];
        }
    }
}

void CEachTable::Serialize(platform::CArchive& ar) {
    ar.fields(searches, fields, name, info.table_name, info.table_schema, info.table_type);
}

} // namespace zelfeed
