#include "zelfeed/database/CEachDataBase_Sql.h"

#include "zelfeed/database/CCtrlDatasource.h"

namespace zelfeed {

CEachDataBase_Sql::~CEachDataBase_Sql() { clear(); }

void CEachDataBase_Sql::clear() {
    CEachDataBase_Base::clear();
    sorts.clear();
}

std::string CEachDataBase_Sql::get_source_for_template() const { return connection_text; }

std::string CEachDataBase_Sql::get_fieldlist_for_template(const CEachTable* table) const {
    return OutsideQuery::fieldlist_for_template(table);
}

int CEachDataBase_Sql::setup_connection() { return connection.setup_connection(connection_text); }
int CEachDataBase_Sql::cut_connection() { return connection.cut_connection(); }

std::string CEachDataBase_Sql::read_failure() const {
    CCtrlDatasource test;
    if (test.setup_connection(connection_text) == 0) {
        test.cut_connection();
        return {};
    }
    const std::string why = test.last_error().empty() ? "The data source cannot be connected." : test.last_error();
    return get_database_alias() + ": " + why;
}
int CEachDataBase_Sql::setup_recordset(const std::string& sql) { return connection.setup_recordset(sql); }
int CEachDataBase_Sql::cut_recordset() { return connection.cut_recordset(); }

std::string CEachDataBase_Sql::get_database_subtypeascii() const {
    return alias + "^~" + name + "^~" + driver_text() + "^~" + source + "^~" + connection_text + "^~";
}

int CEachDataBase_Sql::get_custom_sql(std::string& out) const {
    out = custom_sql;
    return 0;
}

std::string CEachDataBase_Sql::reported_dbms() const {
    return connection.connection ? connection.connection->DbmsName() : std::string();
}

OutsideQuery::Source CEachDataBase_Sql::outside_query() { return {*this, sorts, dialect(), texts()}; }

int CEachDataBase_Sql::get_driver_postfix(const std::string& description, std::string* out) {
    return OutsideQuery::driver_postfix(description, out);
}

std::string CEachDataBase_Sql::modify_table_name(const std::string& source_name) {
    return OutsideQuery::modify_table_name(source_name);
}

int CEachDataBase_Sql::enum_tables_in_database(const std::string& text, std::vector<TableInfo>* out) {
    return OutsideQuery::enum_tables(table_types, text, driver_text(), out, texts().enum_tables);
}

int CEachDataBase_Sql::Judge_join_condition_is_rounded() const { return OutsideQuery::judge_rounded(*this); }

int CEachDataBase_Sql::_get_column_size(const CEachTable* table, int* count) {
    return OutsideQuery::column_count(connection, *table, dialect(), count);
}

int CEachDataBase_Sql::init_field_name_type_size_Array(CEachTable* table) {
    if (!table) return 1;
    int count = 0;
    int r = _get_column_size(table, &count);
    if (r != 0) return texts().fields_fail_with_one ? 1 : r;
    return OutsideQuery::table_fields(connection, *table, dialect(), count);
}

int CEachDataBase_Sql::setup_sql(std::string* select, std::string* count) {
    return OutsideQuery::setup_sql(outside_query(), select, count);
}

std::string CEachDataBase_Sql::table_select(const TableInfo& table) const {
    return OutsideQuery::table_select(table, dialect());
}

std::string CEachDataBase_Sql::column_select(const TableInfo& table, const std::string& column) const {
    return OutsideQuery::column_select(table, column, dialect());
}

std::string CEachDataBase_Sql::table_count(const TableInfo& table) const {
    return OutsideQuery::table_count(table, dialect());
}

int CEachDataBase_Sql::_get_gridSize(GridSize* size, const std::string& select, const std::string& count) {
    return OutsideQuery::grid_size(outside_query(), size, select, count);
}

int CEachDataBase_Sql::_setup_column_name_array(std::vector<std::string>& names, std::vector<std::string>& second,
                                                const std::string& table, const std::string& field) const {
    return OutsideQuery::column_names(*this, connection_text, names, second, table, field);
}

int CEachDataBase_Sql::FetchData(int first_row) { return OutsideQuery::fetch_data(outside_query(), first_row); }

int CEachDataBase_Sql::fetch_table_data(int first_row, const CEachTable* table, const CEachField* field) {
    return OutsideQuery::table_data(outside_query(), first_row, table, field);
}

int CEachDataBase_Sql::get_column_data(const std::string& table, const std::string& field,
                                       std::vector<std::string>& out) {
    return OutsideQuery::column_data(outside_query(), table, field, out);
}

int CEachDataBase_Sql::custom_sql_fieldlist(std::vector<std::unique_ptr<CEachField>>& out) {
    return OutsideQuery::custom_fields(outside_query(), out);
}

int CEachDataBase_Sql::put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string&) {
    return OutsideQuery::to_cache(outside_query(), cache);
}

int CEachDataBase_Sql::put_data_to_local_database(CCtrlDatasource& jet, const std::string&) {
    return OutsideQuery::to_jet(outside_query(), jet);
}

void CEachDataBase_Sql::get_sort_for_template(std::vector<std::string>& out) const {
    out.clear();
    sorts.get_sortstring(out);
}

} // namespace zelfeed
