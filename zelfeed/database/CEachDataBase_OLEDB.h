#pragma once
#include <string>
#include <vector>

#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/CSort_conditionArray.h"
#include "zelfeed/database/OutsideQuery.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 4: a database reached through an OLE DB provider's connection text; the base of
// the Access, Excel, SQL Server and Oracle kinds, which differ only by kind and provider.
class ZELFEED_EXPORT CEachDataBase_OLEDB : public CEachDataBase_Base {
    DECLARE_SERIAL(CEachDataBase_OLEDB)
public:
    CEachDataBase_OLEDB();
    ~CEachDataBase_OLEDB() override;

    std::string provider;         // chooses the SQL forms (Oracle and SQL Server families)
    std::string connection_text;  // the OLE DB connection text
    CSort_conditionArray sorts;

    int open() override;
    int close() override;
    void clone(CEachDataBase_Base** out) const override;
    // A deep copy into the target, a database of this object's own class (another gets nothing).
    void copy(void* target) const override;
    void copy(CEachDataBase_OLEDB& target) const;
    void clear() override;
    std::string get_source_for_template() const override;
    std::string get_fieldlist_for_template(const CEachTable* table) const override;
    int setup_connection() override;
    int cut_connection() override;
    std::string get_database_subtypeascii() const override;
    int get_custom_sql(std::string& out) const override;
    int fetch_table_data(int first_row, const CEachTable* table, const CEachField* field) override;
    int _setup_column_name_array(std::vector<std::string>& names, std::vector<std::string>& second,
                                 const std::string& table, const std::string& field) const override;
    int FetchData(int first_row) override;
    int get_column_data(const std::string& table, const std::string& field, std::vector<std::string>& out) override;
    int init_field_name_type_size_Array(CEachTable* table) override;
    int get_setting_from_wizard(const std::string& setting, const std::string& second) override;
    int put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string& source_text) override;
    int put_data_to_local_database(CCtrlDatasource& jet, const std::string& source_text) override;
    void get_sort_for_template(std::vector<std::string>& out) const override;
    void analysizalltable() override;
    int build_database_subtype(const std::string& text) override;
    int custom_sql_fieldlist(std::vector<std::unique_ptr<CEachField>>& out) override;

    int setup_recordset(const std::string& sql);
    int cut_recordset();
    // The database name of a connection text ("Initial Catalog", else the stem of "Data Source").
    static int get_database_from_connStr(std::string* out, const std::string& text);
    int get_driver(const std::string& unused, std::string* out) const;
    static int get_driver_postfix(const std::string& description, std::string* out);
    static std::string modify_table_name(const std::string& table_name);
    int enum_tables_in_database(const std::string& text, std::vector<TableInfo>* out);
    int setup_sql(std::string* select, std::string* count);
    int _get_gridSize(GridSize* size, const std::string& select, const std::string& count);
    int Judge_join_condition_is_rounded() const;
    bool oracle_family() const;
    bool sql_server_family() const;

    void Serialize(platform::CArchive& ar) override;

protected:
    // A new object of the same class, or null after the failure was shown.
    virtual CEachDataBase_OLEDB* make_same() const;
    // A new object of class `cls` made under the handler `location`; `code` is thrown (and shown)
    // when it cannot be allocated, and the result is then null.
    static CEachDataBase_OLEDB* make_guarded(const platform::CRuntimeClass* cls, std::uint32_t location,
                                             std::uint32_t code);

private:
    int _get_column_size(const CEachTable* table, int* count);
    OutsideQuery::Dialect dialect() const;
    OutsideQuery::Source outside_query();
};

} // namespace zelfeed
