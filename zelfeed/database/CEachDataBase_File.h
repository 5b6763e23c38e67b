#pragma once
#include <string>
#include <vector>

#include "zelfeed/database/CEachDataBase_Base.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Database kind 6: a delimited text file seen as one table of "TEXT" fields.
class ZELFEED_EXPORT CEachDataBase_File : public CEachDataBase_Base {
    DECLARE_SERIAL(CEachDataBase_File)
public:
    CEachDataBase_File();
    ~CEachDataBase_File() override;

    std::string delimiter;
    int first_row_names = 0; // 1: line 1 holds the field names

    int open() override;
    int close() override;
    void clone(CEachDataBase_Base** out) const override;
    // A copy into the target, a text-file database (another class gets nothing).
    void copy(void* target) const override;
    void copy(CEachDataBase_File& target) const;
    std::string get_source_for_template() const override;
    std::string get_fieldlist_for_template(const CEachTable* table) const override;
    void get_join_for_template(std::vector<std::string>& out) const override;
    std::string get_database_name() const override;
    std::string get_database_subtypeascii() const override;
    int fetch_table_data(int first_row, const CEachTable* table, const CEachField* field) override;
    int _setup_column_name_array(std::vector<std::string>& names, std::vector<std::string>& second,
                                 const std::string& table, const std::string& field) const override;
    bool has_cache_column(const std::string& column) const override;
    int FetchData(int first_row) override;
    int get_column_data(const std::string& table, const std::string& field, std::vector<std::string>& out) override;
    int init_field_name_type_size_Array(CEachTable* table) override;
    int get_setting_from_wizard(const std::string& setting, const std::string& second) override;
    int put_data_to_local_database(CCtrlDatasource_SQLite& cache, const std::string& source_text) override;
    int put_data_to_local_database(CCtrlDatasource& jet, const std::string& source_text) override;
    int build_database_subtype(const std::string& text) override;

    // Columns = the widest line, rows = the lines the search conditions keep.
    int get_gridSize(GridSize* size) const;
    // Columns as above, rows = all record lines.
    int get_table_gridsize(GridSize* size) const;
    CEachTable* GetOnlyEachTable() const;
    int setup_column_name_array(std::vector<std::string>& names) const;
    int _read_data(const std::string& path, std::string& out) const;
    // Why the file cannot be read, after its path ("<path>: <reason>"); "" when it can. A file not
    // read whole in its present state is read to its end.
    std::string read_failure() const override;

    void Serialize(platform::CArchive& ar) override;

private:
    // What identifies the file read last: its path, delimiter and the file's state.
    struct SheetStamp {
        std::string path, delimiter;
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified_s = 0, modified_ns = 0, changed_s = 0, changed_ns = 0;
        bool operator==(const SheetStamp&) const = default;
    };
    // What a whole reading of the file found.
    struct Summary {
        int lines = 0;                   // records of the file, the header line included
        int columns = 0;                 // values of the widest record
        std::vector<std::size_t> widths; // the longest value of each column, in bytes
        std::vector<std::string> first;  // the values of line 1
    };
    // The record lines the search conditions keep, in the filter's order: with `all` every record
    // line; otherwise one run after another, each the lines (in file order) that satisfy the
    // conditions of its segment.
    struct Kept {
        struct Segment {
            std::vector<int> conditions; // indexes into the table's search conditions
            int count = 0;
        };
        bool all = true;
        std::vector<Segment> segments;
        int count = 0;
    };
    // Reads the file's records in order, calling `visit(line, record, values)` for each (lines
    // counted from 1) until it returns false. A reading to the end writes the backup copy, unless
    // the one beside the file is of this state of the file, and keeps what it found. A spreadsheet
    // path is read as an empty file. False when the file could not be read.
    template <class Visit> bool scan(Visit&& visit) const;
    // What the file holds now: kept from the last whole reading while the file, the path and the
    // delimiter are unchanged (and the backup copy is still there), else read again. A file
    // changed just before it was read is read again: its time may not show a later change.
    const Summary& summary() const;
    // The kept lines of the table's search conditions (one reading of the file when there are any).
    Kept kept_lines() const;
    // Calls `visit(number, values)` for the kept lines numbered `from` to `to` (counted from 1 in
    // the filter's order).
    template <class Visit> void visit_kept(const Kept& kept, int from, int to, Visit&& visit) const;

    int first_record_line() const { return first_row_names == 1 ? 2 : 1; }
    int _get_column_size(const Summary& sheet) const;
    int _get_row_size(const Summary& sheet) const;
    int _get_field_size(const Summary& sheet, int column) const;
    // 1-based position of the field in the table's field list; 0 when none has that name.
    int _get_columnNum_from_regionName(const std::string& field_name) const;
    int _put_file_data_to_recordset(CCtrlDatasource_SQLite& cache);
    int _put_file_data_to_recordset(CCtrlDatasource& jet);

    mutable Summary summary_;
    mutable SheetStamp summary_stamp_;
    mutable bool summary_known_ = false;   // summary_ is of the file in summary_stamp_'s state
    mutable bool summary_settled_ = false; // the file had not changed for a while when read
    mutable std::string last_failure_;     // why the last reading could not read the file
};

} // namespace zelfeed
