#pragma once
#include <memory>
#include <string>
#include <vector>

#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/CSort_conditionArray.h"
#include "zelfeed/database/OutsideQuery.h"
#include "zelfeed_export.h"

namespace zelfeed {

// The common base of the ODBC kind and the OLE DB kinds: databases reached with a connection
// text and read with SQL selects through the shared steps of OutsideQuery. The kinds give their
// SQL forms, their texts and error places, and the driver or provider they name.
class ZELFEED_EXPORT CEachDataBase_Sql : public CEachDataBase_Base {
public:
    ~CEachDataBase_Sql() override;

    std::string connection_text; // the ODBC or OLE DB text used to connect
    CSort_conditionArray sorts;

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
    int put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string& source_text) override;
    int put_data_to_local_database(CCtrlDatasource& jet, const std::string& source_text) override;
    void get_sort_for_template(std::vector<std::string>& out) const override;
    int custom_sql_fieldlist(std::vector<std::unique_ptr<CEachField>>& out) override;
    // Why a connection of its own cannot be opened with the connection text (the driver's reason).
    std::string read_failure() const override;

    int setup_recordset(const std::string& sql);
    int cut_recordset();
    // Appends every part of a driver's description from a "*" to the next ",", ";", " " or ")".
    static int get_driver_postfix(const std::string& description, std::string* out);
    // Every "." of a table's source name becomes "#".
    static std::string modify_table_name(const std::string& source_name);
    // The tables of the kind's table types in the database of a connection text.
    int enum_tables_in_database(const std::string& text, std::vector<TableInfo>* out);
    int setup_sql(std::string* select, std::string* count);
    // The select of a table, of one of its columns, and the table's count, in the SQL forms of the
    // database's family (what the dialogs read a table with).
    std::string table_select(const TableInfo& table) const;
    std::string column_select(const TableInfo& table, const std::string& column) const;
    std::string table_count(const TableInfo& table) const;
    int _get_gridSize(GridSize* size, const std::string& select, const std::string& count);
    int Judge_join_condition_is_rounded() const;

protected:
    // The SQL forms of the database: of the database its open connection reports, else of its
    // driver's or provider's name.
    virtual OutsideQuery::Dialect dialect() const = 0;
    // The name the database of the open connection gives itself; empty when it is not open.
    std::string reported_dbms() const;
    // The kind's texts and error places in the shared steps.
    virtual const OutsideQuery::Texts& texts() const = 0;
    // The driver (ODBC) or provider (OLE DB) named in the SubType text.
    virtual std::string driver_text() const = 0;

private:
    int _get_column_size(const CEachTable* table, int* count);
    OutsideQuery::Source outside_query();
};

} // namespace zelfeed
