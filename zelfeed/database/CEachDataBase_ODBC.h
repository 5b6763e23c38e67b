#pragma once
#include <map>
#include <string>
#include <vector>

#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/CSort_conditionArray.h"
#include "zelfeed/database/OutsideQuery.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 5: any ODBC data source of the machine, reached with an ODBC connection text.
class ZELFEED_EXPORT CEachDataBase_ODBC : public CEachDataBase_Base {
    DECLARE_SERIAL(CEachDataBase_ODBC)
public:
    using DsnMap = std::map<std::string, std::string>;  // data source name -> driver name

    CEachDataBase_ODBC();
    explicit CEachDataBase_ODBC(const DsnMap* map);
    ~CEachDataBase_ODBC() override;

    std::string data_source_name;  // a data source name, or a text beginning "FileDSN="
    std::string connection_text;   // the ODBC text used to connect
    CSort_conditionArray sorts;
    std::string driver;            // driver of the data source when the wizard set it up
    const DsnMap* dsn_map = nullptr;  // not owned, not archived, not copied

    int open() override;
    int close() override;
    void clone(CEachDataBase_Base** out) const override;
    // A deep copy into the target, an ODBC database (another class gets nothing).
    void copy(void* target) const override;
    void copy(CEachDataBase_ODBC& target) const;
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
    // The table's name in the outside database ("_txt" back to ".txt" for text drivers).
    virtual std::string get_table_name(const CEachTable* table) const;

    int setup_recordset(const std::string& sql);
    int cut_recordset();
    int get_driver(const std::string& dsn, std::string* out) const;
    static int get_driver_postfix(const std::string& driver_name, std::string* out);
    // The complete connection text of a chosen data source (opened once to ask the driver);
    // 0, 1 when it cannot be opened, 0x30014 for a text of no known shape.
    int setup_connection_sqlstr(std::string* out, const std::string& chosen);
    // The wizard's rules on the text a driver reported; 0 or 0x30014.
    static int build_connection_sqlstr(const std::string& reported, std::string driver_name, std::string* out);
    int enum_tables_in_database(const std::string& text, std::vector<TableInfo>* out);
    int _get_gridSize(GridSize* size, const std::string& select, const std::string& count);
    int setup_sql(std::string* select, std::string* count);
    static std::string modify_table_name(const std::string& source_name);
    int Judge_join_condition_is_rounded() const;

    void Serialize(platform::CArchive& ar) override;

private:
    int _get_column_size(const CEachTable* table, int* count);
    OutsideQuery::Dialect dialect() const;
    OutsideQuery::Source outside_query();
    std::string driver_name() const;
};

} // namespace zelfeed
