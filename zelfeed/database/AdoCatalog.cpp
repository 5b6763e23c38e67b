#include "zelfeed/database/AdoCatalog.h"

#include "zelfeed/database/AdoConnection.h"
#include "zelfeed/database/AdoRecordset.h"
#include "zelfeed/database/ConnectionText.h"
#include "zelfeed/database/_com_error.h"

namespace zelfeed {

void AdoCatalog::Create(const std::string& connection_text) {
    std::string path = conntext::find(conntext::parse(connection_text), "Data Source");
    if (path.empty()) throw _com_error(_com_error::E_FAIL, "The connection text names no database file.");
    // Connecting with the SQLite driver creates the file.
    AdoConnection c;
    c.Open(conntext::sqlite_text(path));
    c.Execute("CREATE TABLE IF NOT EXISTS zm_catalog_probe (x INTEGER)");
    c.Execute("DROP TABLE zm_catalog_probe");
    c.Close();
    active_ = connection_text;
}

std::vector<std::string> AdoCatalog::Tables() const {
    std::vector<std::string> out;
    AdoConnection c;
    c.Open(active_);
    AdoRecordset rs;
    rs.OpenSchemaTables(c, "TABLE");
    long name = rs.FieldIndex("TABLE_NAME");
    while (!rs.EndOfFile()) {
        std::string text;
        rs.GetCollect(name).to_text(text);
        out.push_back(text);
        rs.MoveNext();
    }
    rs.Close();
    c.Close();
    return out;
}

} // namespace zelfeed
