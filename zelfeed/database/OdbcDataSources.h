#pragma once
// The machine's ODBC data sources (user and system) with their driver names.
#include <map>
#include <string>

#include "zelfeed_export.h"

namespace zelfeed {

// Fills `out` with data source name -> driver name; returns the number of sources.
ZELFEED_EXPORT int get_odbc_datasource(std::map<std::string, std::string>& out);

} // namespace zelfeed
