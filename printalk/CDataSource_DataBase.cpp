#include "printalk/CDataSource_DataBase.h"

#include "printalk/CAllDataBaseEx.h"

namespace printalk {

IMPLEMENT_DYNAMIC(CDataSource_DataBase, CDataSourceBase)

CDataSource_DataBase::~CDataSource_DataBase() = default;

void CDataSource_DataBase::set_database(CAllDataBaseEx* db) {
    database = db;
    if (database) database->in_use = 1;
}

void CDataSource_DataBase::parse_settings(const std::string& settings) {
    std::string gathered;
    for (char c : settings) {
        if (c == ',') {
            table_part = gathered;
            gathered.clear();
        } else {
            gathered += c;
        }
    }
    if (!gathered.empty()) column_name = gathered;
}

std::string CDataSource_DataBase::get_value_text(const ObjectList&) {
    return database ? database->column_value(column_name) : std::string();
}

std::string CDataSource_DataBase::get_text() { return get_value_text({}); }

std::string CDataSource_DataBase::get_print_text(const ObjectList& objects) {
    std::string t = get_value_text(objects);
    int on = 0;
    is_serial(&on);
    return on ? counted(t, Counting::DataBase) : t;
}

} // namespace printalk
