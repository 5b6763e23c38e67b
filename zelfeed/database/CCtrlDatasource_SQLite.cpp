#include "zelfeed/database/CCtrlDatasource_SQLite.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/paths/Paths.h"
#include "platform/text/Text.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/ExcelWorkbook.h"
#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/database/SqlText.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CCtrlDatasource_SQLite, CObject, 1)

namespace {
const char* const kCacheName = "sqlitedbtest.db3";
// The cache is a throwaway file of this process: no syncing to disk, and the rollback journal
// kept in memory (rollback still works; only a crash can leave the file damaged). A select read
// forward hands its rows over as SQLite steps through them (StepAPI), instead of the driver
// gathering the whole result in memory first. A file that another connection holds locked is
// waited for one second, not the driver's 100 seconds a statement: the cache is busy then, and
// the job says so.
const char* const kCacheSettings = "SyncPragma=OFF;JournalMode=MEMORY;StepAPI=1;Timeout=1000;";
// Large pages: fewer page reads and writes for the long tables of a cache. Set on the empty file
// create_mdb leaves; a file that already holds tables keeps its pages.
const char* const kCachePageSize = "PRAGMA page_size=65536";
// SQLite's own budget for the pages it keeps in memory (2000 KiB), given again for the large pages:
// counted in pages of the first size, it would keep some 30 MB of them while a table is filled.
const char* const kCachePageMemory = "PRAGMA cache_size=-2000";

// The private work folder of this process that holds the cache file, once made.
std::unique_ptr<platform::paths::WorkFolder>& cache_work_folder() {
    static std::unique_ptr<platform::paths::WorkFolder> folder;
    return folder;
}

// The work folder, made on first use; null, with the reason in `why`, when it cannot be made (a
// temporary folder that is missing or not writable): it is tried again at the next use.
const platform::paths::WorkFolder* cache_folder(std::string* why = nullptr) {
    try {
        CCtrlDatasource_SQLite::make_cache_folder();
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return nullptr;
    }
    return cache_work_folder().get();
}
} // namespace

CCtrlDatasource_SQLite::CCtrlDatasource_SQLite() {
    get_current_file_path(&program_folder);
    cache_path = (std::filesystem::path(program_folder) / kCacheName).string();
}

CCtrlDatasource_SQLite::~CCtrlDatasource_SQLite() = default;

void CCtrlDatasource_SQLite::make_cache_folder() {
    if (!cache_work_folder()) cache_work_folder() = std::make_unique<platform::paths::WorkFolder>();
}

void CCtrlDatasource_SQLite::remove_left_work_files() {
    platform::paths::WorkFolder::remove_left();
    ExcelWorkbook::remove_left_copies();
}

std::string CCtrlDatasource_SQLite::cache_file_path() {
    const platform::paths::WorkFolder* folder = cache_folder();
    return folder ? (folder->path() / kCacheName).string() : std::string();
}

std::string CCtrlDatasource_SQLite::new_cache_file_path() {
    static std::atomic<unsigned> made{0};
    const platform::paths::WorkFolder* folder = cache_folder();
    return folder ? (folder->path() / ("sqlitedbtest-" + std::to_string(++made) + ".db3")).string() : std::string();
}

void CCtrlDatasource_SQLite::clear() {
    if (database.connected) database.Close();
}

int CCtrlDatasource_SQLite::get_current_file_path(std::string* out) const {
    const platform::paths::WorkFolder* folder = cache_folder();
    *out = folder ? folder->path().string() : std::string();
    return folder ? 0 : 1;
}

int CCtrlDatasource_SQLite::create_mdb() {
    setup_connection();
    cut_connection();
    return 0;
}

int CCtrlDatasource_SQLite::delete_mdb(const std::string&) {
    std::error_code ec;
    if (const std::string file = active_cache_file(); !file.empty()) std::filesystem::remove(file, ec);
    return 0;
}

int CCtrlDatasource_SQLite::setup_connection(const std::string&) {
    const std::string file = active_cache_file();
    if (file.empty()) {
        // No folder for the cache: why, as the driver's reasons are kept.
        if (database.connected) database.Close();
        std::string why;
        cache_folder(&why);
        database.error_text = "\t\t" + why + "\n";
        database.error_native = 0;
        database.error_system.clear();
        return 1;
    }
    if (database.Open(conntext::sqlite_text(file) + kCacheSettings, "", "", "") != 1) {
        // The driver says only "connect failed": a file the system would not make says why.
        database.error_system = odbc::file_refusal(file);
        return 1;
    }
    database.ApplySetting(kCachePageSize);
    database.ApplySetting(kCachePageMemory);
    return 0;
}

