#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/archive/OwningList.h"
#include "zelfeed/database/CCtrlDatasource.h"
#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed/database/CJoin_conditionArray.h"
#include "zelfeed/database/GridSize.h"
#include "zelfeed_export.h"

namespace zelfeed {

// The older twin of the database set: the same model, with the cache kept in the file
// "temp.mdb" reached through the data-access wrapper (an SQLite file on this platform).
class ZELFEED_EXPORT CAllDataBase : public platform::CObject {
    DECLARE_SERIAL(CAllDataBase)
public:
    CAllDataBase();
    ~CAllDataBase() override;
    CAllDataBase(const CAllDataBase&) = delete;
    CAllDataBase& operator=(const CAllDataBase&) = delete;

    platform::OwningList<CEachDataBase_Base> database_list;
    CJoin_conditionArray join_list; // operands "alias.table"
    CCtrlDatasource jet;            // the cache connection; its mdb path names the cache file
    std::map<int, std::string> row_texts;

    // Model management, as the database set.
    void clear();
    CEachDataBase_Base* NewEachDataBase_Base(int kind);
    CEachDataBase_Base* GetEachDataBase_Base(const std::string& alias) const;
    CEachDataBase_Base* GetEachDataBase_Base(const std::string& table_name, CEachTable** table) const;
    void DeleteEachDataBase_Base(CEachDataBase_Base* database);
    int delete_table(const std::string& table_name);
    int GetEachDatabaseCount() const;
    int modify_table_name(const std::string& proposed, std::string* out) const;
    int modify_database_name(const std::string& proposed, std::string& out) const;
    int modify_table_name_to_field(const std::string& table_name, std::string* out) const;
    // A deep copy into the target set; 0, or 1 (nothing copied) when the target is not a set of
    // this class.
    int copy(void* target) const;
    void copy(CAllDataBase& target) const;
    int _judge_join_condition_is_rounded() const;

    // The cache file, its tables, the joined query and its records.
    int open();
    int close();
    int create_mdb();
    int delete_mdb();
    int setup_connection();
    int cut_connection();
    int setup_recordset(const std::string& sql);
    int cut_recordset();
    int clear_mdb_tables();
    int create_table(const std::string& alias);
    int setup_local_fieldlist(CEachDataBase_Base* database, std::vector<std::unique_ptr<CEachField>>& out) const;
    int put_database_to_local_database();
    int setup_sql(std::string* select, std::string* count);
    int _get_gridSize(GridSize* size, const std::string& select, const std::string& count);
    int get_gridSize(GridSize* size, const std::string& select, const std::string& count);
    int build_data(int* rows, int* columns);
    int next(unsigned* counter, int limit, int columns);
    int last(unsigned* counter, int limit, int columns);
    int get_record(unsigned* counter, int limit, int columns);
    int get_field_value(_variant_t* value, const _variant_t& field_name);
    int get_local_fieldArray(const CEachDataBase_Base* database, std::vector<std::string>& names,
                             std::vector<std::string>& second) const;
    int _setup_column_name_array(std::vector<std::string>& out) const;
    int FetchData(int first_row);
    int GetAGridData(int row, int column, std::string& out);
    int get_data(std::string& out, int row, int column);
    AdoRecordset* GetRecordsetPtr() { return jet.recordset.get(); }

    void Serialize(platform::CArchive& ar) override;

private:
    int grid_size(GridSize* size, const std::string& select, const std::string& count, const char* count_place,
                  const char* select_place);
    std::string jet_text() const;
};

} // namespace zelfeed
