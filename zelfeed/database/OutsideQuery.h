#pragma once
// What the ODBC kind and the OLE DB kinds share: their select and count texts, the windows of
// rows for the data-view grids, and the copy of their rows into the local cache.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelfeed/database/GridSize.h"

namespace zelfeed {

class AdoRecordset;
class CCtrlDatasource;
class CCtrlDatasource_SQLite;
class CEachDataBase_Base;
class CEachField;
class CEachTable;
class CSort_conditionArray;
class _variant_t;

class OutsideQuery {
public:
    // The SQL forms a database's driver or provider needs.
    struct Dialect {
        bool no_graves = false;        // every grave accent removed (SQL Server)
        bool oracle = false;           // owner-qualified names, no brackets
        bool oracle_keeps_dollar = false;  // brackets stay when the select holds "$" (OLE DB)
    };

    // Every "." of a table's source name becomes "#".
    static std::string modify_table_name(const std::string& source_name);
    // 0, or 0x30012 when two or more tables are chosen and one is named by no join.
    static int judge_rounded(const CEachDataBase_Base& db);
    // "Select * From [T]" with the Oracle forms.
    static std::string table_select(const CEachTable& table, const Dialect& d);
    // "Select [C] From [T]" with the SQL Server and Oracle forms.
    static std::string column_select(const CEachTable& table, const CEachField& field, const Dialect& d);
    // Select and count of the chosen tables with their searches, joins and sorts; 0, 1 when a
    // condition names a missing table or field or an unknown operator, 0x30012 for joins that
    // leave a table out (the caller shows its message).
    static int build_select(const CEachDataBase_Base& db, const CSort_conditionArray& sorts, const Dialect& d,
                            std::string* select, std::string* count);
    // The count text of a custom select: "Count(" after "Select ", ")" before " From", cut before
    // `cut_at`.
    static std::string custom_count(const std::string& custom_sql, const std::string& cut_at);

    // One value in a row text.
    static std::string row_value(const _variant_t& v);
    // Rows and columns of a query; the places name the count and the select step. A read error
    // is shown and, with `stop_on_error`, ends the measuring with 1.
    static int grid_size(CCtrlDatasource& ds, GridSize* size, const std::string& select, const std::string& count,
                         const char* count_place, const char* select_place, bool stop_on_error);
    // With the select open: moves to the window start (errors ignored) and stores up to 500 row
    // texts of `columns` fields under their absolute positions; 0, or 1 after the error dialog.
    static int read_window(AdoRecordset& rs, std::map<int, std::string>& rows, int start, int columns,
                           const char* place);
    // One field per result column of a select (name, type, size), for the cache table.
    static int result_fields(CCtrlDatasource& ds, const std::string& select,
                             std::vector<std::unique_ptr<CEachField>>& out);
    // With the select open on `ds`: copies every row (the first `columns` fields) into the cache
    // table `alias` whose columns are `names`; 0, or 1 when a row could not be read or stored.
    static int copy_to_cache(AdoRecordset& rs, CCtrlDatasource_SQLite& cache, const std::vector<std::string>& names,
                             const std::string& alias, int columns, const char* place);
    // The same into the Jet cache file.
    static int copy_to_jet(AdoRecordset& rs, CCtrlDatasource& jet, const std::string& alias, const char* place);
};

} // namespace zelfeed
