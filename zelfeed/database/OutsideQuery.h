#pragma once
// What the ODBC kind and the OLE DB kinds share: their select and count texts, column names,
// the windows of rows for the data-view grids, and the copy of their rows into the caches.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelfeed/database/GridSize.h"
#include "zelfeed/database/SqlDialects.h"
#include "zelfeed/database/TableInfo.h"
#include "zelfeed_export.h"

namespace zelfeed {

class AdoRecordset;
class CCtrlDatasource;
class CCtrlDatasource_SQLite;
class CEachDataBase_Base;
class CEachField;
class CEachTable;
class CSort_conditionArray;
class _variant_t;

class ZELFEED_EXPORT OutsideQuery {
public:
    // The SQL forms a database's driver or provider needs.
    struct Dialect {
        const SqlDialect* family = &sql_dialect_family("standard");
        bool oracle_keeps_dollar = false; // brackets stay when an owners' select holds "$" (OLE DB)
    };

    // The texts and error places that tell the kinds apart in the shared steps.
    struct Texts {
        const char* incomplete; // shown, translated, for joins that leave a table out
        const char* grid_count; // error places of measuring a query
        const char* grid_select;
        bool grid_stops;         // a read error ends the measuring
        const char* column_data; // error places of the reads and copies
        const char* table_data;
        const char* fetch_data;
        const char* to_cache;
        const char* to_jet;
        bool cache_needs_size;     // a failed measuring ends the cache copy (not that of a custom select)
        const char* enum_tables;   // error place of listing the tables
        bool fields_fail_with_one; // a table whose columns cannot be measured gives 1, not the select's code
    };

    // A database of the ODBC kind or of an OLE DB kind, as the shared steps see it.
    struct Source {
        CEachDataBase_Base& db;
        const CSort_conditionArray& sorts;
        Dialect dialect;
        const Texts& texts;
    };

    // Every "." of a table's source name becomes "#".
    static std::string modify_table_name(const std::string& source_name);
    // The table's name in a select: modify_table_name's where the family names tables so, else
    // the name itself.
    static std::string sql_table_name(const std::string& source_name, const Dialect& d);
    // 0, or kJoinsIncomplete when two or more tables are chosen and one is named by no join.
    static int judge_rounded(const CEachDataBase_Base& db);
    // "Select * From T" with T in the family's quotes, or with the Oracle forms
    // "Select * From "O"."T"".
    static std::string table_select(const TableInfo& table, const Dialect& d);
    // "Select Count(*) From T" with the same forms.
    static std::string table_count(const TableInfo& table, const Dialect& d);
    // "Select C From T" with the family's forms.
    static std::string column_select(const TableInfo& table, const std::string& column, const Dialect& d);
    // Select and count of the chosen tables with their searches, joins and sorts; 0, 1 when a
    // condition names a missing table or field or an unknown operator or searches for a value the
    // family cannot write (a NUL: its table and field in `refused`), kJoinsIncomplete for joins that
    // leave a table out (the caller shows its message).
    static int build_select(const CEachDataBase_Base& db, const CSort_conditionArray& sorts, const Dialect& d,
                            std::string* select, std::string* count, std::string* refused = nullptr);

    // "Select Count(*) From (<select>) t", the select without its trailing ";" and blanks, on lines
    // of its own (a comment ending it stays there).
    static std::string derived_count(const std::string& select);
    // One value in a row text.
    static std::string row_value(const _variant_t& v);
    // Rows and columns of a query; the places name the count and the select step. A read error
    // is shown and, with `stop_on_error`, ends the measuring with 1. Without a count text the
    // select's rows are counted by its database (derived_count), where that reads and takes such a
    // count and the select is one statement as it reads it (sql::one_statement), else as the driver
    // steps through them, and its columns come from the select prepared where the driver describes
    // it so.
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

    // "second name,type,size,1;" of every field of the table.
    static std::string fieldlist_for_template(const CEachTable* table);
    // Appends every part of a driver's description from a "*" to the next ",", ";", " " or ")".
    static int driver_postfix(const std::string& description, std::string* out);
    // The tables of the listed types in the database of a connection text (their owners where the
    // database the connection reports, else `driver`, is of a family that names them); 0, or 1 when
    // it cannot be opened or listed (shown at `place`).
    static int enum_tables(const std::vector<std::string>& table_types, const std::string& text,
                           const std::string& driver, std::vector<TableInfo>* out, const char* place);
    // How many columns the table's select gives; 0, or the failure of the select.
    static int column_count(CCtrlDatasource& ds, const CEachTable& table, const Dialect& d, int* count);
    // The names of the result columns of the table's select (`names`, in order), as its catalog
    // names them where the driver names a column by the text after the last "." of its name
    // ("Art.Nr." reads "") or gives a long name cut: the catalog's column of the same place, when
    // its name ends so, or begins with a name as long as a description holds
    // (AdoRecordset::kLongestName).
    static void whole_column_names(CCtrlDatasource& ds, const TableInfo& table, std::vector<std::string>& names);
    // Appends the first `count` result fields of the table's select to its fields; 0.
    static int table_fields(CCtrlDatasource& ds, CEachTable& table, const Dialect& d, int count);
    // Cache column names of a database (the result columns of its custom select, opened with
    // `connection_text` when its connection is closed).
    static int column_names(const CEachDataBase_Base& db, const std::string& connection_text,
                            std::vector<std::string>& names, std::vector<std::string>& second, const std::string& table,
                            const std::string& field);
    // The custom select with an empty count (grid_size counts its rows: no one count text fits every
    // select in every family), or build_select (its joins message, or the reason it refuses a search
    // value, shown).
    static int setup_sql(const Source& s, std::string* select, std::string* count);
    // grid_size with the kind's places.
    static int grid_size(const Source& s, GridSize* size, const std::string& select, const std::string& count);
    // The kinds' row reads: the window of the whole select, of one table or column, one column's
    // values, the fields of the select, and the copies into the caches.
    static int fetch_data(const Source& s, int first_row);
    static int table_data(const Source& s, int first_row, const CEachTable* table, const CEachField* field);
    static int column_data(const Source& s, const std::string& table, const std::string& field,
                           std::vector<std::string>& out);
    static int custom_fields(const Source& s, std::vector<std::unique_ptr<CEachField>>& out);
    static int to_cache(const Source& s, CCtrlDatasource_SQLite& cache);
    static int to_jet(const Source& s, CCtrlDatasource& jet);
};

} // namespace zelfeed
