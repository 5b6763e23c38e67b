#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/archive/OwningList.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/CJoin_conditionArray.h"
#include "zelfeed/database/GridSize.h"
#include "zelfeed_export.h"

namespace zelfeed {

// All outside databases of one label format, their cross-database joins, and the local cache
// where they are joined for printing.
class ZELFEED_EXPORT CAllDataBase_SQLite : public platform::CObject {
    DECLARE_SERIAL(CAllDataBase_SQLite)
public:
    CAllDataBase_SQLite();
    ~CAllDataBase_SQLite() override;
    CAllDataBase_SQLite(const CAllDataBase_SQLite&) = delete;
    CAllDataBase_SQLite& operator=(const CAllDataBase_SQLite&) = delete;

    platform::OwningList<CEachDataBase_Base> database_list;
    CJoin_conditionArray join_list; // operands "alias.table"
    CCtrlDatasource_SQLite local_cache;
    std::map<int, std::string> row_texts;
    GridSize grid_size; // of the last joined query

    // Model management.
    void clear();
    // A new database of kind 0-6 appended to the list; nullptr when the kind cannot be created
    // (after the error box for a failed allocation).
    CEachDataBase_Base* NewEachDataBase_Base(int kind);
    CEachDataBase_Base* GetEachDataBase_Base(const std::string& alias) const;
    CEachDataBase_Base* GetEachDataBase_Base(const std::string& table_name, CEachTable** table) const;
    void DeleteEachDataBase_Base(CEachDataBase_Base* database);
    int delete_table(const std::string& table_name);
    int GetEachDatabaseCount() const;
    int modify_table_name(const std::string& proposed, std::string* out) const;
    int modify_database_name(const std::string& proposed, std::string& out) const;
    int modify_table_name_to_field(const std::string& table_name, std::string* out) const;
    // Writes a deep copy of this set into the target set; 0, or 1 (nothing copied) when the
    // target is not a set of this class.
    int copy(void* target) const;
    void copy(CAllDataBase_SQLite& target) const;
    int _judge_join_condition_is_rounded() const;

    // Cache, joined query and records.
    int open();
    int close();
    int create_mdb();
    int delete_mdb();
    int setup_connection();
    int cut_connection();
    int setup_recordset(const std::string& sql);
    int cut_recordset();
    int clear_mdb_tables();
    int create_table(const std::string& alias, int* status);
    int setup_local_fieldlist(CEachDataBase_Base* database, std::vector<std::unique_ptr<CEachField>>& out);
    int put_database_to_local_database();
    int setup_sql(std::string* select, std::string* count);
    int _get_gridSize(GridSize* size, const std::string& select, const std::string& count);
    int get_gridSize(GridSize* size, const std::string& select, const std::string& count);
    // The whole print preparation after open; 0, or 1 on any failure (status() tells which).
    int build_data(int* rows, int* columns);
    int first(unsigned* counter, int limit, int columns);
    int next(unsigned* counter, int limit, int columns);
    int last(unsigned* counter, int limit, int columns);
    int get_record(unsigned* counter, int limit, int columns);
    // The value of a cache column in the current record; 1 and value untouched when no database
    // has such a column. Between build_data and close (or a change of the databases) the columns
    // are those of the open select, known from the cache fill: a read looks its column up and
    // never asks the outside databases.
    int get_field_value(std::string* value, const std::string& field_name) const;
    int get_local_fieldArray(const CEachDataBase_Base* database, std::vector<std::string>& names,
                             std::vector<std::string>& second) const;
    int _setup_column_name_array(std::vector<std::string>& out) const;
    // Gives the open joined select's columns their cache names (each database's table in turn).
    void name_cache_columns();
    int FetchData(int first_row);
    int GetAGridData(int row, int column, std::string& out);
    int get_data(std::string& out, int row, int column);
    int rebuild_table();

    // The status code of the last failed build_data step (kJoinsIncomplete, kJoinInOneDatabase,
    // kCacheFillFailed...).
    int last_status() const { return last_status_; }
    // The last build_data failed on a cache file that another connection holds locked (said in
    // its message).
    bool cache_busy() const { return cache_busy_; }
    // The last build_data failed on a cache table that could not be made (said in its message,
    // with the table and why).
    bool cache_table_refused() const { return table_refused_; }

    void Serialize(platform::CArchive& ar) override;

private:
    // The job's columns are no longer known (the cache closed, the databases changed).
    void forget_job_columns();
    // The open select's columns by name (the last column of a name, as the cache reads), when
    // job_columns_known_.
    std::unordered_map<std::string, std::size_t> job_columns_;
    bool job_columns_known_ = false;

    static int _get_database_from_join_condition(const std::string& operand, std::string* out);
    static int _get_table_from_join_condition(const std::string& operand, std::string* out);
    int last_status_ = 0;
    bool cache_busy_ = false;
    bool table_refused_ = false;
};

} // namespace zelfeed
