#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "zelfeed/database/CDataBase.h"
#include "zelfeed/database/CEachField.h"
#include "zelfeed_export.h"

namespace zelfeed {

// Connection to the local cache "sqlitedbtest.db3", a SQLite file in a private work folder,
// reached through the SQLite3 ODBC driver.
class ZELFEED_EXPORT CCtrlDatasource_SQLite : public platform::CObject {
    DECLARE_SERIAL(CCtrlDatasource_SQLite)
public:
    CCtrlDatasource_SQLite();
    ~CCtrlDatasource_SQLite() override;

    std::string program_folder; // folder holding the cache file
    std::string cache_path;     // program_folder + "/sqlitedbtest.db3"
    CDataBase database;

    void clear();
    int get_current_file_path(std::string* out) const;
    int create_mdb();
    int delete_mdb(const std::string& unused = {});
    // 0 connected, 1 not.
    int setup_connection(const std::string& unused = {});
    int cut_connection();
    // A query (its first word "select", "with" or "values", in any case) opens a result, any other
    // statement is executed.
    // 0 success (also an empty result), 1 failure.
    int setup_recordset(const std::string& sql);
    int cut_recordset();
    // Creates a cache table; status -2 for an empty field list, else -1. 0 or 1. A failure shows
    // the driver's error dialog, but for a table of more columns than the cache holds.
    int create_table(const std::string& table, const std::vector<std::unique_ptr<CEachField>>& fields, int* status);
    // Why the last create_table failed, for the message that names the table: the column count
    // past SQLite's limit, else failure_reason(); "" after a success.
    const std::string& table_refusal() const { return table_refusal_; }
    // The most columns a cache table can have: SQLite's column limit (SQLITE_MAX_COLUMN as
    // Debian's libsqlite3 is built).
    static constexpr std::size_t kMaxColumns = 2000;
    int delete_table(const std::string& table);
    // The value text of the current row's column of that name (last match wins); untouched
    // when no column has it.
    int get_field_value(std::string* value, const std::string& column_name) const;
    int get_field_value_by_index(std::string& out, int index) const;
    int set_field_value_by_name(int value, const std::string& column_name);
    int set_field_value_by_index(int value, int index);
    int get_field_count() const;
    // Why the last statement on the cache failed, for a message: the cache file's path and the
    // driver's reason ("database or disk is full"...).
    std::string failure_reason() const;
    // Whether the last statement on the cache failed because another connection holds the file
    // locked.
    bool busy() const;

    // The cache file of this process (the folder is created on first use); "" when its folder
    // cannot be made.
    static std::string cache_file_path();
    // A cache file of its own in the process's folder, a new name at each call, for a connection
    // that must not meet another's tables or locks (a print job's); "" when the folder cannot be
    // made.
    static std::string new_cache_file_path();
    // Makes the private work folder of the cache file, when it is not made yet; throws the reason
    // (std::system_error) when it cannot be made.
    static void make_cache_folder();
    // Removes, at the program's start, the work folders (cache files and a job's files) and the
    // workbook copies that processes no longer running left behind: a job killed or cut off by a
    // power loss. Those a running process holds stay.
    static void remove_left_work_files();
    // A cache file of its own for this connection (a print job's), used in place of the process's
    // by setup_connection and delete_mdb; empty goes back to the process's file.
    void use_cache_file(const std::string& path) { own_cache_file_ = path; }
    // "" when the process's file has no folder.
    std::string active_cache_file() const { return own_cache_file_.empty() ? cache_file_path() : own_cache_file_; }

    void Serialize(platform::CArchive& ar) override;

private:
    std::string own_cache_file_;
    std::string table_refusal_;
};

} // namespace zelfeed
