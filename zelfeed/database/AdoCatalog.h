#pragma once
// The catalog of the data-access layer for the Jet cache file, which is an SQLite file here:
// creates the file and lists its tables.
#include <string>
#include <vector>

#include "zelfeed_export.h"

namespace zelfeed {

class ZELFEED_EXPORT AdoCatalog {
public:
    // Creates the database file named by "Data Source" of an OLE DB text; throws _com_error.
    void Create(const std::string& connection_text);
    // The connection whose tables Tables() lists.
    void SetActiveConnection(const std::string& connection_text) { active_ = connection_text; }
    // Names of the tables of the active connection; throws _com_error.
    std::vector<std::string> Tables() const;

private:
    std::string active_;
};

} // namespace zelfeed