int CCtrlDatasource_SQLite::cut_connection() {
    database.Close();
    return 0;
}

int CCtrlDatasource_SQLite::setup_recordset(const std::string& sql) {
    if (sql::is_query(sql)) return database.Execute_With_Return(sql) < 0 ? 1 : 0;
    return database.Execute(sql) == 1 ? 0 : 1;
}

int CCtrlDatasource_SQLite::cut_recordset() {
    database.DropHstmtSelect();
    return 0;
}

int CCtrlDatasource_SQLite::create_table(const std::string& table,
                                         const std::vector<std::unique_ptr<CEachField>>& fields, int* status) {
    *status = -1;
    table_refusal_.clear();
    if (fields.empty()) {
        *status = -2;
        return 1;
    }
    std::string text = "create table " + sql::table(table) + "(";
    std::size_t columns = 0;
    for (const auto& f : fields) {
        if (!f) continue;
        if (columns++ != 0) text += ",";
        std::string type = sql::type_name(f->type);
        text += sql::column(f->name) + " " + type;
        if (f->type == "TEXT") {
            text += '(';
            text += sql::size_number(f->size);
            text += ')';
        }
    }
    text += ");";
    if (database.Execute(text) != 1) {
        // A busy cache is reported once, by the job.
        if (busy()) return 1;
        // More columns than SQLite takes: the count says why, and the driver's dialog of a
        // statement of thousands of columns would say nothing more.
        if (columns > kMaxColumns) {
            table_refusal_ = platform::text::fill_s(
                platform::text::fill_s(translate("The table has %s columns; the local database holds at most %s."),
                                       std::to_string(columns)),
                std::to_string(kMaxColumns));
            return 1;
        }
        report_error_dialog(0, database.error_text, text, "DataBase Except 40!", "");
        table_refusal_ = failure_reason();
        return 1;
    }
    return 0;
}

bool CCtrlDatasource_SQLite::busy() const {
    // SQLite's result codes SQLITE_BUSY and SQLITE_LOCKED, with their extended forms.
    const int primary = database.error_native & 0xFF;
    return primary == 5 || primary == 6;
}

int CCtrlDatasource_SQLite::delete_table(const std::string& table) {
    database.Execute("drop table " + sql::table(table) + ";");
    return 0;
}

int CCtrlDatasource_SQLite::get_field_value(std::string* value, const std::string& column_name) const {
    int n = database.column_count;
    for (int i = 0; i < n && i < static_cast<int>(database.column_names.size()); ++i) {
        if (database.column_names[static_cast<std::size_t>(i)] == column_name)
            *value = database.column_values[static_cast<std::size_t>(i)];
    }
    return 0;
}

int CCtrlDatasource_SQLite::get_field_value_by_index(std::string& out, int index) const {
    if (index < 0 || index >= database.column_count || index >= static_cast<int>(database.column_values.size()))
        return 1;
    out = database.column_values[static_cast<std::size_t>(index)];
    return 0;
}

int CCtrlDatasource_SQLite::set_field_value_by_name(int value, const std::string& column_name) {
    for (int i = 0; i < database.column_count && i < static_cast<int>(database.column_names.size()); ++i) {
        if (database.column_names[static_cast<std::size_t>(i)] == column_name) {
            database.column_values[static_cast<std::size_t>(i)] = platform::text::format("%d", value);
            break;
        }
    }
    return 0;
}

int CCtrlDatasource_SQLite::set_field_value_by_index(int value, int index) {
    if (index < 0 || index >= database.column_count || index >= static_cast<int>(database.column_values.size()))
        return 1;
    database.column_values[static_cast<std::size_t>(index)] = platform::text::format("%d", value);
    return 0;
}

int CCtrlDatasource_SQLite::get_field_count() const { return database.column_count; }

std::string CCtrlDatasource_SQLite::failure_reason() const {
    std::string reason;
    std::string_view rest = database.error_text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string line = platform::text::trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        if (!reason.empty()) reason += "\n";
        reason += line;
    }
    // A write the system refused: its own reason after SQLite's ("No space left on device").
    if (!database.error_system.empty()) reason += (reason.empty() ? "" : "\n") + database.error_system;
    std::string text = active_cache_file();
    if (!reason.empty()) text = text.empty() ? reason : text + ":\n" + reason;
    return text;
}

void CCtrlDatasource_SQLite::Serialize(platform::CArchive& ar) { ar.fields(program_folder, cache_path); }

} // namespace zelfeed
