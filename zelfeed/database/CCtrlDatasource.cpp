/*
 * Reaches outside databases through ADO wrappers and keeps a Jet file beside the local SQLite
 * cache. A caller opens the connection, then a result on it, reads fields of the current record,
 * and cuts the result before the connection. Driver calls run mostly inside com_guarded, which
 * turns a _com_error into a status or an error dialog. A failed connect stays silent and leaves
 * its reason in last_error_, which the next failed query can add to its own message. The Jet table
 * methods use two routes to the database: the catalog lists the tables of mdb_path, while the SQL
 * runs on the open connection.
 */
#include "zelfeed/database/CCtrlDatasource.h"

#include <cctype>
#include <filesystem>

#include "platform/paths/Paths.h"
#include "zelfeed/database/AdoErrors.h"
#include "zelfeed/database/CCtrlDatasource_SQLite.h"
#include "zelfeed/database/CEachField.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/DatabaseMessages.h"
#include "zelfeed/database/SqlText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

using platform::CObject;
IMPLEMENT_SERIAL(CCtrlDatasource, CObject, 1)

namespace {

// The private work folder that also holds the local cache.
std::string work_folder() {
    // The parent of an empty path is empty too, so a cache folder that cannot be made comes out as
    // "" here.
    return std::filesystem::path(CCtrlDatasource_SQLite::cache_file_path()).parent_path().string();
}

// The OLE DB text of the Jet cache file.
std::string jet_text(const std::string& path) {
    return "Provider=Microsoft.JET.OLEDB.4.0;Data source=" + conntext::quote_value(path);
}

} // namespace

CCtrlDatasource::CCtrlDatasource()
    : connection(std::make_unique<AdoConnection>()), recordset(std::make_unique<AdoRecordset>()),
      catalog(std::make_unique<AdoCatalog>()) {
    // Without a work folder the Jet cache has no file either.
    if (const std::string folder = work_folder(); !folder.empty()) {
        mdb_path = folder + "/temp.mdb";
        ldb_path = folder + "/temp.ldb";
    }
}

CCtrlDatasource::~CCtrlDatasource() { clear(); }

// Leaves all three pointers null, so conn(), rs() and cat() throw afterwards. The null test on the
// recordset lets the destructor run this again after an explicit call.
void CCtrlDatasource::clear() {
    // An open result is closed before its connection goes.
    if (recordset && recordset->State() == AdoRecordset::adStateOpen) recordset->Close();
    connection.reset();
    catalog.reset();
    recordset.reset();
}

// Turns a null pointer into a _com_error, so that guarded callers handle it like a driver failure.
// cut_connection calls it unguarded, and there the exception goes on to the caller.
AdoConnection& CCtrlDatasource::conn() {
    if (!connection) throw _com_error(_com_error::E_POINTER, "Invalid pointer");
    return *connection;
}

AdoRecordset& CCtrlDatasource::rs() {
    if (!recordset) throw _com_error(_com_error::E_POINTER, "Invalid pointer");
    return *recordset;
}

AdoCatalog& CCtrlDatasource::cat() {
    if (!catalog) throw _com_error(_com_error::E_POINTER, "Invalid pointer");
    return *catalog;
}

int CCtrlDatasource::setup_connection(const std::string& connection_text) {
    // Emptied first, so that a later setup_recordset cannot show the reason of an earlier attempt.
    last_error_.clear();
    bool open = com_guarded(
        [&] {
            // A connection already open is kept and the new text is ignored; changing databases
            // takes a cut_connection first.
            if (conn().State() != AdoConnection::adStateOpen) conn().Open(connection_text);
        },
        [&](const _com_error& e) { last_error_ = conntext::mask_passwords(e.Description()); });
    return open ? 0 : 1;
}

int CCtrlDatasource::cut_connection() {
    if (conn().State() == AdoConnection::adStateOpen) conn().Close();
    return 0;
}

// Does not close an earlier result itself; that is cut_recordset's part.
int CCtrlDatasource::setup_recordset(const std::string& sql) {
    bool open = com_guarded([&] { rs().Open(sql, conn()); },
                            [&](const _com_error& e) {
                                // On a connection that could not be opened, the reason (a missing driver...) is shown
                                // too.
                                if (e.Error() == _com_error::adErrObjectClosed && !last_error_.empty())
                                    show_com_error(_com_error(e.Error(), e.Description() + "\n" + last_error_),
                                                   "Connect Database Failed!");
                                else show_com_error(e, "Connect Database Failed!");
                            });
    return open ? 0 : platform::kRecordsetFailed;
}

