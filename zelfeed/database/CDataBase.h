#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Thin wrapper of the ODBC call-level interface for the local SQLite cache: one environment,
// one connection, a modify statement (one call long) and a select statement that stays open so
// rows can be fetched one by one into the column slots, which callers read directly. The select's
// cursor goes forward only, so that a driver can hand rows over as it reads them rather than
// gathering the whole result first; the first, an earlier or an absolute row is reached by running
// the select again.
class ZELFEED_EXPORT CDataBase {
public:
    CDataBase();
    virtual ~CDataBase();
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;

    int connected = 0;
    int last_result = 0; // ODBC return code of the last connect or execution
    std::string last_sql;
    std::string error_text;   // diagnostics of the last failure
    int error_native = 0;     // the driver's own code of its last diagnostic (SQLite's result code)
    std::string error_system; // the system's reason for a write that SQLite reported refused
    std::string data_source;  // connection text given to Open
    std::string target_table; // table of the insert batch
    int column_count = 0;
    std::vector<std::string> column_names;  // at least column_count entries after a select
    std::vector<std::string> column_values; // the current row, or the row to insert
    std::vector<int> key_flags;
    std::vector<int> quote_flags;
    short call_result = 0;

    // Connects with an ODBC connection text (e.g. "DRIVER={SQLite3};Database=<file>;").
    // 1 connected, 0 not.
    int Open(const std::string& source, const std::string& table, const std::string& user, const std::string& password);
    void Close();
    // A statement without result, committed; 1 success, 0 failure or not connected.
    int Execute(const std::string& sql);
    // A select kept open, first row fetched: 1 a row, 0 empty result, -1 failure.
    int Execute_With_Return(const std::string& sql);
    int NextMatchingRecord();
    int FirstMatchingRecord();
    int LastMatchingRecord();
    int GetAbsolutePosition(int row);
    // The integer in column 1 of the first row; 0 for an empty result, -1 on failure.
    int GetRecordCount_with_multitable(const std::string& sql);
    void DropHstmtSelect();
    // The number of result columns of a select, without running it; -1 on failure.
    int ResultColumnCount(const std::string& sql);
    // Appends the column names of a table of the database, as it stores them, read on a statement
    // of its own (the kept select stays as it is); 1, or 0 on failure.
    int TableColumns(const std::string& table, std::vector<std::string>* out);
    // Names the kept select's columns: the driver reports a column name holding "." by its part
    // after the last "."; a caller that knows the select's columns gives their names here. Nothing
    // changes when their number is not the select's.
    void NameColumns(const std::vector<std::string>& names);

    // The row-text form of one value: trailing white space removed, "null^~" when empty,
    // otherwise the text followed by "^~".
    static std::string row_text_value(const std::string& value);
    // The text put into a row for a binary value (followed by "^~").
    static constexpr const char* kBinaryMarker = "<\xE4\xBA\x8C\xE8\xBF\x9B\xE5\x88\xB6>";

    // Insert batch: PrepareInsertSql, then per row column_values + InsertRecord, then AddRecord
    // (one transaction; rows added in arrays through the driver's bulk add where it can name the
    // columns, else as prepared multi-row inserts). A long batch may send its rows as it goes
    // (SendPendingRecords): they go into the batch's transaction, which AddRecord commits, or rolls
    // back when any part failed.
    int PrepareInsertSql();
    int InsertRecord();
    int AddRecord();
    // Sends the rows inserted so far into the batch's transaction (opened here when it is not yet)
    // and forgets them; 1, or 0 when they failed (AddRecord then rolls the batch back).
    int SendPendingRecords();
    // About the memory the rows inserted and not sent yet hold, in bytes.
    std::size_t pending_bytes() const {
        return value_bytes_.size() + value_ends_.size() * sizeof(std::size_t) + pending_.size() * sizeof(Pending);
    }
    int ExeSqlDirect(const char* sql);
    // Runs a statement that sets the connection up (a PRAGMA) on a statement of its own, leaving
    // the texts, slots and results of the other operations as they are; 1 or 0.
    int ApplySetting(const std::string& sql);
    std::size_t pending_count() const { return pending_.size(); }
    // Room for `rows` more rows of `values` values and `bytes` value bytes in all.
    void ReserveInsertRecords(std::size_t rows, std::size_t values, std::size_t bytes);

    // Single-table operations on target_table.
    int GetRecordCount(const std::string& condition);
    int SelectMatchingRecords(const std::string& condition);
    int DeleteRecord(const std::string& condition);
    int UpdateRecord();
    int IsEOF() const { return 0; }
    int IsBOF() const { return 0; }
    std::string count_sql;

private:
    struct Handles;
    struct Pending {
        std::size_t shape; // index into shapes_
        std::size_t first; // index of its first value in value_ends_
    };
    struct Shape {
        std::string table;
        std::vector<std::string> names;
        std::string insert_head; // "Insert Into [table]('name',...) values("
    };

    std::string Quote(const std::string& value) const;
    int select_and_fetch(const std::string& sql, bool read_columns);
    // Runs the kept select's text again on its statement, before its first row; false on failure
    // (the statement is dropped).
    bool rerun_select();
    // Ends the batch's open transaction (commit or rollback) and turns auto-commit on again; false
    // when either fails.
    bool end_batch_transaction(bool commit);
    // Sends pending rows [0, end) by runs of one column list; false on failure.
    bool send_rows();
    // A statement for one call, the kept select dropped and the error text cleared (when
    // connected); null when not connected or none can be had.
    odbc::StmtHandle one_off_statement();
    int fetch(int orientation, int offset);
    void read_row(bool read_names);
    // Binds the kept select's columns to fetch buffers (values that fit are read from there).
    void bind_select_columns();
    // The diagnostics of a statement (or of the connection, with its handle type) into error_text.
    void append_diagnostics(void* handle, bool keep_last_only, short handle_type = 3 /* SQL_HANDLE_STMT */);
    void clear_error();
    void ensure_slots(int n);
    // Value k of the pending rows (empty = NULL).
    std::string_view pending_value(std::size_t k) const {
        std::size_t begin = k ? value_ends_[k - 1] : 0;
        return std::string_view(value_bytes_).substr(begin, value_ends_[k] - begin);
    }
    // Pending rows [first, end) of one shape in arrays through the driver's bulk add: 1 added,
    // 0 failed, -1 not possible here (nothing added).
    int add_rows_bulk(const Shape& shape, std::size_t first, std::size_t end);
    // The same rows as prepared multi-row inserts; false on failure.
    bool add_rows_prepared(const Shape& shape, std::size_t first, std::size_t end);

    std::unique_ptr<Handles> h_;
    int call_errno_ = 0;        // the system's error number the last call that writes left (0 for none)
    std::string select_text_;   // the kept select's text
    long long select_row_ = 0;  // the number of the kept select's row in the slots (1 = the first)
    bool batch_open_ = false;   // rows of the batch were sent into a transaction not yet ended
    bool batch_failed_ = false; // rows of the batch could not be sent
    std::vector<Shape> shapes_;
    std::vector<Pending> pending_;
    std::string value_bytes_;             // the pending values, one after another
    std::vector<std::size_t> value_ends_; // the end of each in value_bytes_
};

} // namespace zelfeed
