#pragma once
#include <cstdint>
#include <memory>

namespace zelfeed {

class CEachDataBase_Base;

// One row of the table of database kinds 0-6: how the set creates a database of that kind.
struct DatabaseKind {
    const char* class_name;
    std::uint32_t allocation_code;                   // thrown when the object cannot be allocated
    std::unique_ptr<CEachDataBase_Base> (*create)(); // null while the kind is not available
};

// The row of a kind, or null outside 0-6.
const DatabaseKind* database_kind(int kind);

} // namespace zelfeed
