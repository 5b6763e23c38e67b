#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/archive/OwningList.h"
#include "platform/errors/StatusCode.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachField.h"
#include "zelfeed/database/CEachTable.h"
#include "zelfeed/database/CJoin_conditionArray.h"
#include "zelfeed/database/GridSize.h"
#include "zelfeed/database/TableInfo.h"
#include "zelfeed_export.h"

namespace zelfeed {

// The status codes the database classes return (kJoinsIncomplete...).
using enum platform::StatusCode;

class CCtrlDatasource_SQLite;

// One outside database of a label: the common base of the seven kinds (0 Access, 1 Excel,
// 2 SQL Server, 3 Oracle, 4 OLE DB, 5 ODBC, 6 text file).
class ZELFEED_EXPORT CEachDataBase_Base : public platform::CObject {
    DECLARE_SERIAL(CEachDataBase_Base)
public:
    CEachDataBase_Base();
    ~CEachDataBase_Base() override;
    CEachDataBase_Base(const CEachDataBase_Base&) = delete;
    CEachDataBase_Base& operator=(const CEachDataBase_Base&) = delete;

    int kind = 0;
    platform::OwningList<CEachTable> tables; // chosen tables, owned
    mutable CCtrlDatasource connection;      // the outside connection and its result set
    std::string source;
    std::string name;
    std::string alias;          // unique in the set; the cache table's name
    CJoin_conditionArray joins; // joins between this database's own tables
    int instance = 0;
    std::vector<TableInfo> table_infos;
    std::vector<std::string> table_types; // "TABLE", "VIEW", "SYNONYM"
    int fetch_first = 0;                  // working values of the kinds' row fetching
    int fetch_count = 0;
    std::map<int, std::string> row_texts; // page of "^~" row texts; 0 = column names
    GridSize grid_size;                   // of the last query
    std::string custom_sql;
    std::vector<std::string> pending_join_texts;
    std::vector<std::string> pending_sort_texts;

    // Virtual operations, overridden by the kinds.
    virtual int open();
    virtual int close();
    virtual void ReleaseSelf();
    virtual void clone(CEachDataBase_Base** out) const;
    virtual void copy(void* target) const;
    virtual void clear();
    virtual std::string get_source_for_template() const;
    virtual std::string get_fieldlist_for_template(const CEachTable* table) const;
    virtual void get_join_for_template(std::vector<std::string>& out) const;
    virtual std::string get_database_name() const;
    virtual std::string get_database_alias() const;
    virtual int setup_connection();
    virtual int cut_connection();
    virtual std::string get_database_subtypeascii() const;
    virtual int get_custom_sql(std::string& out) const;
    virtual int fetch_table_data(int first_row, const CEachTable* table, const CEachField* field);
    // Cache column names (table prefix "_" field) of the chosen fields, all of them when table
    // and field are empty.
    virtual int _setup_column_name_array(std::vector<std::string>& names, std::vector<std::string>& second,
                                         const std::string& table, const std::string& field) const;
    virtual int FetchData(int first_row);
    virtual int get_column_data(const std::string& table, const std::string& field, std::vector<std::string>& out);
    virtual int init_field_name_type_size_Array(CEachTable* table);
    virtual int get_setting_from_wizard(const std::string& setting, const std::string& second);
    // Copies the rows of the chosen tables (or of the custom SQL) into the cache table `alias`;
    // 0 success, nonzero failure.
    virtual int put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string& source_text);
    // The same into the older Jet cache file, whose connection is open.
    virtual int put_data_to_local_database(CCtrlDatasource& jet, const std::string& source_text);
    virtual void get_sort_for_template(std::vector<std::string>& out) const;
    virtual void analysizalltable();
    virtual int _get_fieldlist(const CEachTable* table, const std::string& text);
    virtual void set_message(int part, const std::string& text);
    virtual int build_database_subtype(const std::string& text);
    // The cache columns of a database with custom SQL, one per result column of that query
    // (name, type, size); the kinds with custom SQL override it. 0 or nonzero on failure.
    virtual int custom_sql_fieldlist(std::vector<std::unique_ptr<CEachField>>& out);
    // Whether `column` is one of the names _setup_column_name_array gives with empty table and
    // field (asked for every field of every printed record); kinds may answer without the list.
    virtual bool has_cache_column(const std::string& column) const;
    // Why the database cannot be read now, after what it is ("<alias or file>: <reason>"); "" when
    // it can (and for the kinds that do not say).
    virtual std::string read_failure() const;

    // Non-virtual operations.
    // Appends a new chosen table and lets the kind fill its fields; throws 0xE800058B when it
    // cannot be allocated (shown in the error box, then 1 with *out null).
    int create_table(const TableInfo& info, const std::string& table_name, CEachTable** out);
    // Removes and frees the first chosen table of that name; 0.
    int delete_table(const std::string& table_name);
    CEachTable* GetEachTable(const std::string& table_name) const;
    int GetTableNamesArr(std::vector<std::string>& out) const;
    int GetEachTableCount() const;
    static std::string get_table_typeascii(int kind);
    static int get_table_type(const std::string& type_name);
    static std::string get_type(int ado_type);
    // The result set of `connection`.
    AdoRecordset* GetRecordsetPtr() { return connection.recordset.get(); }
    // Blank, grave accent, "'" and "$" become "_" (the one rule of cache column names).
    static int modify_table_name_to_field(const std::string& table_name, std::string* out);
    int get_field_name_from_join_condition(const CJoin_condition* join, std::string* left, std::string* right) const;
    static int _convert_operate(const std::string& name, std::string& out);
    static int Remove(std::string& text, char c);
    int GetAGridData(int row, int column, std::string& out, const CEachTable* table, const CEachField* field);
    int get_data(std::string& out, int row, int column, const CEachTable* table, const CEachField* field);

    void Serialize(platform::CArchive& ar) override;

protected:
    // Splits a "^~" SubType text into the targets in order; 1 (after the format message) when
    // it holds more parts than targets.
    static int parse_subtype(const std::string& text, const std::vector<std::string*>& targets);
};

} // namespace zelfeed
