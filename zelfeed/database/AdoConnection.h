#pragma once
// The connection of the data-access layer, on unixODBC: opened with an ODBC connection text, or an
// OLE DB text whose provider is mapped to the ODBC driver that serves it here.
#include <memory>
#include <string>
#include <vector>

#include "zelfeed/database/OdbcHandles.h"
#include "zelfeed/database/SqlDialects.h"
#include "zelfeed_export.h"

namespace zelfeed {

class ExcelWorkbook;

class ZELFEED_EXPORT AdoConnection {
public:
    enum ObjectState { adStateClosed = 0, adStateOpen = 1 };

    AdoConnection();
    ~AdoConnection();
    AdoConnection(const AdoConnection&) = delete;
    AdoConnection& operator=(const AdoConnection&) = delete;

    int State() const { return link_.dbc ? adStateOpen : adStateClosed; }
    // Opens with a connection text; throws _com_error (the object stays closed) on failure,
    // adErrObjectOpen when already open. A MySQL or MariaDB session is made in utf8mb4, whatever
    // character set its data source names.
    void Open(const std::string& connection_text);
    // Throws adErrObjectClosed when closed. The statements of the result sets open on it are freed
    // first, as the driver would free them with the connection.
    void Close();
    // Runs a statement without result.
    void Execute(const std::string& sql);

    // The complete ODBC connection text the driver reported when it connected.
    const std::string& ConnectionString() const { return complete_; }
    // The driver's DBMS name ("SQLite", "PostgreSQL"...); empty when closed or when it reports none.
    const std::string& DbmsName() const { return dbms_; }
    // The database the connection is in (its current catalog), as the driver says; empty when it
    // says none or the connection is closed.
    std::string CurrentCatalog() const;
    // The number of result columns of a statement as the driver describes it prepared, not run; -1
    // when it describes none so (it cannot prepare it, or tells only once it runs).
    long PreparedColumnCount(const std::string& sql) const;
    // The statement as the connected database takes it: "[name]" and "`name`" become "name" in
    // double quotes where the database knows only those, and in SQLite where the name is not plain
    // (its driver reads ";", "?" and braces in brackets or grave accents as its own, and SQLite has no
    // "]]" escape).
    std::string adapt_sql(const std::string& sql) const;

    void* handle() const { return link_.dbc.get(); }

    // A result set's statement of this connection, which the connection frees (and nulls) before it
    // disconnects or goes; the holder gives it back with `forget` before it frees it itself.
    void keep(odbc::StmtHandle* statement);
    void forget(odbc::StmtHandle* statement);

    // Whether the driver names a result column by the text after the last "." of its name (the
    // SQLite driver: "Art.Nr." reads "").
    bool SplitsNamesAtDots() const { return dialect_->names_from_catalog; }
    // Whether the driver lists the tables of every database of the server unless told which.
    bool ListsEveryCatalog() const { return dialect_->lists_every_catalog; }
    // The columns of a table (of an owner, when given) in their order, as the catalog names them;
    // throws _com_error.
    std::vector<std::string> ColumnNames(const std::string& table, const std::string& owner) const;

    // The installed ODBC driver names.
    static std::vector<std::string> installed_drivers();

private:
    void free_kept();

    odbc::Connection link_;
    std::vector<odbc::StmtHandle*> kept_;
    std::string complete_;
    std::string dbms_;
    bool double_quote_idents_ = false;
    const SqlDialect* dialect_;                  // the forms of the database connected to
    std::shared_ptr<const ExcelWorkbook> excel_; // the copy of the workbook connected to
};

// "[a]]b]" and "`a`" outside string literals written as "\"a]b\"" and "\"a\"". With
// `awkward_only`, only the names that are not plain (sql::plain_name) or hold an escaped "]" or
// "`" change.
ZELFEED_EXPORT std::string brackets_to_double_quotes(const std::string& sql, bool awkward_only = false);

} // namespace zelfeed