int CCtrlDatasource::cut_recordset() {
    if (rs().State() == AdoRecordset::adStateOpen) rs().Close();
    return 0;
}

int CCtrlDatasource::get_field_value(_variant_t* value, const _variant_t& field) {
    bool read = com_guarded(
        [&] {
            // A text variant is looked up as a column name, anything else as a column number: the
            // text "3" means a column called 3, not a position.
            if (field.is_text()) *value = rs().GetCollect(field.raw());
            else *value = rs().GetCollect(static_cast<long>(field.to_int64()));
        },
        shown_at("DataBase Except 39!"));
    return read ? 0 : 1;
}

int CCtrlDatasource::get_current_file_path(std::string* out) const {
    *out = platform::paths::program_folder().string();
    return 0;
}

int CCtrlDatasource::create_mdb() {
    std::error_code ec;
    // The old file goes first because Jet does not create a database over an existing one.
    if (std::filesystem::exists(mdb_path, ec)) {
        if (!std::filesystem::remove(mdb_path, ec)) return 1;
    }
    // Hidden: the files are kept in a private folder (mode 0700).
    com_guarded([&] { cat().Create(jet_text(mdb_path)); }, shown_at("DataBase Except 34!"));
    return 0;
}

int CCtrlDatasource::delete_mdb(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // The catalog may still hold the file open from create_mdb or a table check, and Windows
        // does not remove an open file. A fresh one follows, so that cat() keeps working.
        catalog.reset();
        std::filesystem::remove(path, ec);
        catalog = std::make_unique<AdoCatalog>();
    }
    return 0;
}

namespace {

// A column name as it stands when it is a plain identifier, else in brackets.
std::string column_name(const std::string& name) {
    // Letters, digits and underscores with no leading digit count as plain: Price_2 stays as it
    // is, while 2nd, "Unit price" and an empty name are bracketed. The casts matter because
    // isdigit and isalnum are undefined for negative char values.
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (char c : name) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    return plain ? name : sql::quoted(name, '[', ']', ']');
}

bool has_table(const std::vector<std::string>& tables, const std::string& name) {
    for (const auto& t : tables)
        if (t == name) return true;
    return false;
}

} // namespace

// Needs an open connection for the CREATE TABLE, since the catalog's own connection serves only
// the check for an existing table.
int CCtrlDatasource::create_table(const std::string& table, const std::vector<std::unique_ptr<CEachField>>& fields) {
    if (table.empty()) return 0;
    bool exists = false;
    com_guarded(
        [&] {
            cat().SetActiveConnection(jet_text(mdb_path));
            exists = has_table(cat().Tables(), table);
        },
        shown_at("DataBase Except 35!"));
    if (exists) {
        show_message(translate("The table already exists."));
        return 0;
    }
    std::string columns;
    for (const auto& f : fields) {
        if (!f) continue;
        // Tests the text built so far, not the position, so a skipped null entry at the front
        // leaves no leading comma.
        if (!columns.empty()) columns += ",";
        // Columns are named by second_name here, whereas the SQLite cache names its columns by
        // name.
        columns += column_name(f->second_name) + " " + sql::type_name(f->type);
        if (f->type == "TEXT") columns += "(" + sql::size_number(f->size) + ")";
    }
    com_guarded([&] { conn().Execute("CREATE TABLE " + sql::quoted(table, '[', ']', ']') + "(" + columns + ")"); },
                shown_at("DataBase Except 36!"));
    return 0;
}

int CCtrlDatasource::delete_table(const std::string& table) {
    if (table.empty()) return 0;
    bool exists = false;
    // A failed check ends the call here; otherwise exists would still be false and a second
    // message would wrongly say that the table is missing.
    if (!com_guarded(
            [&] {
                cat().SetActiveConnection(jet_text(mdb_path));
                exists = has_table(cat().Tables(), table);
            },
            shown_at("DataBase Except 37!")))
        return 0;
    if (!exists) {
        show_message(translate("Table to be deleted does not exist."));
        return 0;
    }
    com_guarded([&] { conn().Execute("DROP TABLE " + sql::quoted(table, '[', ']', ']')); },
                shown_at("DataBase Except 38!"));
    return 0;
}

// The stored paths are read past, not used: the cache files always live in the private work
// folder, so a file cannot make the cache delete or overwrite another file.
void CCtrlDatasource::Serialize(platform::CArchive& ar) {
    // Both entries keep their place in the archive, while the paths set by the constructor stay in
    // force after a load.
    ar.fields(platform::stored_only(mdb_path), platform::stored_only(ldb_path));
}

} // namespace zelfeed
