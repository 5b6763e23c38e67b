#pragma once
// The data-access wrapper of the outside databases: one connection, one result set and one
// catalog; connects with a connection text, runs SQL into the result set, reads values of the
// current record, and keeps the older Jet cache file "temp.mdb".
#include <memory>
#include <string>
#include <vector>

#include "platform/archive/Archive.h"
#include "platform/errors/StatusCode.h"
#include "zelfeed/database/AdoCatalog.h"
#include "zelfeed/database/AdoConnection.h"
#include "zelfeed/database/AdoRecordset.h"
#include "zelfeed/database/_variant_t.h"
#include "zelfeed_export.h"

namespace zelfeed {

class CEachField;

class ZELFEED_EXPORT CCtrlDatasource : public platform::CObject {
    DECLARE_SERIAL(CCtrlDatasource)
public:
    CCtrlDatasource();
    ~CCtrlDatasource() override;
    CCtrlDatasource(const CCtrlDatasource&) = delete;
    CCtrlDatasource& operator=(const CCtrlDatasource&) = delete;

    // Empty after clear(); using an empty one raises E_POINTER.
    std::unique_ptr<AdoConnection> connection;
    std::unique_ptr<AdoRecordset> recordset;
    std::unique_ptr<AdoCatalog> catalog;
    std::string mdb_path; // "temp.mdb" in the private work folder of the local cache
    std::string ldb_path;

    void clear();
    // 0 open (also when it already was), 1 failed; shows nothing (see last_error()).
    int setup_connection(const std::string& connection_text);
    int cut_connection();
    // 0, or platform::kRecordsetFailed after the error dialog "Connect Database Failed!".
    int setup_recordset(const std::string& sql);
    int cut_recordset();
    // The current record's value of a field by name or number; 0, or 1 after the error dialog.
    int get_field_value(_variant_t* value, const _variant_t& field);
    // The program's folder, where its settings files lie.
    int get_current_file_path(std::string* out) const;
    int create_mdb();
    int delete_mdb(const std::string& path);
    int create_table(const std::string& table, const std::vector<std::unique_ptr<CEachField>>& fields);
    int delete_table(const std::string& table);

    // Why the last setup_connection failed (passwords masked), for the caller's message.
    const std::string& last_error() const { return last_error_; }

    void Serialize(platform::CArchive& ar) override;

private:
    AdoConnection& conn();
    AdoRecordset& rs();
    AdoCatalog& cat();
    std::string last_error_;
};

} // namespace zelfeed
