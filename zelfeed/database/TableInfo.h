#pragma once
#include <string>

namespace zelfeed {

// A table as the outside database lists it.
struct TableInfo {
    std::string table_name;   // name in the outside database
    std::string table_type;   // "TABLE", "VIEW", "SYNONYM"...
    std::string table_schema; // owner or schema; filled for Oracle
};

} // namespace zelfeed
