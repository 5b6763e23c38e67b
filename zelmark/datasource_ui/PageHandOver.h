#pragma once
// The page hand-over that the Database set dialog (tab changes, OK) and its tree (node changes)
// share: grids, lists and edits of the pages filled from the working copy and taken back into
// it. Where the two differ, the difference is a parameter.
#include <functional>
#include <string>

namespace zelfeed {
class CAllDataBase_SQLite;
class CEachDataBase_Base;
class CEachTable;
class CJoin_conditionArray;
} // namespace zelfeed

namespace zelmark {

class CComboGridCtrl;
class CDatasource_property_page_SQL;
class CDatasource_property_page_sort;
class CDatasource_property_page_table;

namespace dsui {

// The joins to a join grid (Connection, Multi-Database Joins): one row per join, "Inner Join" in
// column 6, and one empty row below them.
void load_join_grid(CComboGridCtrl& grid, const zelfeed::CJoin_conditionArray& joins);

// Finds the table a join row names, for its source name; null when there is none.
using JoinTableFinder = std::function<const zelfeed::CEachTable*(const std::string& name)>;

// The join grid's rows down to the first incomplete one into `joins`. With `find_table` each
// join also gets its tables' source names, and a row naming a table it does not find stops the
// take with "Errors in searching condition!" and result 1 (the rows above stay); without it the
// source names stay empty.
int take_join_grid(const CComboGridCtrl& grid, zelfeed::CJoin_conditionArray& joins,
                   const JoinTableFinder& find_table = {});

// The search conditions of the database's tables to the Search grid ("table.field" in column 2);
// one empty row when there is none (or no database).
void load_search_grid(CComboGridCtrl& grid, const zelfeed::CEachDataBase_Base* database);
// The Search grid's rows down to the first incomplete one into the search conditions of the
// tables of `set` that they name; 1 after "Errors in searching condition!" at a row naming no
// table of the set (the rows above stay).
int take_search_grid(const CComboGridCtrl& grid, const zelfeed::CAllDataBase_SQLite& set,
                     zelfeed::CEachDataBase_Base& database);

// How the Sort page treats stored sort conditions whose field no chosen table has any more.
enum class UnmatchedSorts {
    // They leave the page's records; the fields go to the sort list from the last record up.
    dropped,
    // They stay among the records, not in the list; the fields go to the list in record order.
    kept,
};
// The database's sort conditions to the Sort page (ODBC and OLE DB only; the lists stay empty
// otherwise); the direction buttons enabled when the sort list holds a field.
void load_sort_page(CDatasource_property_page_sort& page, zelfeed::CEachDataBase_Base* database,
                    UnmatchedSorts unmatched);
// The Sort page's records to the database's sort conditions (ODBC and OLE DB only).
int take_sort_page(const CDatasource_property_page_sort& page, zelfeed::CEachDataBase_Base* database);

// The database's listed tables and chosen tables to the Table page's lists, which are empty: a
// chosen table takes the first listed item that begins with its source name out of the
// available list, and enters its name map.
void fill_table_page(CDatasource_property_page_table& page, const zelfeed::CEachDataBase_Base& database);

// The SQL page's edit to the database's custom SQL (ODBC and OLE DB only).
int take_sql_page(const CDatasource_property_page_SQL& page, zelfeed::CEachDataBase_Base* database);

} // namespace dsui
} // namespace zelmark
